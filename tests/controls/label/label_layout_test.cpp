// How a label lays its text out: word wrap, vertical and horizontal alignment, CR LF, empty
// lines, cutting at the edge.
#include <gtest/gtest.h>

#include <QFontMetrics>

#include <cmath>
#include <cstdlib>
#include <string>

#include "controls/label/label_font.h"
#include "controls/label/label_text.h"
#include "format/gbk.h"
#include "tests/controls/label/label_fixture.h"

namespace wufu::testing {
namespace {

const QColor white(255, 255, 255);

struct VerticalCase {
  std::int32_t word_wrap;
  std::int32_t vertical_alignment;
  enum { top, centre, bottom } expected;
};

class LabelVerticalPlace : public ::testing::TestWithParam<VerticalCase> {};

// Renders a two-character label 200 by 120 and checks where the white ink's bounding box sits,
// using the top or bottom edge, or the box's midpoint, depending on the expected placement.
TEST_P(LabelVerticalPlace, WrappedTextStartsAtTheTopAndOneLineFollowsItsAlignment) {
  const VerticalCase c = GetParam();
  LabelProperties p = plain_label("国国");
  p.word_wrap = c.word_wrap;
  p.vertical_alignment = c.vertical_alignment;
  const int height = 120;
  const QImage image = render_label(p, 200, height);
  const Ink ink = ink_of(image, white);
  ASSERT_GT(ink.pixels, 0);
  switch (c.expected) {
    case VerticalCase::top:
      EXPECT_LT(ink.box.top(), 8) << ink.box.top();
      break;
    case VerticalCase::centre:
      // The sum of top and bottom is twice the ink's midpoint, so it equals the height when the
      // ink is centred. For example, rows 52..67 give 119, which is within 6 of 120.
      EXPECT_LE(std::abs(ink.box.top() + ink.box.bottom() - height), 6)
          << ink.box.top() << ".." << ink.box.bottom();
      break;
    case VerticalCase::bottom:
      EXPECT_GT(ink.box.bottom(), height - 8) << ink.box.bottom();
      break;
  }
}

// Only word_wrap 1 puts the text at the top for every vertical alignment. With wrap values 0, 2
// and -1, alignment 1 centres and 2 goes to the bottom. Alignment 7 behaves like 0.
INSTANTIATE_TEST_SUITE_P(Cases, LabelVerticalPlace,
                         ::testing::Values(VerticalCase{1, 0, VerticalCase::top},
                                           VerticalCase{1, 1, VerticalCase::top},
                                           VerticalCase{1, 2, VerticalCase::top},
                                           VerticalCase{0, 0, VerticalCase::top},
                                           VerticalCase{0, 1, VerticalCase::centre},
                                           VerticalCase{0, 2, VerticalCase::bottom},
                                           VerticalCase{0, 7, VerticalCase::top},
                                           VerticalCase{2, 1, VerticalCase::centre},
                                           VerticalCase{-1, 2, VerticalCase::bottom}));

// Twelve glyphs are far wider than 90 pixels, so the narrow label must cut the line rather than
// wrap or shorten it.
TEST(LabelSingleLine, TextWiderThanTheLabelIsCutAtTheRightEdgeWithoutEllipsis) {
  LabelProperties p = plain_label("国国国国国国国国国国国国");
  p.vertical_alignment = 1;
  const QImage narrow = render_label(p, 90, 40);
  const QImage wide = render_label(p, 400, 40);
  // The narrow label shows exactly the left part of the whole line: no wrap, no ellipsis.
  EXPECT_EQ(narrow, wide.copy(0, 0, 90, 40));
  // Ink in the last 6 columns shows that a glyph crossing the edge is drawn in part, not dropped.
  EXPECT_GT(ink_of(narrow, white, QRect(84, 0, 6, 40)).pixels, 0);
}

TEST(LabelSingleLine, CrLfStartsNoNewLine) {
  LabelProperties p = plain_label("国\r\n国");
  const QImage with_line_end = render_label(p, 200, 100);
  // The text is taken from plain_label so both renders use the same stored encoding and differ
  // only by the CR LF.
  p.text = plain_label("国国").text;
  const QImage one_line = render_label(p, 200, 100);
  const Ink a = ink_of(with_line_end, white);
  const Ink b = ink_of(one_line, white);
  ASSERT_GT(a.pixels, 0);
  EXPECT_EQ(a.box.top(), b.box.top());
  EXPECT_EQ(a.box.bottom(), b.box.bottom());
  // The CR LF may widen the line but must not move it up or down. There is exactly one band, so
  // there is no second line.
  EXPECT_GE(a.box.width(), b.box.width());
  EXPECT_EQ(ink_bands(with_line_end, white).size(), 1u);
}

TEST(LabelWordWrap, AnEmptyLineIsOneLineHigh) {
  // The line after an empty line stands where it would after a line of text.
  LabelProperties p = plain_label("国\r\n国\r\n国");
  p.word_wrap = 1;
  const auto three = ink_bands(render_label(p, 200, 150), white);
  p.text = plain_label("国\r\n\r\n国").text;
  const auto gap = ink_bands(render_label(p, 200, 150), white);
  ASSERT_EQ(three.size(), 3u);
  ASSERT_EQ(gap.size(), 2u);
  // The band starts are at least 16 pixels apart, so consecutive lines do not overlap.
  EXPECT_GE(three[1].first - three[0].first, 16);
  // With an empty middle line, the third line starts on the same row as with three lines of text,
  // so the empty line took a full line pitch.
  EXPECT_EQ(gap[0].first, three[0].first);
  EXPECT_EQ(gap[1].first, three[2].first);
}

TEST(LabelWordWrap, BreaksBetweenChineseCharactersAtTheRightEdge) {
  LabelProperties p = plain_label("国国国国国国国国国国国国国国国国国国国国");  // 20 of 16 pixels
  p.word_wrap = 1;
  const QImage image = render_label(p, 100, 200);
  // Six characters fit in 100 pixels: 6, 6, 6, 2.
  EXPECT_EQ(ink_bands(image, white).size(), 4u);
  // The rightmost ink stays left of the 100-pixel edge, so wrapping happens before a glyph would
  // be cut.
  EXPECT_LT(ink_of(image, white).box.right(), 100);
}

TEST(LabelWordWrap, BreaksBetweenWordsWhereTheNextWouldPassTheEdge) {
  LabelProperties p = plain_label("word word word");
  p.word_wrap = 1;
  const QFontMetrics metrics(label_font(p.font));
  const int one = metrics.horizontalAdvance(QStringLiteral("word"));
  const int two = metrics.horizontalAdvance(QStringLiteral("word word"));
  // The width lies midway between one word and two. For example, 30 and 66 give 48: "word" fits
  // but "word word" does not, so each word gets its own line.
  const QImage image = render_label(p, (one + two) / 2, 200);
  EXPECT_EQ(ink_bands(image, white).size(), 3u);
}

TEST(LabelWordWrap, LeadingSpacesIndentTheLine) {
  LabelProperties p = plain_label("   国\r\n国");
  p.word_wrap = 1;
  const QImage image = render_label(p, 200, 100);
  const auto bands = ink_bands(image, white);
  ASSERT_EQ(bands.size(), 2u);
  // The ink is measured only within the first band's rows. The height adds 1 because last is an
  // inclusive row.
  const int indented =
      ink_of(image, white, QRect(0, bands[0].first, 200, 1 + bands[0].last - bands[0].first))
          .box.left();
  const int flush =
      ink_of(image, white, QRect(0, bands[1].first, 200, 1 + bands[1].last - bands[1].first))
          .box.left();
  const QFontMetrics metrics(label_font(p.font));
  const int spaces = metrics.horizontalAdvance(QStringLiteral("   "));
  // Allows one pixel for rounding between the glyph's ink edge and the measured advance of three
  // spaces.
  EXPECT_NEAR(indented - flush, spaces, 1);
}

struct HorizontalCase {
  std::int32_t alignment;
  enum { left, centre, right } expected;
};

class LabelHorizontalPlace : public ::testing::TestWithParam<HorizontalCase> {};

// The label has a one-glyph line and a three-glyph line, so an alignment applied to the whole
// block rather than to each line would fail the check on the shorter line.
TEST_P(LabelHorizontalPlace, EachLineIsAligned) {
  const HorizontalCase c = GetParam();
  LabelProperties p = plain_label("国\r\n国国国");
  p.word_wrap = 1;
  p.horizontal_alignment = c.alignment;
  const int width = 200;
  const QImage image = render_label(p, width, 100);
  const auto bands = ink_bands(image, white);
  ASSERT_EQ(bands.size(), 2u);
  for (const Band& b : bands) {
    // Limiting the ink to the band's rows gives each line's own left and right edges.
    const QRect box = ink_of(image, white, QRect(0, b.first, width, 1 + b.last - b.first)).box;
    switch (c.expected) {
      case HorizontalCase::left:
        EXPECT_LT(box.left(), 4) << box.left();
        break;
      case HorizontalCase::centre:
        // Uses the same midpoint test as the vertical case. For example, a box 92..107 gives 199,
        // within 5 of 200.
        EXPECT_LE(std::abs(box.left() + box.right() - width), 5)
            << box.left() << ".." << box.right();
        break;
      case HorizontalCase::right:
        EXPECT_GT(box.right(), width - 5) << box.right();
        break;
    }
  }
}

// Alignments 3 and -1 fall back to the left.
INSTANTIATE_TEST_SUITE_P(Cases, LabelHorizontalPlace,
                         ::testing::Values(HorizontalCase{0, HorizontalCase::left},
                                           HorizontalCase{1, HorizontalCase::centre},
                                           HorizontalCase{2, HorizontalCase::right},
                                           HorizontalCase{3, HorizontalCase::left},
                                           HorizontalCase{-1, HorizontalCase::left}));

}  // namespace
}  // namespace wufu::testing

namespace wufu::testing {
namespace {

// The line pitch: the face's own line height, capped at 21/16 of the em, whatever the height a
// font description asks for.
TEST(LabelLinePitch, IsAtMostTwentyOneSixteenthsOfTheEm) {
  // These are font heights as the font description stores them, negative. They range from an
  // ordinary 16 down to the extremes -1 and -100000.
  for (int height : {-14, -16, -20, -1, -100000}) {
    SCOPED_TRACE("height " + std::to_string(height));
    LabelProperties p = plain_label("国\r\n\r\n国国国国国国");
    p.font = font_description(missing_face, height);
    p.word_wrap = 1;
    const QFont font = label_font(p.font);
    const int pitch = label_line_pitch(font);
    EXPECT_GE(pitch, 1);
    // The cap is 21/16 of the em, rounded, and at least 1. For example, -16 gives 21, -1 gives
    // lround(1.3125) = 1, and -100000 gives 131250.
    EXPECT_LE(pitch, std::max<long>(1, std::lround(-height * 21.0 / 16.0)));
    const LabelTextLayout laid_out = lay_out_label_text(from_gbk(p.text), font, QSize(100, 100), p);
    ASSERT_TRUE(laid_out.layout);
    EXPECT_EQ(laid_out.line_pitch, pitch);
    EXPECT_GE(laid_out.line_count, 1);
    // A text too tall for the label is laid out only as far as the label shows it; all of a
    // text whose lines end inside the label is laid out.
    if (laid_out.line_boxes.bottom() <= 100) {
      EXPECT_TRUE(laid_out.whole_text);
    }
    // At this height the pitch is far taller than the label, so the lines after the first cannot
    // all be laid out.
    if (height == -100000) {
      EXPECT_FALSE(laid_out.whole_text);
    }
    render_label(p, 100, 100);  // paints without fault
  }
}

}  // namespace
}  // namespace wufu::testing
