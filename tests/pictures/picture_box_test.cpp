// The picture box widget on a plain window: how it is created, where each display mode places
// its picture, its frames, its background and composition colour, and what it shows without a
// picture.
#include <gtest/gtest.h>

#include <png.h>

#include <QApplication>
#include <QPalette>

#include <cmath>
#include <string>
#include <vector>

#include "controls/picture_box/picture_box_placement.h"
#include "platform/platform_values.h"
#include "tests/pictures/picture_box_fixture.h"
#include "tests/pictures/picture_fixtures.h"

namespace wufu::testing {
namespace {

constexpr ColourValue blue_value = 0x00FF0000;  // stored as 0x00BBGGRR
// The background the tests paint and look for; picture_colour keeps its blue below 90, so a pixel
// of this colour is never part of the picture.
const QColor blue(0, 0, 255);

// Natural size on a blue background without a frame unless a test says otherwise; the other fields
// keep their PictureBoxProperties defaults.
PictureBoxProperties box_with(Bytes picture, std::uint32_t display_mode = 0,
                              ColourValue background = blue_value, std::uint32_t border_style = 0) {
  PictureBoxProperties p;
  p.picture = std::move(picture);
  p.display_mode = display_mode;
  p.background = background;
  p.border_style = border_style;
  return p;
}

// The box's pixel (x, y) is the picture's pixel (x - left, y - top) inside the rectangle, and
// `background` everywhere else.
void expect_picture_at(const QImage& image, QRect at, QColor background) {
  // Counts every mismatching pixel across the whole grab, so a failure gives one count instead of
  // one failure per pixel.
  int wrong = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // With at = (10, 10, 40, 30), pixel (12, 11) must be picture_colour(2, 1) and pixel (5, 5)
      // the background.
      const QColor want =
          at.contains(x, y) ? picture_colour(x - at.left(), y - at.top()) : background;
      wrong += image.pixel(x, y) != want.rgb();
    }
  }
  EXPECT_EQ(wrong, 0) << "pixels other than the picture at (" << at.left() << ", " << at.top()
                      << ") on the background";
}

// Creates the box straight from create_picture_box, not through a loaded window, once with state 0
// and once with state_disabled.
TEST(PictureBoxCreation, IsHiddenAtItsPlaceUnerasedWithTheArrowAndAsStoredOtherwise) {
  LoadedWindow window(one_window({window_record()}));
  ASSERT_TRUE(window.ok()) << window.error();
  for (const std::uint32_t state : {0u, state_disabled}) {
    SCOPED_TRACE("state " + std::to_string(state));
    // Border style 3 gives a 1-pixel frame, so the 56x78 box's contents start at (1, 1) and
    // measure 54x76.
    PictureBoxProperties p = box_with(opaque_png(4, 3), 2, blue_value, 3);
    p.play_animation = 0;
    Record record =
        make_record(box_id, picture_box_kind_code, "图片框1", 0, 12, 34, 56, 78, {}, {}, state);
    const CreateContext context{window.window(), record, *window.window()->controls()};
    std::unique_ptr<Control> control(create_picture_box(p, context));
    auto* box = dynamic_cast<PictureBox*>(control.get());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isHidden());
    EXPECT_EQ(box->parentWidget(), window.window_widget());
    EXPECT_EQ(box->geometry(), QRect(12, 34, 56, 78));
    EXPECT_EQ(box->isEnabled(), state != state_disabled);
    EXPECT_TRUE(box->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(box->autoFillBackground());
    EXPECT_EQ(box->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(box->takes_focus());
    EXPECT_FALSE(box->plays_animation());
    EXPECT_EQ(box->properties().display_mode, 2u);
    ASSERT_NE(box->picture(), nullptr);
    EXPECT_EQ(box->picture()->width, 4);
    EXPECT_EQ(box->contentsRect(), QRect(1, 1, 54, 76));
  }
}

TEST(PictureBoxCreation, NeedsAWindow) {
  LoadedWindow window(one_window({window_record()}));
  ASSERT_TRUE(window.ok());
  const Record record = box_record(Bytes{}, 10, 10);
  // Only the window is null here; the record and control list are real, so the null result comes
  // from the missing window.
  const CreateContext no_window{nullptr, record, *window.window()->controls()};
  EXPECT_EQ(create_picture_box(PictureBoxProperties{}, no_window), nullptr);
}

TEST(PictureBoxCreation, ARecordWithoutAPropertyBlockShowsTheFaceColourAlone) {
  // An empty block gives the defaults: no picture, animation on and an unset background, so the
  // whole grab is the face colour.
  ShownBox shown(box_record(Bytes{}, 30, 20));
  ASSERT_TRUE(shown.ok()) << shown.error();
  EXPECT_EQ(shown.box()->picture(), nullptr);
  EXPECT_TRUE(shown.box()->plays_animation());
  EXPECT_TRUE(area_unlike(shown.grab(), face_colour(), {}).isNull());
}

TEST(PictureBoxCreation, ARejectedPropertyBlockFailsTheWindow) {
  const Bytes blocks[] = {
      {3, 0, 0, 0},                          // version above 2
      {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF},  // ends inside the background colour
  };
  // Each bad block fails the whole window load, not just the box.
  for (const Bytes& block : blocks) {
    LoadedWindow window(one_window({window_record(), box_record(block, 10, 10)}));
    EXPECT_FALSE(window.ok());
  }
}

TEST(PictureBoxPlacement, EachDisplayModePlacesThePictureInTheClientArea) {
  struct Case {
    const char* what;
    std::uint32_t mode;
    int client_width, client_height, picture_width, picture_height;
    pictures::PlacedRect want;
  };
  // Pure placement arithmetic with no widget. Fitted mode centres a smaller picture: 40x30 in
  // 60x50 sits at ((60 - 40) / 2, (50 - 30) / 2) = (10, 10). Natural size keeps the picture's own
  // size even when it overflows the client area, and unknown modes such as 3 and 0xFFFFFFFF fall
  // back to it.
  const Case cases[] = {
      {"natural size, smaller", 0, 60, 50, 40, 30, {0, 0, 40, 30}},
      {"natural size, larger: cut off when drawn", 0, 30, 20, 40, 30, {0, 0, 40, 30}},
      {"stretched, smaller", 1, 60, 50, 40, 30, {0, 0, 60, 50}},
      {"stretched, larger, other aspect", 1, 344, 248, 1225, 813, {0, 0, 344, 248}},
      {"fitted, smaller: centred", 2, 60, 50, 40, 30, {10, 10, 40, 30}},
      {"fitted, too wide only", 2, 352, 280, 438, 195, {0, 61, 352, 156}},
      {"unknown mode: natural size", 3, 60, 50, 80, 30, {0, 0, 80, 30}},
      {"unknown mode: natural size", 0xFFFFFFFF, 60, 50, 40, 30, {0, 0, 40, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pictures::picture_box_placement(c.mode, c.client_width, c.client_height,
                                              c.picture_width, c.picture_height),
              c.want)
        << c.what;
  }
}

TEST(PictureBoxPainting, EachDisplayModeShowsThePictureWhereItIsPlaced) {
  struct Case {
    const char* what;
    std::uint32_t mode;
    int box_width, box_height, picture_width, picture_height;
    QRect want;  // null: stretched over the whole box
  };
  // Only modes that draw at the picture's own size, so every pixel can be checked exactly; in the
  // odd case (61 - 40) / 2 = 10.5 gives a left of 10, leaving 11 columns of blue on the right.
  const Case cases[] = {
      {"natural size, smaller: background right and below", 0, 60, 50, 40, 30, {0, 0, 40, 30}},
      {"natural size, larger: cut at the right and bottom", 0, 30, 20, 40, 30, {0, 0, 40, 30}},
      {"fitted, smaller: centred at its own size", 2, 60, 50, 40, 30, {10, 10, 40, 30}},
      {"fitted, odd leftover: the extra row and column below and right",
       2,
       61,
       51,
       40,
       30,
       {10, 10, 40, 30}},
      {"unknown mode: natural size", 7, 60, 50, 40, 30, {0, 0, 40, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShownBox shown(box_record(box_with(opaque_png(c.picture_width, c.picture_height), c.mode),
                              c.box_width, c.box_height));
    ASSERT_TRUE(shown.ok()) << shown.error();
    expect_picture_at(shown.grab(), c.want, blue);
  }
}

TEST(PictureBoxPainting, StretchedAndShrunkPicturesCoverTheirRectangleOnly) {
  struct Case {
    const char* what;
    std::uint32_t mode;
    int box_width, box_height, picture_width, picture_height;
    QRect want;
  };
  // Scaled pixels are resampled, so only the covered rectangle is checked: the non-blue bounding
  // box must equal it and every pixel inside must be non-blue. Fitted mode scales to the tighter
  // side and truncates: 80x30 in 60x50 gives 60x22 at top (50 - 22) / 2 = 14, and 30x100 gives
  // 15x50 at left (60 - 15) / 2 = 22.
  const Case cases[] = {
      {"stretched, enlarged", 1, 60, 50, 7, 5, {0, 0, 60, 50}},
      {"stretched, shrunk", 1, 60, 50, 200, 90, {0, 0, 60, 50}},
      {"fitted, too wide", 2, 60, 50, 80, 30, {0, 14, 60, 22}},
      {"fitted, too tall", 2, 60, 50, 30, 100, {22, 0, 15, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShownBox shown(box_record(box_with(opaque_png(c.picture_width, c.picture_height), c.mode),
                              c.box_width, c.box_height));
    ASSERT_TRUE(shown.ok()) << shown.error();
    const QImage image = shown.grab();
    EXPECT_EQ(area_unlike(image, blue), c.want);
    EXPECT_EQ(pixels_unlike(image, blue, c.want), c.want.width() * c.want.height());
  }
}

TEST(PictureBoxPainting, AResizedBoxPlacesItsPictureFromItsNewSize) {
  ShownBox shown(box_record(box_with(opaque_png(40, 30), 2), 60, 50));
  ASSERT_TRUE(shown.ok());
  expect_picture_at(shown.grab(), {10, 10, 40, 30}, blue);
  // A fitted 40x30 picture in a 100x40 box moves to ((100 - 40) / 2, (40 - 30) / 2) = (30, 5).
  shown.box()->resize(100, 40);
  expect_picture_at(shown.grab(), {30, 5, 40, 30}, blue);
}

TEST(PictureBoxPainting, APictureThatIsMissingOrDoesNotDecodeLeavesTheBackgroundAlone) {
  struct Case {
    const char* what;
    Bytes picture;
  };
  const Bytes png = opaque_png(8, 8);
  Bytes damaged_png = png;
  // Flipping every byte from offset 16 on keeps the 8-byte PNG signature and the header chunk's
  // length and type, so the bytes still start like a PNG but do not decode.
  for (std::size_t i = 16; i < damaged_png.size(); ++i) damaged_png[i] ^= 0x5A;
  Bytes jpeg =
      pictures::testing::encode_jpeg({}, pictures::testing::rgb_pixels(16, 16, [](int, int) {
                                       return std::array<std::uint8_t, 3>{200, 10, 10};
                                     }));
  // The first four bytes of a real JPEG followed by zeros, so it opens like a JPEG while its
  // header is gone.
  Bytes damaged_jpeg(jpeg.begin(), jpeg.begin() + 4);
  damaged_jpeg.insert(damaged_jpeg.end(), 64, 0x00);
  const Case cases[] = {
      {"length 0", {}},
      {"7 bytes of a PNG", Bytes(png.begin(), png.begin() + 7)},
      {"unknown kind", Bytes(64, 0x11)},
      {"a PNG damaged after its signature", damaged_png},
      {"a JPEG with a damaged header", damaged_jpeg},
      {"a BMP of nothing but its letters", {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0}},
      {"an 8-bit PCX cut short in its header", {0x0A, 5, 1, 8, 0, 0, 0, 0, 9, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Stretched mode, so a picture that did decode would cover the whole 30x20 box and any drawing
    // would show in the grab.
    ShownBox shown(box_record(box_with(c.picture, 1), 30, 20));
    ASSERT_TRUE(shown.ok()) << shown.error();
    EXPECT_EQ(shown.box()->picture(), nullptr);
    EXPECT_TRUE(area_unlike(shown.grab(), blue).isNull());
  }
}

TEST(PictureBoxPainting, PartlyTransparentPixelsAreComposedOverTheBackgroundColour) {
  // Three pixels: transparent white, half-covered (200, 100, 50), opaque (10, 20, 30).
  const std::uint8_t rgba[] = {255, 255, 255, 0, 200, 100, 50, 128, 10, 20, 30, 255};
  const Bytes png = pictures::testing::encode_png(3, 1, PNG_FORMAT_RGBA, rgba);
  // Expected channel: the picture's value weighted by alpha plus the background's by the rest,
  // truncated. For 200 over a background of 128 at alpha 128, a is about 0.502 and 100.39 + 63.75
  // truncates to 164.
  auto composed = [](int c, int alpha, int b) {
    const double a = alpha / 255.0;
    return static_cast<int>(c * a + b * (1 - a));
  };
  for (const ColourValue stored : {ColourValue{0x00204080}, unset_colour}) {
    SCOPED_TRACE(stored == unset_colour ? "face colour" : "stored colour");
    // A 5x2 box around the 3x1 picture, so (3, 0) and (0, 1) fall outside it and must show the
    // plain background.
    ShownBox shown(box_record(box_with(png, 0, stored), 5, 2));
    ASSERT_TRUE(shown.ok());
    // resolve_background_colour gives the expected fill for both a stored colour and unset_colour.
    const QColor b = resolve_background_colour(stored);
    const QImage image = shown.grab();
    // The fully transparent pixel shows exactly the background.
    EXPECT_EQ(image.pixelColor(0, 0), b);
    EXPECT_EQ(image.pixelColor(1, 0),
              QColor(composed(200, 128, b.red()), composed(100, 128, b.green()),
                     composed(50, 128, b.blue())));
    EXPECT_EQ(image.pixelColor(2, 0), QColor(10, 20, 30));
    EXPECT_EQ(image.pixelColor(3, 0), b);
    EXPECT_EQ(image.pixelColor(0, 1), b);
  }
}

TEST(PictureBoxPainting, TheFaceColourFollowsAPaletteChange) {
  const std::uint8_t transparent[] = {0, 0, 0, 0};
  // A single transparent pixel on the unset background, so every pixel of the grab, picture or
  // not, depends on the face colour.
  ShownBox shown(box_record(
      box_with(pictures::testing::encode_png(1, 1, PNG_FORMAT_RGBA, transparent), 0, unset_colour),
      4, 4));
  ASSERT_TRUE(shown.ok());
  const QPalette before = QApplication::palette();
  ASSERT_TRUE(area_unlike(shown.grab(), before.color(QPalette::Button)).isNull());

  const QColor changed(10, 200, 30);
  QPalette after = before;
  after.setColor(QPalette::Button, changed);
  QApplication::setPalette(after);
  QCoreApplication::sendPostedEvents();  // the change reaches the widgets as an event
  const QImage image = shown.grab();
  // The palette is put back straight after the grab so the later tests see the original one
  // whatever the check below finds.
  QApplication::setPalette(before);
  QCoreApplication::sendPostedEvents();
  // The fill and the composition colour of the picture's transparent pixel alike.
  EXPECT_TRUE(area_unlike(image, changed).isNull());
}

TEST(PictureBoxFrame, EachBorderStyleFramesTheClientAreaThatHoldsThePicture) {
  struct Case {
    std::uint32_t style;
    int frame;
  };
  // Frame width per border style: 1 gives 2, 2 gives 3, 3 gives 1, 4 gives 5, 5 gives 1, and 0, 6
  // and unknown styles give none; style 4 on 60x50 leaves a client of (5, 5, 50, 40).
  const Case cases[] = {{0, 0}, {1, 2}, {2, 3}, {3, 1}, {4, 5}, {5, 1}, {6, 0}, {0xFFFFFFFF, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("border style " + std::to_string(c.style));
    ShownBox shown(box_record(box_with(opaque_png(10, 8), 0, blue_value, c.style), 60, 50));
    ASSERT_TRUE(shown.ok());
    const QRect client(c.frame, c.frame, 60 - 2 * c.frame, 50 - 2 * c.frame);
    EXPECT_EQ(shown.box()->client_area(), client);
    EXPECT_EQ(shown.box()->contentsRect(), client);

    const QImage image = shown.grab();
    const QRect picture(c.frame, c.frame, 10, 8);
    // The natural-size picture sits at the client area's top-left, and inside the client only the
    // picture differs from blue.
    EXPECT_EQ(area_unlike(image, blue, client), picture);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 10; ++x)
        ASSERT_EQ(image.pixelColor(c.frame + x, c.frame + y), picture_colour(x, y));
    // The frame band holds no background.
    int band = 0, background = 0;
    for (int y = 0; y < 50; ++y) {
      for (int x = 0; x < 60; ++x) {
        if (client.contains(x, y)) continue;
        ++band;
        background += image.pixelColor(x, y) == blue;
      }
    }
    EXPECT_EQ(band, 60 * 50 - client.width() * client.height());
    EXPECT_EQ(background, 0);
    if (c.style == 5) {
      // Neither picture_colour, whose green never drops below 56, nor blue is black, so the count
      // of non-black pixels equals the client's area only when every band pixel of style 5 is
      // black.
      EXPECT_EQ(pixels_unlike(image, Qt::black, image.rect()), client.width() * client.height());
    }
  }
}

TEST(PictureBoxFrame, AStretchedPictureFillsTheClientAreaInsideTheFrame) {
  // Style 4 leaves a 50x40 client at (5, 5); stretched, the picture's corner pixels land on the
  // client's corners, (5, 5) and (54, 44).
  ShownBox shown(box_record(box_with(opaque_png(7, 5), 1, blue_value, 4), 60, 50));
  ASSERT_TRUE(shown.ok());
  const QImage image = shown.grab();
  const QRect client(5, 5, 50, 40);
  EXPECT_EQ(pixels_unlike(image, blue, client), 50 * 40);
  EXPECT_EQ(image.pixelColor(5, 5), picture_colour(0, 0));
  EXPECT_EQ(image.pixelColor(54, 44), picture_colour(6, 4));
}

TEST(PictureBoxFrame, ABoxSmallerThanItsFrameHasNoClientArea) {
  // An 8x6 box cannot hold two 5-pixel frames, so the client is empty and all 48 pixels are frame,
  // none of them blue.
  ShownBox shown(box_record(box_with(opaque_png(10, 8), 1, blue_value, 4), 8, 6));
  ASSERT_TRUE(shown.ok());
  EXPECT_TRUE(shown.box()->client_area().isEmpty());
  EXPECT_EQ(pixels_unlike(shown.grab(), blue, QRect(0, 0, 8, 6)), 48);
}

TEST(PictureBoxFrame, ADisabledBoxLooksLikeAnEnabledOne) {
  // Disabled colours that differ from the enabled ones in every role a frame or fill takes.
  const QPalette before = QApplication::palette();
  QPalette palette = before;
  for (const auto role : {QPalette::Button, QPalette::Light, QPalette::Midlight, QPalette::Dark,
                          QPalette::Mid, QPalette::Shadow}) {
    palette.setColor(QPalette::Disabled, role, QColor(255, 0, 255));
  }
  QApplication::setPalette(palette);

  // Unset background, so the fill comes from the palette's face colour, where a disabled role
  // would show.
  const PictureBoxProperties p = box_with(opaque_png(10, 8), 2, unset_colour, 4);
  ShownBox enabled(box_record(p, 40, 30));
  ShownBox disabled(box_record(p, 40, 30, state_visible | state_disabled));
  // Both results and grabs are taken before the palette is restored, and the ASSERT waits until
  // after it, so a failure cannot leave the magenta palette for later tests.
  const bool made = enabled.ok() && disabled.ok();
  const QImage enabled_image = enabled.grab();
  const QImage disabled_image = disabled.grab();
  QApplication::setPalette(before);

  ASSERT_TRUE(made);
  ASSERT_FALSE(disabled.box()->isEnabled());
  EXPECT_EQ(disabled_image, enabled_image);
  // With the two grabs equal, no magenta in the enabled one means the disabled box used none of
  // its disabled colours.
  EXPECT_EQ(pixels_unlike(enabled_image, QColor(255, 0, 255), enabled_image.rect()), 40 * 30);
}

}  // namespace
}  // namespace wufu::testing
