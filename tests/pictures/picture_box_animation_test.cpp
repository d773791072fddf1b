// A picture box that plays an animated GIF: frames in turn on the frame timer with their delays,
// as often as the file says, only while the box is shown, each drawn exactly as a still picture.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QTimer>

#include <functional>
#include <string>
#include <vector>

#include "pictures/gif_animation.h"
#include "tests/pictures/picture_box_fixture.h"
#include "tests/pictures/picture_fixtures.h"

namespace wufu::testing {
namespace {

using pictures::testing::encode_gif;
using pictures::testing::gif_fill;
using pictures::testing::gif_recipe;
using pictures::testing::GifFrame;
using pictures::testing::GifRecipe;
const QColor frame_colours[] = {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)};
constexpr ColourValue grey_value = 0x00808080;
const QColor grey(128, 128, 128);

// `count` frames of one colour each: red, green, blue, red, ...; delays in centiseconds.
Bytes plain_gif(int count, std::optional<int> loops, std::vector<int> delays, int width = 6,
                int height = 4) {
  GifRecipe r = gif_recipe(width, height, loops);
  pictures::testing::add_colour_frames(r, count, delays);
  return encode_gif(r);
}

Record gif_box(Bytes gif, std::uint32_t play = 1, std::uint32_t display_mode = 1, int width = 12,
               int height = 8) {
  PictureBoxProperties p;
  p.picture = std::move(gif);
  p.play_animation = play;
  p.display_mode = display_mode;
  p.background = grey_value;
  return box_record(p, width, height);
}

// Runs the event loop until `done` holds, for at most `limit_ms`: false when it never did. The
// loop is woken every 10 ms to look again.
bool wait_until(const std::function<bool()>& done, int limit_ms = 30000) {
  QElapsedTimer clock;
  clock.start();
  QTimer wake;
  wake.start(10);
  while (!done()) {
    if (clock.elapsed() > limit_ms) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  return true;
}

QColor centre(const QImage& image) {
  return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST(PictureBoxAnimation, PlayAnimationZeroShowsTheFirstFrameOnly) {
  ShownBox shown(gif_box(plain_gif(3, 0, {2}), 0));
  ASSERT_TRUE(shown.ok()) << shown.error();
  PictureBox& box = *shown.box();
  ASSERT_TRUE(box.isVisible());
  EXPECT_FALSE(box.animates());
  EXPECT_FALSE(box.animation_timer_active());
  EXPECT_FALSE(box.advance_animation());
  EXPECT_EQ(box.animation_frame(), 0);
  EXPECT_EQ(centre(shown.grab()), frame_colours[0]);
}

TEST(PictureBoxAnimation, OnlyAGifOfMoreThanOneFrameAnimates) {
  struct Case {
    std::string what;
    Bytes picture;
  };
  const Case cases[] = {
      {"a GIF of one frame", plain_gif(1, 0, {2})},
      {"a PNG", opaque_png(6, 4)},
      {"no picture", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShownBox shown(gif_box(c.picture));
    ASSERT_TRUE(shown.ok()) << shown.error();
    EXPECT_FALSE(shown.box()->animates());
    EXPECT_FALSE(shown.box()->animation_timer_active());
    EXPECT_FALSE(shown.box()->advance_animation());
  }
}

// Frames come on the frame timer, each after its own delay: by the time frame k is shown, at
// least the delays of the frames before it have passed since the box was shown. A play ends on
// its last frame, which stays.
TEST(PictureBoxAnimation, FramesAdvanceWithTheirDelays) {
  const int delays_ms[] = {40, 70, 30};
  QElapsedTimer clock;
  clock.start();
  ShownBox shown(gif_box(plain_gif(3, std::nullopt, {4, 7, 3})));
  ASSERT_TRUE(shown.ok()) << shown.error();
  PictureBox& box = *shown.box();
  ASSERT_TRUE(box.animates());
  EXPECT_TRUE(box.animation_timer_active());
  EXPECT_EQ(box.animation_delay_ms(), delays_ms[0]);
  EXPECT_EQ(centre(shown.grab()), frame_colours[0]);
  qint64 due = 0;
  for (int frame = 1; frame < 3; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    due += delays_ms[frame - 1];
    ASSERT_TRUE(wait_until([&] { return box.animation_frame() == frame; }));
    EXPECT_GE(clock.elapsed(), due);
    EXPECT_EQ(box.animation_delay_ms(), delays_ms[frame]);
    EXPECT_EQ(centre(shown.grab()), frame_colours[frame]);
  }
  ASSERT_TRUE(wait_until([&] { return box.animation_ended(); }));
  EXPECT_GE(clock.elapsed(), due + delays_ms[2]);
  EXPECT_FALSE(box.animation_timer_active());
  EXPECT_EQ(box.animation_frame(), 2);
  EXPECT_EQ(centre(shown.grab()), frame_colours[2]);
}

// Frames asked to follow at once, or after 10 ms, stay 100 ms, as in browsers.
TEST(PictureBoxAnimation, AFrameAskingForNoDelayStaysAsInBrowsers) {
  ShownBox shown(gif_box(plain_gif(3, 0, {0, 1, 2})));
  ASSERT_TRUE(shown.ok()) << shown.error();
  PictureBox& box = *shown.box();
  const int want[] = {100, 100, 20, 100};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(box.animation_delay_ms(), want[i]) << "step " << i;
    ASSERT_TRUE(box.advance_animation());
  }
}

// The loop count plays the frames once more for each count; the timer stops after the last play.
TEST(PictureBoxAnimation, TheLoopCountIsHonoured) {
  struct Case {
    std::string what;
    std::optional<int> loops;
    std::vector<int> frames;  // shown after the first, until the animation ends
  };
  const Case cases[] = {
      {"no loop extension", std::nullopt, {1}},
      {"loop count 1", 1, {1, 0, 1}},
      {"loop count 2", 2, {1, 0, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShownBox shown(gif_box(plain_gif(2, c.loops, {2})));
    ASSERT_TRUE(shown.ok()) << shown.error();
    PictureBox& box = *shown.box();
    std::vector<int> seen;
    while (seen.size() < 20 && box.advance_animation()) {
      seen.push_back(box.animation_frame());
      EXPECT_EQ(centre(shown.grab()), frame_colours[seen.back()]);
    }
    EXPECT_EQ(seen, c.frames);
    EXPECT_TRUE(box.animation_ended());
    EXPECT_FALSE(box.animation_timer_active());
  }
  // Loop count 0 plays for ever: here on its timer, through several plays.
  ShownBox shown(gif_box(plain_gif(2, 0, {2})));
  ASSERT_TRUE(shown.ok()) << shown.error();
  int changes = 0;
  int last = 0;
  ASSERT_TRUE(wait_until([&] {
    if (shown.box()->animation_frame() != last) ++changes, last = shown.box()->animation_frame();
    return changes >= 5;
  }));
  EXPECT_FALSE(shown.box()->animation_ended());
  EXPECT_TRUE(shown.box()->animation_timer_active());
}

// Hidden (the box itself, or its window with it), the box runs no timer and stays on its frame;
// shown again it goes on from there.
TEST(PictureBoxAnimation, HiddenStopsTheTimerAndShownResumes) {
  ShownBox shown(gif_box(plain_gif(3, 0, {2})));
  ASSERT_TRUE(shown.ok()) << shown.error();
  PictureBox& box = *shown.box();
  ASSERT_TRUE(box.animation_timer_active());
  ASSERT_TRUE(box.advance_animation());
  ASSERT_EQ(box.animation_frame(), 1);

  box.hide();
  EXPECT_FALSE(box.animation_timer_active());
  // Moved on by hand while hidden, it shows the frame but starts no timer.
  ASSERT_TRUE(box.advance_animation());
  EXPECT_FALSE(box.animation_timer_active());
  EXPECT_EQ(box.animation_frame(), 2);
  box.show();
  EXPECT_TRUE(box.animation_timer_active());
  EXPECT_EQ(box.animation_frame(), 2);
  ASSERT_TRUE(wait_until([&] { return box.animation_frame() == 0; }));

  QWidget* window = box.window();
  window->hide();
  EXPECT_FALSE(box.isVisible());
  EXPECT_FALSE(box.animation_timer_active());
  const int frame = box.animation_frame();
  window->show();
  EXPECT_TRUE(box.animation_timer_active());
  EXPECT_EQ(box.animation_frame(), frame);
  ASSERT_TRUE(wait_until([&] { return box.animation_frame() != frame; }));
}

// A GIF whose first frame leaves pixels transparent (index 5) and whose second frame paints a
// patch over part of it, its own transparent pixel letting the first frame show.
GifRecipe layered() {
  GifRecipe r = gif_recipe(5, 4, 0);
  GifFrame first = gif_fill(r, 1, 2);
  for (int x = 0; x < 5; ++x) first.indices[std::size_t(x)] = 5;  // the top row
  first.transparent = 5;
  r.frames.push_back(first);
  r.frames.push_back(GifFrame{.left = 1,
                              .top = 0,
                              .width = 3,
                              .height = 2,
                              .indices = {2, 4, 5, 3, 3, 2},
                              .delay_centiseconds = 2,
                              .transparent = 5});
  return r;
}

// The same picture as one still frame: what the second frame of layered() composes to.
Bytes layered_second_frame_still() {
  GifRecipe r = layered();
  GifFrame still = r.frames[0];
  const GifFrame& patch = r.frames[1];
  for (int y = 0; y < patch.height; ++y) {
    for (int x = 0; x < patch.width; ++x) {
      const std::uint8_t index = patch.indices[std::size_t(y * patch.width + x)];
      if (index != 5) still.indices[std::size_t((y + patch.top) * 5 + x + patch.left)] = index;
    }
  }
  r.frames = {still};
  r.loops.reset();
  return encode_gif(r);
}

// What the box paints at a device pixel ratio.
QImage rendered(PictureBox& box, qreal ratio) {
  QImage image((QSizeF(box.size()) * ratio).toSize(), QImage::Format_RGB32);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::black);
  QPainter painter(&image);
  box.render(&painter, QPoint(), QRegion(box.rect()));
  return image;
}

// Each frame goes through the drawing of a still picture: display mode, fitted placement,
// composition over the background colour, scaling at the device's pixels.
TEST(PictureBoxAnimation, EachFrameIsDrawnAsAStillPictureIs) {
  struct Case {
    std::string what;
    std::uint32_t mode;
    int width;
    int height;
    qreal ratio;
  };
  const Case cases[] = {
      {"natural size", 0, 9, 7, 1},           {"stretched", 1, 23, 13, 1},
      {"fitted, larger box", 2, 21, 9, 1},    {"fitted, smaller box", 2, 4, 3, 1},
      {"stretched at scale 2", 1, 23, 13, 2}, {"fitted at scale 1.5", 2, 3, 7, 1.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShownBox animated(gif_box(encode_gif(layered()), 1, c.mode, c.width, c.height));
    ShownBox still(gif_box(layered_second_frame_still(), 1, c.mode, c.width, c.height));
    ASSERT_TRUE(animated.ok() && still.ok());
    const QImage want = rendered(*still.box(), c.ratio);
    EXPECT_NE(rendered(*animated.box(), c.ratio), want);  // the first frame differs
    ASSERT_TRUE(animated.box()->advance_animation());
    ASSERT_EQ(animated.box()->animation_frame(), 1);
    const QImage got = rendered(*animated.box(), c.ratio);
    EXPECT_EQ(got, want);
    // The picture is there, its transparent pixels showing the background colour.
    const int unlike = pixels_unlike(got, grey, got.rect());
    EXPECT_GT(unlike, 0);
    EXPECT_LT(unlike, got.width() * got.height());
  }
}

// Ten thousand frames looping for ever: the box opens the animation without decoding them, holds
// the frame it shows and the decoder's frame, and moves on one frame at a time.
TEST(PictureBoxAnimation, TenThousandFramesHoldTwoFrames) {
  GifRecipe r = gif_recipe(4, 4, 0);
  pictures::testing::add_colour_frames(r, 10000, {0});
  ShownBox shown(gif_box(encode_gif(r)));
  ASSERT_TRUE(shown.ok()) << shown.error();
  PictureBox& box = *shown.box();
  ASSERT_TRUE(box.animates());
  const auto budget = window_picture_budget(*box.window());
  EXPECT_EQ(budget->used(), 2 * 4 * 4 * 4);
  for (int i = 1; i <= 30; ++i) {
    ASSERT_TRUE(box.advance_animation());
    EXPECT_EQ(centre(shown.grab()), frame_colours[i % 3]) << "frame " << i;
  }
  EXPECT_EQ(budget->used(), 2 * 4 * 4 * 4);
  ASSERT_TRUE(wait_until([&] { return box.animation_frame() > 32; }));
}

}  // namespace
}  // namespace wufu::testing
