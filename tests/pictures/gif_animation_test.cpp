// The frames of an animated GIF read one at a time: their order, delays, composition and plays,
// and the bounds on what a hostile GIF can cost.
#include "pictures/gif_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/decoded_picture.h"
#include "pictures/picture_budget.h"
#include "tests/pictures/picture_fixtures.h"

namespace wufu::pictures {
namespace {

using testing::Bytes;
using testing::encode_gif;
using testing::gif_fill;
using testing::gif_recipe;
using testing::GifFrame;
using testing::GifRecipe;

const auto& colours = testing::gif_colours;

// A GIF of `count` frames of one colour each (1, 2, 3, 1, ...), `delays` in centiseconds (5 each
// without them).
GifRecipe plain(int count, std::optional<int> loops, std::vector<int> delays = {}) {
  GifRecipe r = gif_recipe(3, 2, loops);
  testing::add_colour_frames(r, count, delays.empty() ? std::vector<int>{5} : delays);
  return r;
}

// The first pixel's colour, red-green-blue, of a BGRA picture.
std::array<int, 3> first_pixel(const DecodedPicture& p) {
  return {p.pixels[2], p.pixels[1], p.pixels[0]};
}

// The picture that a still decode gives of the GIF, as a box holds it before the animation runs.
DecodedPicture first_frame(const Bytes& gif) {
  auto picture = decode_picture(gif);
  EXPECT_TRUE(picture);
  return picture ? std::move(*picture) : DecodedPicture{};
}

TEST(GifAnimation, FramesComeInTurnWithTheirDelays) {
  // Delays of 70, 0, 1, 2 and 250 centiseconds: a frame that asks for 0 or 10 ms stays 100 ms.
  const Bytes gif = encode_gif(plain(5, std::nullopt, {7, 0, 1, 2, 25}));
  auto animation = GifAnimation::open(gif);
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->frame_count(), 5);
  EXPECT_EQ(animation->frame(), 0);
  EXPECT_EQ(animation->delay_ms(), 70);
  DecodedPicture picture = first_frame(gif);
  const int delays[] = {70, 100, 100, 20, 250};
  for (int f = 1; f < 5; ++f) {
    ASSERT_TRUE(animation->advance(picture)) << "frame " << f;
    EXPECT_EQ(animation->frame(), f);
    EXPECT_EQ(animation->delay_ms(), delays[f]);
    const std::array<int, 3> want = {colours[1 + f % 3][0], colours[1 + f % 3][1],
                                     colours[1 + f % 3][2]};
    EXPECT_EQ(first_pixel(picture), want) << "frame " << f;
  }
  // No loop extension: one play.
  EXPECT_FALSE(animation->advance(picture));
  EXPECT_TRUE(animation->ended());
  EXPECT_EQ(animation->frame(), 4);
}

TEST(GifAnimation, PlaysAsOftenAsItsLoopCountSays) {
  struct Case {
    std::string what;
    std::optional<int> loops;
    int frames_after_the_first;  // -1: still going after 100
    int repeats;
  };
  const Case cases[] = {
      {"no loop extension: once", std::nullopt, 2, 0},
      {"loop count 1: twice", 1, 5, 1},
      {"loop count 3: four times", 3, 11, 3},
      {"loop count 0: for ever", 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes gif = encode_gif(plain(3, c.loops));
    auto animation = GifAnimation::open(gif);
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->repeats(), c.repeats);
    DecodedPicture picture = first_frame(gif);
    int advanced = 0;
    while (advanced < 100 && animation->advance(picture)) {
      ++advanced;
      EXPECT_EQ(animation->frame(), advanced % 3);
      EXPECT_EQ(animation->play(), advanced / 3);
    }
    if (c.frames_after_the_first < 0) {
      EXPECT_EQ(advanced, 100);
      EXPECT_FALSE(animation->ended());
    } else {
      EXPECT_EQ(advanced, c.frames_after_the_first);
      EXPECT_TRUE(animation->ended());
      // The last frame of the last play stays.
      EXPECT_EQ(animation->frame(), 2);
      EXPECT_EQ(first_pixel(picture), (std::array<int, 3>{0, 0, 255}));
    }
  }
}

// A frame is what the decoder composes: a smaller frame over what the frames before it left, its
// transparent pixels letting those show; with disposal 2 the next frame starts from the
// background instead.
TEST(GifAnimation, FramesAreComposedAsTheFileSays) {
  GifRecipe r = gif_recipe(4, 2, 0);
  r.frames.push_back(gif_fill(r, 1));
  r.frames.push_back(GifFrame{
      .left = 1, .width = 2, .height = 1, .indices = {2, 5}, .disposal = 2, .transparent = 5});
  r.frames.push_back(GifFrame{.left = 3, .top = 1, .width = 1, .height = 1, .indices = {3}});
  const Bytes gif = encode_gif(r);
  auto animation = GifAnimation::open(gif);
  ASSERT_TRUE(animation);
  DecodedPicture picture = first_frame(gif);
  const auto pixel = [&](int x, int y) {
    const auto* p = &picture.pixels[(std::size_t(y) * 4 + x) * 4];
    return std::array<int, 4>{p[2], p[1], p[0], p[3]};
  };
  const std::array<int, 4> red = {255, 0, 0, 255}, green = {0, 255, 0, 255};
  ASSERT_TRUE(animation->advance(picture));
  EXPECT_EQ(pixel(0, 0), red);
  EXPECT_EQ(pixel(1, 0), green);
  EXPECT_EQ(pixel(2, 0), red);  // transparent in the frame: the first frame shows through
  EXPECT_EQ(pixel(3, 1), red);
  ASSERT_TRUE(animation->advance(picture));
  // The patch was disposed of to the background: its area is no longer green.
  EXPECT_NE(pixel(1, 0), green);
  EXPECT_EQ(pixel(0, 0), red);
  EXPECT_EQ(pixel(3, 1), (std::array<int, 4>{0, 0, 255, 255}));
}

TEST(GifAnimation, TheDelayOfAFrame) {
  const int cases[][2] = {{0, 100}, {10, 100}, {11, 20}, {19, 20}, {20, 20}, {30, 30}, {-5, 100}};
  for (const auto& c : cases) EXPECT_EQ(frame_delay_ms(c[0]), c[1]) << c[0];
}

TEST(GifAnimation, WhatDoesNotAnimateOpensNothing) {
  // 4096 x 2048 claimed: twice the largest animated picture; and 2048 x 2048, frames of 2 x 2.
  GifRecipe huge = plain(2, 0);
  huge.width = 4096;
  huge.height = 2048;
  GifRecipe largest = plain(0, 0);
  largest.palette = colours;
  largest.width = 2048;
  largest.height = 2048;
  for (int i = 0; i < 2; ++i) {
    GifFrame f;
    f.width = 2;
    f.height = 2;
    f.indices = Bytes(4, std::uint8_t(1 + i));
    largest.frames.push_back(f);
  }
  struct Case {
    std::string what;
    Bytes image;
    bool opens;
  };
  Bytes damaged = encode_gif(plain(3, 0));
  damaged.resize(13);
  const Case cases[] = {
      {"one frame", encode_gif(plain(1, 0)), false},
      {"a PNG",
       testing::encode_png(1, 1, 3 /* PNG_FORMAT_RGBA */,
                           std::array<std::uint8_t, 4>{1, 2, 3, 4}.data()),
       false},
      {"a GIF cut after its screen descriptor", damaged, false},
      {"larger than the animated pixels", encode_gif(huge), false},
      {"as large as the animated pixels", encode_gif(largest), true},
      {"two frames", encode_gif(plain(2, 0)), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(GifAnimation::open(c.image) != nullptr, c.opens);
  }
}

// The decoder's frame is taken from the gate while the animation can go on and given back when it
// ends; a gate that refuses it opens no animation.
TEST(GifAnimation, HoldsOneFrameOfTheBudgetUntilItEnds) {
  const Bytes gif = encode_gif(plain(2, std::nullopt));
  const std::int64_t frame_bytes = 3 * 2 * 4;
  {
    const auto budget = PictureBudget::make(frame_bytes - 1);
    EXPECT_FALSE(GifAnimation::open(gif, [&](std::int64_t b) { return budget->reserve(b); }));
    EXPECT_EQ(budget->used(), 0);
  }
  const auto budget = PictureBudget::make(frame_bytes);
  auto animation = GifAnimation::open(gif, [&](std::int64_t b) { return budget->reserve(b); });
  ASSERT_TRUE(animation);
  EXPECT_EQ(budget->used(), frame_bytes);
  DecodedPicture picture = first_frame(gif);
  EXPECT_TRUE(animation->advance(picture));
  EXPECT_FALSE(animation->advance(picture));
  EXPECT_EQ(budget->used(), 0);
}

// A frame that does not decode ends the animation there, even one that loops for ever, with the
// last good frame kept.
TEST(GifAnimation, AFrameThatDoesNotDecodeEndsIt) {
  const Bytes two = encode_gif(plain(2, 0));
  Bytes damaged = encode_gif(plain(3, 0));
  // The third frame follows the first two as they are written alone: its control extension (8
  // bytes), its descriptor (10), the code size, the first block's length and then its codes.
  const std::size_t codes = two.size() - 1 + 8 + 10 + 2;
  ASSERT_EQ(damaged[two.size() - 1 + 8], 0x2C);
  damaged[codes] = damaged[codes + 1] = 0xFF;
  auto animation = GifAnimation::open(damaged);
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->frame_count(), 3);
  DecodedPicture picture = first_frame(damaged);
  EXPECT_TRUE(animation->advance(picture));
  EXPECT_FALSE(animation->advance(picture));
  EXPECT_TRUE(animation->ended());
  EXPECT_EQ(animation->frame(), 1);
  EXPECT_EQ(first_pixel(picture), (std::array<int, 3>{0, 255, 0}));
}

// Ten thousand frames, looping for ever: opening reads the frame count without decoding the
// frames, and each step decodes one frame; the memory held stays one frame of the decoder.
TEST(GifAnimation, TenThousandFramesCostOneFrameAtATime) {
  GifRecipe r = gif_recipe(2, 2, 0);
  testing::add_colour_frames(r, 10000, {0});
  const Bytes gif = encode_gif(r);
  const auto budget = PictureBudget::make(PictureBudget::window_default);
  auto animation = GifAnimation::open(gif, [&](std::int64_t b) { return budget->reserve(b); });
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->frame_count(), 10000);
  EXPECT_EQ(animation->delay_ms(), quick_frame_delay_ms);
  DecodedPicture picture = first_frame(gif);
  for (int i = 1; i <= 50; ++i) {
    ASSERT_TRUE(animation->advance(picture));
    EXPECT_EQ(animation->frame(), i);
  }
  EXPECT_EQ(budget->used(), 2 * 2 * 4);
}

}  // namespace
}  // namespace wufu::pictures
