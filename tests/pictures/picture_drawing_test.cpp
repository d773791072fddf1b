/*
 * Checks draw_picture, scaled_picture and the PictureDrawing class by painting small decoded
 * pictures onto a 40 x 30 RGB32 canvas filled with a known background, then comparing pixels.
 * Helpers build DecodedPicture values directly in RGB or straight BGRA layout, so no decoder is
 * involved. The tests cover the natural size, alpha composed over a given colour, the depth rule
 * that picks averaging or nearest-pixel scaling, clipping, empty destinations and device pixel
 * ratios. The PictureDrawing tests draw through its kept copy and through a fresh draw_picture
 * call and require identical images, and they use kept_image to see when that copy shares the
 * decoded pixels.
 */
#include "pictures/picture_drawing.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <string>
#include <vector>

namespace wufu::pictures {
namespace {

constexpr QRgb background = 0xFF00A000;  // what the control painted before the picture

// Packs each colour as three bytes, red, green and blue, and drops its alpha; callers give width *
// height colours row by row, except where a test means to give too few.
DecodedPicture rgb_picture(int width, int height, std::vector<QRgb> colours) {
  DecodedPicture picture;
  picture.kind = PictureKind::jpeg;
  picture.width = width;
  picture.height = height;
  picture.layout = PixelLayout::rgb;
  for (QRgb c : colours)
    picture.pixels.insert(picture.pixels.end(),
                          {std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))});
  return picture;
}

// Colours with their alpha, as straight BGRA; opaque, as a decoder says, when every alpha is full.
DecodedPicture bgra_picture(int width, int height, std::vector<QRgb> colours) {
  DecodedPicture picture;
  picture.kind = PictureKind::png;
  picture.width = width;
  picture.height = height;
  picture.layout = PixelLayout::bgra;
  // Starts true, so a picture with no colours also counts as fully opaque.
  bool all_full = true;
  for (QRgb c : colours) {
    picture.pixels.insert(picture.pixels.end(), {std::uint8_t(qBlue(c)), std::uint8_t(qGreen(c)),
                                                 std::uint8_t(qRed(c)), std::uint8_t(qAlpha(c))});
    all_full = all_full && qAlpha(c) == 255;
  }
  picture.alpha_all_full = all_full;
  return picture;
}

// A 4 x 4 board of black and white single pixels: averaging turns it grey, the nearest pixel
// keeps it black or white.
DecodedPicture checker_board() {
  std::vector<QRgb> colours;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) colours.push_back((x + y) % 2 ? 0xFFFFFFFF : 0xFF000000);
  return rgb_picture(4, 4, colours);
}

// Format_RGB32 keeps no alpha, so whatever the drawing leaves is compared as opaque colour against
// background.
QImage canvas(int width = 40, int height = 30) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(background);
  return image;
}

// The QPainter ends when the function returns, so the image is finished before any comparison;
// composition defaults to opaque white and depth to 32.
QImage drawn(const DecodedPicture& picture, const PictureDestination& destination,
             QRgb composition = 0xFFFFFFFF, int depth = 32) {
  QImage image = canvas();
  QPainter painter(&image);
  draw_picture(painter, picture, destination, composition, depth);
  return image;
}

bool is_black_or_white(QRgb c) {
  // Compares only the colour bits and ignores alpha.
  return (c & RGB_MASK) == 0 || (c & RGB_MASK) == RGB_MASK;
}

TEST(PictureDrawing, NaturalSizeIsTheWholePictureAtItsOwnSize) {
  const auto picture = rgb_picture(3, 2,
                                   {0xFF102030, 0xFF405060, 0xFF708090,  //
                                    0xFFA0B0C0, 0xFFD0E0F0, 0xFF010203});
  const QImage image =
      drawn(picture, {.left = 5, .top = 6, .width = std::nullopt, .height = std::nullopt});
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const bool inside = x >= 5 && x < 8 && y >= 6 && y < 8;
      // Index into the three-byte pixels: at (6, 7) it is ((7 - 6) * 3 + (6 - 5)) * 3 = 12, the
      // fifth colour, bytes D0, E0, F0.
      const std::size_t i = inside ? ((y - 6) * 3 + (x - 5)) * 3 : 0;
      const QRgb expected =
          inside ? qRgb(picture.pixels[i], picture.pixels[i + 1], picture.pixels[i + 2])
                 : background;
      ASSERT_EQ(image.pixel(x, y), expected) << x << ", " << y;
    }
  }
}

TEST(PictureDrawing, AlphaIsComposedOverTheCompositionColourOfThePaint) {
  // The first colour has alpha 0, the second full alpha and the third about half, so
  // alpha_all_full is false and composition applies.
  const auto picture = bgra_picture(3, 1, {0x00FF00FF, 0xFF123456, 0x80646464});
  for (const QRgb composition : {0xFF000000u, 0xFFC0FFEEu}) {
    const QImage image = drawn(picture, {}, composition);
    // A pixel with alpha 0 shows only the composition colour, not the canvas background.
    EXPECT_EQ(image.pixel(0, 0), composition);
    EXPECT_EQ(image.pixel(1, 0), 0xFF123456u);
  }
  // The half-alpha pixel depends on what it is composed over, so black and white must give
  // different results.
  EXPECT_NE(drawn(picture, {}, 0xFF000000).pixel(2, 0), drawn(picture, {}, 0xFFFFFFFF).pixel(2, 0));
}

TEST(PictureDrawing, AFullyOpaquePictureIsTheSameOverAnyColour) {
  const auto picture = bgra_picture(2, 2, {0xFF010203, 0xFFFFFFFF, 0xFF000000, 0xFF7F8081});
  // Scaling 2 x 2 into 20 x 10 runs the scaler too; with every alpha full the composition colour
  // must not change any pixel.
  const QImage over_black = drawn(picture, {0, 0, 20, 10}, 0xFF000000);
  EXPECT_EQ(over_black, drawn(picture, {0, 0, 20, 10}, 0xFFFFFFFF));
  EXPECT_EQ(over_black, drawn(picture, {0, 0, 20, 10}, 0xFF3366CC));
}

TEST(PictureDrawing, ScalingAveragesAboveSixteenBitsAndTakesTheNearestPixelOtherwise) {
  const auto board = checker_board();
  // Depths 24 and 32 should average; 0, 8, 15 and 16 should take the nearest pixel.
  for (const int depth : {0, 8, 15, 16, 24, 32}) {
    SCOPED_TRACE(depth);
    // Shrinking 4 x 4 into 2 x 2 puts two black and two white source pixels under each destination
    // pixel.
    const QImage image = drawn(board, {0, 0, 2, 2}, 0xFFFFFFFF, depth);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 2; ++x) {
        const QRgb c = image.pixel(x, y);
        if (depth > 16) {
          EXPECT_NEAR(qRed(c), 128, 2);
        } else {
          EXPECT_TRUE(is_black_or_white(c)) << std::hex << c;
        }
      }
    }
    // Pixel (2, 0) lies just right of the 2 x 2 destination.
    EXPECT_EQ(image.pixel(2, 0), background);
  }
}

TEST(PictureDrawing, NearestPixelRepeatsPixelsWhenEnlarging) {
  const auto picture = rgb_picture(2, 1, {0xFFFF0000, 0xFF0000FF});
  // Depth 16 selects the nearest pixel, so each source pixel becomes two destination pixels.
  const QImage image = drawn(picture, {0, 0, 4, 1}, 0xFFFFFFFF, 16);
  EXPECT_EQ(image.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(2, 0), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(3, 0), 0xFF0000FFu);
  EXPECT_EQ(image.pixel(0, 1), background);
}

TEST(PictureDrawing, NothingIsDrawnOutsideTheClip) {
  const auto picture = rgb_picture(1, 1, {0xFFFF0000});
  // The last destination is beyond the pixel cap and goes through the painter's transform.
  for (const int side : {40, 30000}) {
    SCOPED_TRACE(side);
    QImage image = canvas();
    {
      QPainter painter(&image);
      // The clip covers x 2 to 11 and y 3 to 12, while the destination covers the whole canvas or
      // more.
      painter.setClipRect(2, 3, 10, 10);
      draw_picture(painter, picture, {0, 0, side, side}, 0xFFFFFFFF, 32);
    }
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(image.pixel(x, y),
                  (x >= 2 && x < 12 && y >= 3 && y < 13) ? 0xFFFF0000u : background)
            << x << ", " << y;
  }
}

TEST(PictureDrawing, AnEmptyDestinationDrawsNothing) {
  const auto picture = rgb_picture(1, 1, {0xFFFF0000});
  // Zero width, zero height and negative width.
  for (const PictureDestination& d :
       {PictureDestination{0, 0, 0, 5}, PictureDestination{0, 0, 5, 0},
        PictureDestination{0, 0, -3, 5}}) {
    EXPECT_EQ(drawn(picture, d), canvas());
  }
  // A picture without its pixels is not read from.
  DecodedPicture broken = rgb_picture(2, 2, {0xFFFF0000});
  EXPECT_EQ(drawn(broken, {}), canvas());
}

// At its own size a picture is drawn from its decoded pixels: what the drawing keeps for its
// repaints is those pixels wrapped, not a second full-size copy. Only a picture with alpha needs
// its composition, which is a copy by nature.
TEST(PictureDrawing, AtItsOwnSizeAnOpaquePictureIsDrawnFromItsDecodedPixels) {
  std::vector<QRgb> colours, translucent;
  for (int i = 0; i < 6 * 4; ++i) {
    // Each pixel gets a distinct colour; the translucent alphas run from 0 to 230, so that picture
    // has alpha.
    colours.push_back(qRgb(i * 9, 255 - i * 3, i * 5));
    translucent.push_back(qRgba(i * 9, 255 - i * 3, i * 5, i * 10));
  }
  struct Case {
    const char* what;
    DecodedPicture picture;
    bool shares_pixels;
  };
  Case cases[] = {
      {"red, green, blue", rgb_picture(6, 4, colours), true},
      {"opaque blue, green, red, alpha", bgra_picture(6, 4, colours), true},
      {"with alpha", bgra_picture(6, 4, translucent), false},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The pixel address is taken after the move, from the picture the drawing now owns.
    PictureDrawing drawing(std::move(c.picture));
    const std::uint8_t* pixels = drawing.picture().pixels.data();
    const PictureDestination natural{1, 2, std::nullopt, std::nullopt};
    const PictureDestination stretched{0, 0, 12, 8};
    for (const PictureDestination& d :
         {natural, stretched, natural, PictureDestination{3, 1, 6, 4}}) {
      QImage kept = canvas();
      {
        QPainter painter(&kept);
        drawing.draw(painter, d, 0xFF204060, 32);
      }
      // Each kept draw must match a fresh draw_picture with the same picture and arguments.
      EXPECT_EQ(kept, drawn(drawing.picture(), d, 0xFF204060, 32));
      // Only the width is checked, since every destination here that has width 6 also has height
      // 4.
      const bool own_size = !d.width || *d.width == 6;
      // Equal addresses show that the kept image wraps the decoded bytes instead of holding its
      // own copy.
      EXPECT_EQ(drawing.kept_image().constBits() == pixels, own_size && c.shares_pixels)
          << "destination " << d.left << ", " << d.top;
    }
  }
}

TEST(PictureDrawing, TheKeptCopyDrawsWhatAFreshDrawDraws) {
  auto pixels = [] {
    std::vector<QRgb> colours;
    for (int i = 0; i < 12 * 9; ++i)
      colours.push_back(qRgba(i * 2, 255 - i, i * 7, i % 3 == 0 ? 255 : i * 2));
    return colours;
  }();
  struct Paint {
    PictureDestination destination;
    QRgb composition;
    int depth;
  };
  // Each paint changes one thing that the kept copy depends on, or nothing.
  const std::vector<Paint> paints = {
      {{0, 0, 20, 15}, 0xFFFFFFFF, 32},
      {{0, 0, 20, 15}, 0xFFFFFFFF, 32},
      {{3, 4, 20, 15}, 0xFFFFFFFF, 32},
      {{0, 0, 20, 15}, 0xFF000000, 32},
      {{0, 0, 20, 15}, 0xFF000000, 16},
      {{0, 0, 25, 15}, 0xFF000000, 16},
      {{0, 0, std::nullopt, std::nullopt}, 0xFF000000, 16},
      {{0, 0, 25, 15}, 0xFF336699, 24},
  };
  PictureDrawing drawing(bgra_picture(12, 9, pixels));
  for (std::size_t i = 0; i < paints.size(); ++i) {
    const Paint& p = paints[i];
    QImage kept = canvas();
    {
      QPainter painter(&kept);
      drawing.draw(painter, p.destination, p.composition, p.depth);
    }
    // Comparing each paint with a fresh draw catches a kept copy that is reused after something it
    // depends on has changed.
    EXPECT_EQ(kept, drawn(drawing.picture(), p.destination, p.composition, p.depth))
        << "paint " << i;
  }
}

// A picture with detail in every pixel, which any enlargement of a smaller copy would lose.
DecodedPicture detailed_picture(int width, int height) {
  std::vector<QRgb> colours;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      colours.push_back(qRgb((x * 37 + y * 11) & 255, (x * 7 + y * 53) & 255, (x * y) & 255));
  return rgb_picture(width, height, colours);
}

// A canvas of 40 x 30 logical pixels on a device of `ratio` device pixels per logical pixel.
QImage device_canvas(qreal ratio) {
  // For ratio 1.25 this is lround(50) x lround(37.5), so 50 x 38 device pixels.
  QImage image = canvas(int(std::lround(40 * ratio)), int(std::lround(30 * ratio)));
  image.setDevicePixelRatio(ratio);
  return image;
}

struct RatioCase {
  qreal ratio;
  QRect device_rect;  // where the logical destination (4, 6, 30, 20) lies in device pixels
};

class PictureDrawingAtRatio : public ::testing::TestWithParam<RatioCase> {};

TEST_P(PictureDrawingAtRatio, TheCopyIsScaledFromThePictureAtTheDevicesPixels) {
  const RatioCase c = GetParam();
  const DecodedPicture picture = detailed_picture(97, 61);  // stretched into 30 x 20
  const PictureDestination destination{4, 6, 30, 20};
  for (int depth : {32, 16}) {
    SCOPED_TRACE("depth " + std::to_string(depth));
    QImage image = device_canvas(c.ratio);
    {
      QPainter painter(&image);
      draw_picture(painter, picture, destination, 0xFFFFFFFF, depth);
    }
    // The expected pixels are the picture scaled straight to the destination's size in device
    // pixels.
    const QImage direct = scaled_picture(picture, c.device_rect.size(), 0xFFFFFFFF, depth);
    // Copying the region and resetting its ratio to 1 lets it compare equal to an image made
    // without a ratio.
    QImage shown = image.copy(c.device_rect);
    shown.setDevicePixelRatio(1);
    EXPECT_EQ(shown, direct);
    // Nothing lands outside the destination.
    EXPECT_EQ(image.pixel(c.device_rect.left() - 1, c.device_rect.top()), background);
    EXPECT_EQ(image.pixel(c.device_rect.right() + 1, c.device_rect.bottom()), background);
    EXPECT_EQ(image.pixel(c.device_rect.left(), c.device_rect.bottom() + 1), background);

    // Not the logical-size copy enlarged.
    const QImage enlarged =
        scaled_picture(picture, QSize(30, 20), 0xFFFFFFFF, depth)
            .scaled(c.device_rect.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // At ratio 1 the logical and device sizes match, so the enlarged copy is the direct one and
    // cannot differ.
    if (c.ratio != 1) {
      EXPECT_NE(shown, enlarged);
    }
  }
}

// Each device rectangle is the logical (4, 6, 30, 20) times the ratio: at 1.25 that is (5, 7.5,
// 37.5, 25), given as (5, 8, 38, 25).
INSTANTIATE_TEST_SUITE_P(Ratios, PictureDrawingAtRatio,
                         ::testing::Values(RatioCase{1, QRect(4, 6, 30, 20)},
                                           RatioCase{2, QRect(8, 12, 60, 40)},
                                           RatioCase{1.5, QRect(6, 9, 45, 30)},
                                           RatioCase{1.25, QRect(5, 8, 38, 25)}));

TEST(PictureDrawing, TheKeptCopyIsRemadeWhenTheScaleChanges) {
  PictureDrawing drawing(detailed_picture(97, 61));
  const PictureDestination destination{4, 6, 30, 20};
  // The repeated 2.0 lets the kept copy be reused; the later ratios force it to be rebuilt,
  // including a return to 1.0 after other scales.
  for (qreal ratio : {1.0, 2.0, 2.0, 1.5, 1.0}) {
    SCOPED_TRACE("ratio " + std::to_string(ratio));
    QImage kept = device_canvas(ratio);
    QImage fresh = device_canvas(ratio);
    {
      QPainter painter(&kept);
      drawing.draw(painter, destination, 0xFFFFFFFF, 32);
    }
    {
      QPainter painter(&fresh);
      draw_picture(painter, drawing.picture(), destination, 0xFFFFFFFF, 32);
    }
    EXPECT_EQ(kept, fresh);
  }
}

}  // namespace
}  // namespace wufu::pictures
