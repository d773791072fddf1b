// What a label paints beneath and around its text besides a plain colour: the gradient frame of
// border style 6, the gradient background in its eight directions, the background picture by its
// picture mode, and text turned by its font's escapement.
#include <gtest/gtest.h>

#include <QImage>
#include <QTransform>

#include <cmath>
#include <vector>

#include "controls/label/label.h"
#include "controls/label/label_accessible.h"
#include "controls/label/label_text.h"
#include "controls/picture_box/picture_box.h"
#include "format/font_description.h"
#include "format/gbk.h"
#include "pictures/composition.h"
#include "pictures/picture_budget.h"
#include "tests/controls/label/label_fixture.h"
#include "tests/support/window_fixture.h"

namespace wufu::testing {
namespace {

constexpr ControlId label_id = 0x16010005;
const QColor white(255, 255, 255);
const QColor red(255, 0, 0);
const QColor green(0, 255, 0);
const QColor blue(0, 0, 255);

// Colour values are stored 0x00BBGGRR.
constexpr ColourValue red_value = 0x000000FF;
constexpr ColourValue green_value = 0x0000FF00;
constexpr ColourValue blue_value = 0x00FF0000;

// The colour a three-stop gradient of red, green and blue has at t.
QColor along(double t) {
  const auto mix = [](QColor a, QColor b, double u) {
    return QColor(int(std::lround(a.red() + (b.red() - a.red()) * u)),
                  int(std::lround(a.green() + (b.green() - a.green()) * u)),
                  int(std::lround(a.blue() + (b.blue() - a.blue()) * u)));
  };
  return t <= 0.5 ? mix(red, green, t / 0.5) : mix(green, blue, (t - 0.5) / 0.5);
}

// Within `tolerance` in every channel: a gradient's colours come from the painting engine's
// table of interpolated colours.
::testing::AssertionResult near(QColor seen, QColor expected, int tolerance = 6) {
  const int d =
      std::max({std::abs(seen.red() - expected.red()), std::abs(seen.green() - expected.green()),
                std::abs(seen.blue() - expected.blue())});
  if (d <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "seen (" << seen.red() << "," << seen.green() << "," << seen.blue() << ") expected ("
         << expected.red() << "," << expected.green() << "," << expected.blue() << ")";
}

LabelProperties empty_label() {
  LabelProperties p = plain_label("");
  p.text.clear();
  return p;
}

// The label as it is made and shown in a window: its widget, for questions about its picture.
struct ShownLabel {
  explicit ShownLabel(const LabelProperties& p, int width, int height)
      : window(one_window(
            {window_record(), make_record(label_id, label_kind_code, "标签1", 0, 0, 0, width,
                                          height, {}, layout::write_block(label_layout(), p))})) {}
  Label* label() const { return dynamic_cast<Label*>(window.widget(label_id)); }
  QImage image() const { return label()->grab().toImage().convertToFormat(QImage::Format_RGB32); }
  LoadedWindow window;
};

TEST(LabelGradientFrame, RunsFromColourOneOutsideThroughTwoToThreeInsideOnEverySide) {
  struct Case {
    int width;
    QSize size;
  } cases[] = {{8, {100, 60}}, {1, {40, 30}}, {5, {31, 17}}, {12, {200, 50}}};
  for (const Case& c : cases) {
    LabelProperties p = empty_label();
    p.border_style = 6;
    p.gradient_border_width = c.width;
    p.gradient_border_colour_1 = red_value;
    p.gradient_border_colour_2 = green_value;
    p.gradient_border_colour_3 = blue_value;
    const QImage image = render_label(p, c.size.width(), c.size.height());
    ASSERT_EQ(image.size(), c.size);
    const int w = c.size.width(), h = c.size.height();
    for (int d = 0; d < c.width; ++d) {
      const QColor expected = along((d + 0.5) / c.width);
      const QPoint at[] = {{d, h / 2},
                           {w - 1 - d, h / 2},
                           {w / 2, d},
                           {w / 2, h - 1 - d},
                           {d, d},
                           {w - 1 - d, h - 1 - d},
                           {w - 1 - d, d},
                           {d, h - 1 - d},
                           // beside a corner's diagonal, on the side that is nearer
                           {d, std::min(d + 3, h / 2)},
                           {std::min(d + 3, w / 2), d}};
      for (QPoint pt : at) {
        EXPECT_TRUE(near(image.pixelColor(pt), expected))
            << "width " << c.width << " at " << pt.x() << "," << pt.y();
      }
    }
    // Inside the frame the background, as stored.
    EXPECT_EQ(image.pixelColor(c.width, h / 2), white) << "width " << c.width;
    EXPECT_EQ(image.pixelColor(w / 2, h - 1 - c.width), white) << "width " << c.width;
  }
}

TEST(LabelGradientFrame, TheTextIsLaidOutInsideIt) {
  LabelProperties p = plain_label("国国国");
  p.horizontal_alignment = 0;
  p.vertical_alignment = 0;
  const QImage plain = render_label(p, 100, 40);
  p.border_style = 6;
  p.gradient_border_width = 10;
  // A frame of the background's colour, so that only the text is ink.
  p.gradient_border_colour_1 = p.gradient_border_colour_2 = p.gradient_border_colour_3 = 0x00FFFFFF;
  const QImage framed = render_label(p, 120, 60);
  const Ink inside = ink_of(framed, white);
  const Ink alone = ink_of(plain, white);
  ASSERT_GT(alone.pixels, 0);
  EXPECT_EQ(inside.box, alone.box.translated(10, 10));
  EXPECT_EQ(inside.pixels, alone.pixels);
}

TEST(LabelGradientFrame, AHostileWidthCoversTheLabelAndNoMore) {
  for (std::int32_t width : {0x7FFFFFFF, 100000, -5, std::int32_t(0x80000000)}) {
    LabelProperties p = plain_label("国");
    p.border_style = 6;
    p.gradient_border_width = width;
    p.gradient_border_colour_1 = red_value;
    p.gradient_border_colour_2 = red_value;
    p.gradient_border_colour_3 = red_value;
    const QImage image = render_label(p, 40, 30);
    ASSERT_EQ(image.size(), QSize(40, 30));
    const bool covers = width > 0;
    // Every pixel the frame's, text and all covered; or no frame at all.
    const Ink ink = ink_of(image, red);
    if (covers) {
      EXPECT_EQ(ink.pixels, 0) << width;
    } else {
      EXPECT_EQ(image.pixelColor(0, 0), white) << width;
      EXPECT_EQ(image.pixelColor(39, 29), white) << width;
    }
  }
}

TEST(LabelGradientBackground, EachModeRunsFromColourOneToColourThreeInItsDirection) {
  const int w = 101, h = 61;
  const QPoint top_left(0, 0), top_right(w - 1, 0), bottom_left(0, h - 1),
      bottom_right(w - 1, h - 1), middle(w / 2, h / 2);
  struct Case {
    int mode;
    QPoint start, end;
  } cases[] = {
      {1, {w / 2, 0}, {w / 2, h - 1}}, {2, {w / 2, h - 1}, {w / 2, 0}},
      {3, {0, h / 2}, {w - 1, h / 2}}, {4, {w - 1, h / 2}, {0, h / 2}},
      {5, top_left, bottom_right},     {6, bottom_right, top_left},
      {7, top_right, bottom_left},     {8, bottom_left, top_right},
  };
  for (const Case& c : cases) {
    LabelProperties p = empty_label();
    p.gradient_background_mode = c.mode;
    p.gradient_background_colour_1 = red_value;
    p.gradient_background_colour_2 = green_value;
    p.gradient_background_colour_3 = blue_value;
    const QImage image = render_label(p, w, h);
    ASSERT_EQ(image.size(), QSize(w, h));
    EXPECT_TRUE(near(image.pixelColor(c.start), red)) << "mode " << c.mode;
    EXPECT_TRUE(near(image.pixelColor(middle), green)) << "mode " << c.mode;
    EXPECT_TRUE(near(image.pixelColor(c.end), blue)) << "mode " << c.mode;
    // A quarter of the way along: halfway from colour 1 to colour 2.
    const QPoint quarter = c.start + (c.end - c.start) / 4;
    EXPECT_TRUE(near(image.pixelColor(quarter), along(0.25), 10)) << "mode " << c.mode;
    // Across the direction of the gradient the colour stays: the straight modes' lines.
    if (c.mode <= 2) {
      EXPECT_EQ(image.pixel(0, h / 3), image.pixel(w - 1, h / 3)) << c.mode;
    } else if (c.mode <= 4) {
      EXPECT_EQ(image.pixel(w / 3, 0), image.pixel(w / 3, h - 1)) << c.mode;
    }
  }
}

TEST(LabelGradientBackground, ModeZeroAndUnknownModesFillWithTheBackgroundColour) {
  for (int mode : {0, 9, -1, 1000}) {
    LabelProperties p = empty_label();
    p.gradient_background_mode = mode;
    p.background = 0x00336699;
    const QImage image = render_label(p, 30, 20);
    EXPECT_EQ(ink_of(image, QColor(0x99, 0x66, 0x33)).pixels, 0) << mode;
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0x99, 0x66, 0x33)) << mode;
  }
}

// A small PNG with alpha: (0,0) fully transparent, (1,0) half-covering green, the rest opaque
// blue, with a red bottom-right pixel to see the picture's orientation.
Bytes small_png(QSize size = QSize(4, 3)) {
  QImage image(size, QImage::Format_ARGB32);
  image.fill(QColor(0, 0, 255));
  image.setPixelColor(0, 0, QColor(255, 0, 0, 0));
  image.setPixelColor(1, 0, QColor(0, 255, 0, 128));
  image.setPixelColor(size.width() - 1, size.height() - 1, QColor(255, 0, 0));
  return png_file(image);
}

// An opaque PNG of `width` x `height` pixels in one colour.
Bytes one_colour_png(int width, int height, QColor colour) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(colour);
  return png_file(image);
}

QColor half_green_over(QColor under) {
  using pictures::compose_channel;
  return QColor(compose_channel(0, 128, under.red()), compose_channel(255, 128, under.green()),
                compose_channel(0, 128, under.blue()));
}

TEST(LabelPicture, PlacedByThePictureModeAndComposedOverTheBackgroundColour) {
  const QColor under(0x99, 0x66, 0x33);
  struct Case {
    const char* what;
    int mode;
    int border_style;
    int frame_width;
    QSize label;
    QPoint origin;                // where the picture's (0,0) lies
    std::vector<QPoint> repeats;  // further tiles' origins
  } cases[] = {
      {"natural size", 0, 0, 0, {40, 30}, {0, 0}, {}},
      {"unknown mode, as natural size", 7, 0, 0, {40, 30}, {0, 0}, {}},
      {"natural size inside a single line", 0, 5, 0, {40, 30}, {1, 1}, {}},
      {"natural size inside a gradient frame", 0, 6, 5, {40, 30}, {5, 5}, {}},
      {"tiled", 1, 0, 0, {40, 30}, {0, 0}, {{4, 0}, {0, 3}, {36, 27}}},
      {"tiled inside a sunken edge", 1, 1, 0, {40, 30}, {2, 2}, {{6, 2}, {2, 5}}},
      {"fitted, smaller: centred at its own size", 2, 0, 0, {40, 30}, {18, 13}, {}},
  };
  for (const Case& c : cases) {
    LabelProperties p = empty_label();
    p.background = 0x00336699;
    p.picture = small_png();
    p.picture_mode = c.mode;
    p.border_style = c.border_style;
    p.gradient_border_width = c.frame_width;
    ShownLabel shown(p, c.label.width(), c.label.height());
    ASSERT_TRUE(shown.window.ok()) << shown.window.error();
    ASSERT_NE(shown.label()->picture(), nullptr) << c.what;
    const QImage image = shown.image();
    std::vector<QPoint> origins{c.origin};
    origins.insert(origins.end(), c.repeats.begin(), c.repeats.end());
    for (QPoint o : origins) {
      EXPECT_EQ(image.pixelColor(o), under) << c.what << " transparent pixel at " << o.x();
      EXPECT_EQ(image.pixelColor(o + QPoint(1, 0)), half_green_over(under)) << c.what;
      EXPECT_EQ(image.pixelColor(o + QPoint(2, 1)), blue) << c.what;
      EXPECT_EQ(image.pixelColor(o + QPoint(3, 2)), red) << c.what;
    }
    if (c.repeats.empty()) {
      // Beside the picture, the background.
      EXPECT_EQ(image.pixelColor(c.origin + QPoint(4, 1)), under) << c.what;
      EXPECT_EQ(image.pixelColor(c.origin + QPoint(1, 3)), under) << c.what;
    }
  }
}

TEST(LabelPicture, FittedShrinksALargerPictureInProportionAndCentresIt) {
  LabelProperties p = empty_label();
  p.background = 0x00FFFFFF;
  p.picture = one_colour_png(80, 40, blue);
  p.picture_mode = 2;
  ShownLabel shown(p, 40, 30);
  ASSERT_TRUE(shown.window.ok());
  EXPECT_EQ(shown.label()->picture_rect(), QRect(0, 5, 40, 20));
  const QImage image = shown.image();
  EXPECT_EQ(ink_of(image, white).box, QRect(0, 5, 40, 20));
}

TEST(LabelPicture, LiesUnderTheText) {
  LabelProperties p = plain_label("国");
  p.picture = one_colour_png(60, 30, white);
  p.background = 0x00FF0000;  // blue, hidden by the white picture
  p.picture_mode = 0;
  const QImage with_picture = render_label(p, 60, 30);
  p.picture.clear();
  p.background = 0x00FFFFFF;
  EXPECT_EQ(with_picture, render_label(p, 60, 30));
}

TEST(LabelPicture, AHostileHeaderGivesNoPictureAndTheBackground) {
  // A PNG whose header claims 60000 x 60000 pixels.
  Bytes png = small_png();
  const auto put = [&](std::size_t at, std::uint32_t v) {
    png[at] = std::uint8_t(v >> 24), png[at + 1] = std::uint8_t(v >> 16);
    png[at + 2] = std::uint8_t(v >> 8), png[at + 3] = std::uint8_t(v);
  };
  put(16, 60000);
  put(20, 60000);
  for (const Bytes& image : {png, Bytes{0x89, 'P', 'N', 'G'}, Bytes(7, 0xFF)}) {
    LabelProperties p = empty_label();
    p.background = 0x00336699;
    p.picture = image;
    for (int mode : {0, 1, 2}) {
      p.picture_mode = mode;
      ShownLabel shown(p, 30, 20);
      ASSERT_TRUE(shown.window.ok());
      EXPECT_EQ(shown.label()->picture(), nullptr);
      EXPECT_EQ(ink_of(shown.image(), QColor(0x99, 0x66, 0x33)).pixels, 0);
    }
  }
}

// The picture takes its pixels from the budget that the window's pictures share, and a label
// without a picture asks nothing of it.
TEST(LabelPicture, SharesTheWindowsPictureBudget) {
  struct Case {
    std::int64_t limit;
    bool picture;
  } cases[] = {{pictures::PictureBudget::window_default, true},
               {4 * 4 * 3, true},
               {4 * 4 * 3 - 1, false},
               {0, false}};
  for (const Case& c : cases) {
    pictures::PictureBudget::set_window_limit(c.limit);
    LabelProperties p = empty_label();
    p.picture = small_png();
    ShownLabel shown(p, 30, 20);
    ASSERT_TRUE(shown.window.ok());
    EXPECT_EQ(shown.label()->picture() != nullptr, c.picture) << c.limit;
    const auto budget = window_picture_budget(*shown.window.window_widget());
    EXPECT_EQ(budget->used(), c.picture ? 4 * 3 * 4 : 0) << c.limit;
  }
  pictures::PictureBudget::set_window_limit(pictures::PictureBudget::window_default);

  ShownLabel without(empty_label(), 30, 20);
  ASSERT_TRUE(without.window.ok());
  EXPECT_EQ(without.label()->picture(), nullptr);
  EXPECT_FALSE(without.window.window_widget()->property("wufuPictureBudget").isValid());
}

// A label far larger than any screen, with a wide gradient frame, a gradient background, a tiled
// picture and turned text, paints a part of itself as a small one does: only that part's pixels.
TEST(LabelPicture, AHugeLabelPaintsOnlyThePartAskedFor) {
  LabelProperties p = plain_label("国国");
  p.background = 0x00336699;
  p.border_style = 6;
  p.gradient_border_width = 5000;
  p.gradient_background_mode = 5;
  p.picture = small_png();
  p.picture_mode = 1;
  auto font = parse_font_description(p.font);
  font->escapement = 450;
  p.font = write_font_description(*font);
  ShownLabel shown(p, 20000, 20000);
  ASSERT_TRUE(shown.window.ok()) << shown.window.error();
  Label* label = shown.label();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->content_area(), QRect(5000, 5000, 10000, 10000));
  for (const QPoint at : {QPoint(5000, 5000), QPoint(9996, 14996), QPoint(0, 0)}) {
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    label->render(&image, QPoint(), QRegion(QRect(at, QSize(40, 40))), QWidget::RenderFlags());
    if (at.x() == 0) {
      // The frame's outer edge: colour 1, the stored default grey.
      EXPECT_TRUE(near(image.pixelColor(0, 20), QColor(0x80, 0x80, 0x80)));
    } else {
      // The picture's tiles, from the content's top-left.
      EXPECT_EQ(image.pixelColor(0, 0), QColor(0x99, 0x66, 0x33)) << at.x();
      EXPECT_EQ(image.pixelColor(2, 1), blue) << at.x();
      EXPECT_EQ(image.pixelColor(3, 2), red) << at.x();
    }
  }
}

// A label of the text in a 16-pixel face whose lines are turned by `escapement`.
LabelProperties turned_label(std::int32_t escapement, int vertical = 0) {
  LabelProperties p = plain_label("国国国一");
  auto font = parse_font_description(p.font);
  font->escapement = escapement;
  font->orientation = escapement;
  p.font = write_font_description(*font);
  p.vertical_alignment = vertical;
  return p;
}

// The box of `ink` turned as the text is: the label's pixels (x, y) turned about the label.
QRect turned_box(const QRect& box, QSize label, int quarters) {
  const int w = label.width(), h = label.height();
  switch (quarters) {
    case 1:  // 90 degrees counter-clockwise: laid out in h x w, (x, y) shows at (y, h - 1 - x)
      return QRect(QPoint(box.top(), h - 1 - box.right()),
                   QPoint(box.bottom(), h - 1 - box.left()));
    case 2:
      return QRect(QPoint(w - 1 - box.right(), h - 1 - box.bottom()),
                   QPoint(w - 1 - box.left(), h - 1 - box.top()));
    case 3:
      return QRect(QPoint(w - 1 - box.bottom(), box.left()),
                   QPoint(w - 1 - box.top(), box.right()));
    default:
      return box;
  }
}

TEST(LabelTurnedText, AQuarterTurnLaysTheTextOutOnTheLabelsSide) {
  const QSize label(90, 120);
  struct Case {
    std::int32_t escapement;
    int quarters;
  } cases[] = {{900, 1}, {1800, 2}, {2700, 3}, {-900, 3}, {4500, 1}};
  for (const Case& c : cases) {
    for (int vertical : {0, 1, 2}) {
      // The same text unturned, in the box it is laid out in.
      const QSize box = c.quarters % 2 == 1 ? label.transposed() : label;
      const Ink flat =
          ink_of(render_label(turned_label(0, vertical), box.width(), box.height()), white);
      const QImage image =
          render_label(turned_label(c.escapement, vertical), label.width(), label.height());
      const Ink turned = ink_of(image, white);
      ASSERT_GT(flat.pixels, 0);
      const QRect expected = turned_box(flat.box, label, c.quarters);
      // Glyphs are drawn turned rather than copied turned: their edges may differ by a pixel.
      EXPECT_NEAR(turned.box.left(), expected.left(), 2) << c.escapement << " " << vertical;
      EXPECT_NEAR(turned.box.right(), expected.right(), 2) << c.escapement << " " << vertical;
      EXPECT_NEAR(turned.box.top(), expected.top(), 2) << c.escapement << " " << vertical;
      EXPECT_NEAR(turned.box.bottom(), expected.bottom(), 2) << c.escapement << " " << vertical;
      EXPECT_NEAR(turned.pixels, flat.pixels, flat.pixels / 5) << c.escapement;
    }
  }
}

// The glyphs turn with their lines, whatever the orientation says.
TEST(LabelTurnedText, TheOrientationIsKeptAndTurnsNothingApart) {
  for (std::int32_t escapement : {0, 450, 900}) {
    LabelProperties p = turned_label(escapement);
    const QImage with_escapement = render_label(p, 80, 80);
    for (std::int32_t orientation : {0, 900, -450}) {
      auto font = parse_font_description(p.font);
      font->orientation = orientation;
      p.font = write_font_description(*font);
      EXPECT_EQ(render_label(p, 80, 80), with_escapement) << escapement << " " << orientation;
    }
  }
}

TEST(LabelTurnedText, AWholeTurnIsNoTurn) {
  for (std::int32_t escapement : {3600, -3600, 7200}) {
    EXPECT_EQ(render_label(turned_label(escapement), 80, 40), render_label(turned_label(0), 80, 40))
        << escapement;
  }
}

TEST(LabelTurnedText, FortyFiveDegreesRunsUpAndToTheRightInsideTheLabel) {
  const QImage image = render_label(turned_label(450, 1), 100, 100);
  const Ink ink = ink_of(image, white);
  ASSERT_GT(ink.pixels, 0);
  // The ink's columns and rows go against each other: up as it goes right.
  double mx = 0, my = 0, n = 0;
  std::vector<QPoint> points;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (ink_of(image, white, QRect(x, y, 1, 1)).pixels > 0) points.push_back({x, y});
  for (QPoint p : points) mx += p.x(), my += p.y(), ++n;
  mx /= n, my /= n;
  double sxy = 0, sxx = 0;
  for (QPoint p : points) sxy += (p.x() - mx) * (p.y() - my), sxx += (p.x() - mx) * (p.x() - mx);
  const double slope = sxy / sxx;
  EXPECT_NEAR(slope, -1.0, 0.3);
  // Its line starts at the lower left and stays wholly inside.
  EXPECT_GT(ink.box.left(), 0);
  EXPECT_LT(ink.box.right(), 99);
  EXPECT_GT(ink.box.top(), 0);
  EXPECT_LT(ink.box.bottom(), 99);
}

TEST(LabelTurnedText, TheTurnedBoxFitsTheAreaAtEveryAngle) {
  for (int tenths = 0; tenths < 3600; tenths += 75) {
    for (QSize area : {QSize(100, 40), QSize(40, 100), QSize(1, 1), QSize(0, 50)}) {
      const TurnedText t = turned_text(area, tenths);
      const QRectF box = t.to_area.mapRect(QRectF(QPointF(), QSizeF(t.size)));
      EXPECT_GE(box.left(), -0.01) << tenths;
      EXPECT_GE(box.top(), -0.01) << tenths;
      EXPECT_LE(box.right(), area.width() + 0.01) << tenths;
      EXPECT_LE(box.bottom(), area.height() + 0.01) << tenths;
    }
  }
}

// What a screen reader is told of the lines' places follows the text: inside the gradient frame,
// and turned with it.
TEST(LabelTurnedText, ScreenReadersGetTheLinesWhereTheyAreShown) {
  LabelProperties p = turned_label(0, 0);
  p.border_style = 6;
  p.gradient_border_width = 7;
  ShownLabel flat(p, 120, 60);
  ASSERT_TRUE(flat.window.ok());
  std::vector<LabelLine> lines = label_lines(*flat.label());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rect.topLeft(), QPoint(7, 7));

  ShownLabel turned(turned_label(900, 0), 60, 120);
  ASSERT_TRUE(turned.window.ok());
  lines = label_lines(*turned.label());
  ASSERT_EQ(lines.size(), 1u);
  const QRect line = lines[0].rect;
  // Upwards from the bottom-left corner: taller than wide, its foot on the label's bottom.
  EXPECT_GT(line.height(), line.width());
  EXPECT_EQ(line.left(), 0);
  EXPECT_EQ(line.bottom(), 119);
}

}  // namespace
}  // namespace wufu::testing
