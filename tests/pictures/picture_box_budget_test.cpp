// The picture boxes of a window share one pixel budget, decode beside the user-interface thread
// and wait for their picture only when they need it; a window that goes before its decodes end
// leaves nothing behind.
#include <gtest/gtest.h>

#include <png.h>

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "pictures/background_decode.h"
#include "pictures/picture_budget.h"
#include "tests/pictures/picture_box_fixture.h"
#include "tests/pictures/picture_fixtures.h"

namespace wufu::testing {
namespace {

using pictures::PictureBudget;
using pictures::testing::encode_jpeg;

constexpr ControlId first_box = 0x16010010;

// Boxes side by side on the window's client area, stretched into 40 x 30 on a blue ground.
WindowDescription window_of_boxes(const std::vector<Bytes>& pictures) {
  std::vector<Record> records{window_record()};
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    PictureBoxProperties p;
    p.picture = pictures[i];
    p.display_mode = 1;
    p.background = 0x00FF0000;
    Record r = box_record(p, 40, 30);
    r.id = first_box + ControlId(i);
    r.common.parent = 0;
    r.common.left = 45 * int(i);
    records.push_back(std::move(r));
  }
  return one_window(std::move(records));
}

PictureBox* box_at(const LoadedWindow& window, std::size_t i) {
  return dynamic_cast<PictureBox*>(window.widget(first_box + ControlId(i)));
}

Bytes busy_jpeg(int width, int height, bool progressive = false) {
  const Bytes pixels = pictures::testing::rgb_pixels(width, height, [](int x, int y) {
    return std::array<std::uint8_t, 3>{std::uint8_t(x * 3 + y), std::uint8_t(x ^ y),
                                       std::uint8_t(y * 5)};
  });
  return encode_jpeg({.width = width, .height = height, .progressive = progressive}, pixels);
}

// A baseline JPEG of a few bytes whose header claims 8192 x 8192 pixels, the per-picture cap:
// its data end at once, and it decodes to 192 MiB of the colour that no data give.
Bytes jpeg_claiming_the_cap() {
  return pictures::testing::with_jpeg_size(busy_jpeg(16, 16), 8192, 8192);
}

// Sets the limit of the windows made while it lives.
struct WindowLimit {
  explicit WindowLimit(std::int64_t bytes) { PictureBudget::set_window_limit(bytes); }
  ~WindowLimit() { PictureBudget::set_window_limit(PictureBudget::window_default); }
};

TEST(PictureBudgetOfAWindow, EightPicturesAtTheCapStayWithinIt) {
  std::shared_ptr<PictureBudget> budget;
  {
    LoadedWindow window(window_of_boxes(std::vector<Bytes>(8, jpeg_claiming_the_cap())));
    ASSERT_TRUE(window.ok()) << window.error();
    budget = window_picture_budget(*window.window_widget());
    EXPECT_EQ(budget->limit(), PictureBudget::window_default);
    // The first picture takes 192 MiB of the 256; the others find too little left and are no
    // picture, as one beyond the cap is, in the order the boxes were made: the builder makes
    // them from the last record to the first.
    ASSERT_NE(box_at(window, 7)->picture(), nullptr);
    EXPECT_EQ(box_at(window, 7)->picture()->width, 8192);
    EXPECT_EQ(budget->used(), std::int64_t{192} << 20);
    for (std::size_t i = 0; i < 7; ++i) {
      SCOPED_TRACE("box " + std::to_string(i + 1));
      EXPECT_EQ(box_at(window, i)->picture(), nullptr);
      // Such a box shows its background alone.
      EXPECT_TRUE(area_unlike(ShownBox::grab_of(*box_at(window, i)), QColor(0, 0, 255)).isNull());
    }
    EXPECT_LE(budget->used(), budget->limit());
  }
  pictures::BackgroundDecode::wait_for_all();
  EXPECT_EQ(budget->used(), 0);
}

TEST(PictureBudgetOfAWindow, APictureThatWouldPassItIsNoPicture) {
  const Bytes picture = busy_jpeg(20, 10);  // 600 bytes of pixels
  const WindowLimit limit(1000);
  LoadedWindow window(window_of_boxes({picture, picture, picture}));
  ASSERT_TRUE(window.ok()) << window.error();
  EXPECT_EQ(window_picture_budget(*window.window_widget())->limit(), 1000);
  // The builder makes the last record's box first.
  EXPECT_NE(box_at(window, 2)->picture(), nullptr);
  for (std::size_t i : {0, 1}) {
    EXPECT_EQ(box_at(window, i)->picture(), nullptr);
    EXPECT_FALSE(box_at(window, i)->picture_rect());
  }
}

TEST(PictureBudgetOfAWindow, EachWindowHasItsOwn) {
  const Bytes picture = busy_jpeg(20, 10);
  const WindowLimit limit(600);
  LoadedWindow first(window_of_boxes({picture}));
  LoadedWindow second(window_of_boxes({picture}));
  ASSERT_TRUE(first.ok() && second.ok());
  EXPECT_NE(window_picture_budget(*first.window_widget()),
            window_picture_budget(*second.window_widget()));
  EXPECT_NE(box_at(first, 0)->picture(), nullptr);
  EXPECT_NE(box_at(second, 0)->picture(), nullptr);
}

TEST(BackgroundDecodingOfABox, ThePictureIsDecodedOnceAndKept) {
  LoadedWindow window(window_of_boxes({busy_jpeg(64, 48), opaque_png(30, 20)}));
  ASSERT_TRUE(window.ok()) << window.error();
  for (std::size_t i : {0, 1}) {
    PictureBox* box = box_at(window, i);
    // A paint waits for the picture; later questions get the same one.
    const QImage painted = ShownBox::grab_of(*box);
    const pictures::DecodedPicture* picture = box->picture();
    ASSERT_NE(picture, nullptr);
    const std::uint8_t* pixels = picture->pixels.data();
    EXPECT_EQ(ShownBox::grab_of(*box), painted);
    EXPECT_EQ(box->picture(), picture);
    EXPECT_EQ(box->picture()->pixels.data(), pixels);
    EXPECT_TRUE(box->picture_rect());
  }
}

// Windows closed at once, after some boxes were painted, or after the pool took the decodes
// up: every decode's bytes come back, and the sanitizer builds see no leak and no race.
TEST(BackgroundDecodingOfABox, AWindowClosedBeforeItsDecodesEndLeavesNothing) {
  const std::vector<Bytes> pictures(8, busy_jpeg(640, 480, true));
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::shared_ptr<PictureBudget> budget;
    {
      LoadedWindow window(window_of_boxes(pictures));
      ASSERT_TRUE(window.ok()) << window.error();
      budget = window_picture_budget(*window.window_widget());
      EXPECT_EQ(budget->used(), 8 * 640 * 480 * 3);
      if (round == 1) {
        EXPECT_NE(box_at(window, 5)->picture(), nullptr);
      }
      if (round == 2) pictures::BackgroundDecode::wait_for_all();
    }
    pictures::BackgroundDecode::wait_for_all();
    EXPECT_EQ(budget->used(), 0);
  }
}

}  // namespace
}  // namespace wufu::testing
