// The window's background picture on the client area, pixel by pixel, in each picture mode:
// over the background colour, under the controls, composed where it has alpha, and bounded.
#include <gtest/gtest.h>
#include <png.h>
#include <QApplication>
#include <QImage>
#include <QPixmap>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "controls/window/window_background.h"
#include "format/window_properties.h"
#include "pictures/picture_budget.h"
#include "pictures/window_picture_budget.h"
#include "tests/pictures/picture_fixtures.h"
#include "tests/support/window_fixture.h"

namespace wufu {
namespace {

using testing::LoadedWindow;
using testing::make_record;
using testing::one_window;
using testing::window_record;

constexpr int client_width = 40;
constexpr int client_height = 30;
// Red sits in the low byte, so this value is red 0x60, green 0x40, blue 0x20, the same colour as
// `background` below.
constexpr ColourValue background_value = 0x00204060;  // 0x00BBGGRR
const QRgb background = qRgb(0x60, 0x40, 0x20);

using Pixel = std::function<QRgb(int x, int y)>;  // ARGB, straight alpha

// Encodes the pixels row by row, top first, as straight-alpha RGBA bytes in that order.
Bytes png_of(int width, int height, const Pixel& pixel) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const QRgb c = pixel(x, y);
      rgba.insert(rgba.end(),
                  {static_cast<std::uint8_t>(qRed(c)), static_cast<std::uint8_t>(qGreen(c)),
                   static_cast<std::uint8_t>(qBlue(c)), static_cast<std::uint8_t>(qAlpha(c))});
    }
  }
  return pictures::testing::encode_png(width, height, PNG_FORMAT_RGBA, rgba.data());
}

// Every pixel of its own colour, opaque.
QRgb distinct(int x, int y) {
  // Red and green stay below 256 up to 45 x 33 pixels (10 + 5 * 44 = 230, 20 + 7 * 32 = 244), so
  // they are never reduced modulo 256 in any picture these tests make.
  return qRgb(10 + 5 * x, 20 + 7 * y, (x * 3 + y * 11) % 256);
}

// A picture drawn composed over the background colour: trunc(c * a + b * (1 - a)).
QRgb composed(QRgb c) {
  // For alpha 128, a = 128 / 255 ≈ 0.502: red 200 * a + 0x60 * (1 - a) ≈ 100.39 + 47.81 = 148.2,
  // truncated to 148.
  const double a = qAlpha(c) / 255.0;
  const auto mix = [a](int pc, int bc) {
    return static_cast<int>(std::trunc(pc * a + bc * (1 - a)));
  };
  return qRgb(mix(qRed(c), qRed(background)), mix(qGreen(c), qGreen(background)),
              mix(qBlue(c), qBlue(background)));
}

Bytes window_block(std::uint32_t picture_mode, Bytes picture) {
  WindowProperties p;
  p.border = 0;  // no frame: the client area is the stored size
  p.position = 0;
  p.picture_mode = picture_mode;
  p.background = background_value;
  p.background_picture = std::move(picture);
  return layout::write_block(window_layout(), p);
}

QImage client_pixels(const LoadedWindow& window) {
  // Posted events are delivered before the grab. The grab is then converted to RGB32, so every
  // pixel compared is opaque.
  QApplication::sendPostedEvents();
  return window.window_widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct ModeCase {
  std::string name;
  std::uint32_t mode;
  int width, height;  // of the picture
  // The colour expected at (x, y) of the client area.
  std::function<QRgb(int x, int y)> expected;
};

// Half-open bounds: x runs from 0 to w - 1 and y from 0 to h - 1.
const auto inside = [](int x, int y, int w, int h) { return x >= 0 && y >= 0 && x < w && y < h; };

void PrintTo(const ModeCase& c, std::ostream* os) {
  *os << c.name;
}

class BackgroundModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(BackgroundModes, PlaceThePictureExactly) {
  const ModeCase& c = GetParam();
  LoadedWindow window(one_window({window_record(
      window_block(c.mode, png_of(c.width, c.height, &distinct)), client_width, client_height)}));
  ASSERT_TRUE(window.ok()) << window.error();
  const QImage image = client_pixels(window);
  ASSERT_EQ(image.size(), QSize(client_width, client_height));
  int wrong = 0;
  for (int y = 0; y < client_height; ++y) {
    for (int x = 0; x < client_width; ++x) {
      const QRgb want = c.expected(x, y);
      // Alpha is masked off, so only colour is compared; every wrong pixel is counted, but only
      // the first five are reported so a misplaced picture does not flood the output.
      if ((image.pixel(x, y) & RGB_MASK) != (want & RGB_MASK) && wrong++ < 5) {
        ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << image.pixel(x, y)
                      << ", wanted " << want;
      }
    }
  }
  // This fails even when no pixel was reported, once more than five were wrong.
  EXPECT_EQ(wrong, 0);
}

// Each case gives the expected client pixel as a function of position: tiling repeats the 7 x 5
// picture by x % 7 and y % 5, stretching one pixel fills the client, and mode 7 is placed as mode
// 0.
INSTANTIATE_TEST_SUITE_P(
    Table, BackgroundModes,
    ::testing::Values(
        ModeCase{"natural_at_top_left", 0, 7, 5,
                 [](int x, int y) { return inside(x, y, 7, 5) ? distinct(x, y) : background; }},
        ModeCase{"natural_larger_than_the_client", 0, 45, 33,
                 [](int x, int y) { return distinct(x, y); }},
        ModeCase{"tiled", 1, 7, 5, [](int x, int y) { return distinct(x % 7, y % 5); }},
        ModeCase{"centred", 2, 7, 5,
                 [](int x, int y) {
                   // (40 - 7) / 2 = 16, (30 - 5) / 2 = 12
                   return inside(x - 16, y - 12, 7, 5) ? distinct(x - 16, y - 12) : background;
                 }},
        ModeCase{"centred_larger_than_the_client", 2, 45, 33,
                 // (40 - 45) / 2 = -2 and (30 - 33) / 2 = -1, truncated toward zero.
                 [](int x, int y) { return distinct(x + 2, y + 1); }},
        ModeCase{"stretched_from_one_pixel", 3, 1, 1, [](int, int) { return distinct(0, 0); }},
        ModeCase{"any_other_mode_as_natural", 7, 7, 5,
                 [](int x, int y) { return inside(x, y, 7, 5) ? distinct(x, y) : background; }}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return info.param.name; });

// An 80 x 60 picture shrunk to the 40 x 30 client puts the quarter boundary at x = 20, y = 15; the
// pixels checked sit well inside each quarter, so blending across that seam cannot change them.
TEST(WindowBackground, StretchedCoversTheClientAreaScaled) {
  // Four quarters of 20 x 15 pixels, red, green, blue and white, shrunk to half: each quarter's
  // inside keeps its colour.
  const Pixel quarters = [](int x, int y) {
    if (y < 30) return x < 40 ? qRgb(255, 0, 0) : qRgb(0, 255, 0);
    return x < 40 ? qRgb(0, 0, 255) : qRgb(255, 255, 255);
  };
  LoadedWindow window(one_window(
      {window_record(window_block(3, png_of(80, 60, quarters)), client_width, client_height)}));
  ASSERT_TRUE(window.ok()) << window.error();
  const QImage image = client_pixels(window);
  EXPECT_EQ(image.pixel(2, 2), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(37, 2), qRgb(0, 255, 0));
  EXPECT_EQ(image.pixel(2, 27), qRgb(0, 0, 255));
  EXPECT_EQ(image.pixel(37, 27), qRgb(255, 255, 255));
  EXPECT_EQ(image.pixel(10, 7), qRgb(255, 0, 0));
  EXPECT_EQ(image.pixel(30, 22), qRgb(255, 255, 255));
}

TEST(WindowBackground, AlphaIsComposedOverTheBackgroundColour) {
  // The first pixel is fully transparent, the second half transparent and the third opaque, so one
  // row tests the background alone, the mix, and the picture alone.
  const Pixel see_through = [](int x, int) {
    switch (x) {
      case 0:
        return qRgba(200, 100, 50, 0);
      case 1:
        return qRgba(200, 100, 50, 128);
      default:
        return qRgba(200, 100, 50, 255);
    }
  };
  // Natural and tiled modes both place the three-pixel row at (0, 0), so the same three pixels are
  // checked in each.
  for (std::uint32_t mode : {0u, 1u}) {
    LoadedWindow window(one_window({window_record(window_block(mode, png_of(3, 1, see_through)),
                                                  client_width, client_height)}));
    ASSERT_TRUE(window.ok()) << window.error();
    const QImage image = client_pixels(window);
    EXPECT_EQ(image.pixel(0, 0), background) << mode;
    EXPECT_EQ(image.pixel(1, 0), composed(see_through(1, 0))) << mode;
    EXPECT_EQ(image.pixel(2, 0), qRgb(200, 100, 50)) << mode;
  }
}

TEST(WindowBackground, TheControlsAreDrawnOverIt) {
  constexpr std::uint16_t picture_box_kind = 6;
  LoadedWindow window(one_window(
      {window_record(window_block(1, png_of(7, 5, &distinct)), client_width, client_height),
       make_record(0x16010002, picture_box_kind, "图片框1", 0, 10, 10, 10, 10)}));
  ASSERT_TRUE(window.ok()) << window.error();
  const QImage image = client_pixels(window);
  // The box is filled in one colour: every pixel of its 10 x 10 area must equal its centre, so no
  // tile shows through the control.
  const QRgb box = image.pixel(15, 15);
  for (int y = 10; y < 20; ++y) {
    for (int x = 10; x < 20; ++x) ASSERT_EQ(image.pixel(x, y), box) << x << ", " << y;
  }
  // Just outside the box, (9, 9) shows the tile at 9 % 7 = 2, 9 % 5 = 4.
  EXPECT_EQ(image.pixel(9, 9), distinct(2, 4));
}

// A header that claims 60000 x 60000 pixels is no picture: nothing is taken from the budget,
// nothing decoded, and the window shows its background colour.
TEST(WindowBackground, AHugeClaimCostsNothing) {
  // The stored header claims 60000 x 60000 while the data hold a 2 x 2 image.
  const Bytes huge = pictures::testing::with_png_size(png_of(2, 2, &distinct), 60000, 60000);
  for (std::uint32_t mode : {0u, 1u, 2u, 3u}) {
    LoadedWindow window(
        one_window({window_record(window_block(mode, huge), client_width, client_height)}));
    ASSERT_TRUE(window.ok()) << window.error();
    const QImage image = client_pixels(window);
    for (int y = 0; y < client_height; ++y) {
      for (int x = 0; x < client_width; ++x) ASSERT_EQ(image.pixel(x, y), background) << mode;
    }
    // Zero use of the window's picture budget shows the claim was refused before any pixels were
    // charged.
    EXPECT_EQ(window_picture_budget(*window.window_widget())->used(), 0) << mode;
  }
}

TEST(WindowBackground, DamagedPictureDataShowTheBackgroundColour) {
  Bytes cut = png_of(7, 5, &distinct);
  cut.resize(cut.size() / 2);
  // Half of a PNG, three stray bytes and 64 zero bytes each fail to decode; only two opposite
  // corners are checked.
  for (const Bytes& data : {cut, Bytes{1, 2, 3}, Bytes(64, 0)}) {
    LoadedWindow window(
        one_window({window_record(window_block(1, data), client_width, client_height)}));
    ASSERT_TRUE(window.ok()) << window.error();
    const QImage image = client_pixels(window);
    EXPECT_EQ(image.pixel(0, 0), background);
    EXPECT_EQ(image.pixel(39, 29), background);
  }
}

TEST(WindowBackground, PlacementByMode) {
  const QSize client(40, 30);
  EXPECT_EQ(background_rect(0, client, QSize(7, 5)), QRect(0, 0, 7, 5));
  EXPECT_EQ(background_rect(1, client, QSize(7, 5)), QRect(0, 0, 7, 5));
  EXPECT_EQ(background_rect(2, client, QSize(7, 5)), QRect(16, 12, 7, 5));
  // Centring 43 x 35 in 40 x 30: (40 - 43) / 2 = -1.5 and (30 - 35) / 2 = -2.5, both truncated
  // toward zero to -1 and -2.
  EXPECT_EQ(background_rect(2, client, QSize(43, 35)), QRect(-1, -2, 43, 35));
  // The stretched rect is the whole client whatever the picture's size, and any mode number above
  // 3 is placed as mode 0, at the top left.
  EXPECT_EQ(background_rect(3, client, QSize(7, 5)), QRect(0, 0, 40, 30));
  EXPECT_EQ(background_placement(4), BackgroundPlacement::top_left);
  EXPECT_EQ(background_placement(0xFFFFFFFF), BackgroundPlacement::top_left);
}

}  // namespace
}  // namespace wufu
