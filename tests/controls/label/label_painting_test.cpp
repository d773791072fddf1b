// How a label is created and paints itself: background, font, frame, effect, mnemonics, and the
// disabled state.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QGlyphRun>
#include <QPainter>
#include <QPalette>
#include <QRawFont>
#include <QTextLayout>

#include <cstdlib>

#include "controls/label/label.h"
#include "controls/label/label_font.h"
#include "controls/label/label_text.h"
#include "format/gbk.h"
#include "platform/platform_values.h"
#include "tests/controls/label/label_fixture.h"
#include "tests/support/window_fixture.h"

namespace wufu::testing {
namespace {

const QColor white(255, 255, 255);

QString text_of(const LabelProperties& p) {
  return from_gbk(label_text_bytes(p));
}

// For both states, the label is built directly through create_label with a property block from
// plain_label("国"). It must start hidden even though the record carries state_visible, and its
// enabled state must follow only the disabled bit. WA_OpaquePaintEvent without autofill means the
// label fills its whole rectangle itself, so Qt erases nothing before painting.
TEST(LabelCreation, HiddenAtItsPlaceDisabledAsStoredWithTheArrowAndNoErase) {
  LoadedWindow window(one_window({window_record()}));
  ASSERT_TRUE(window.ok()) << window.error();
  for (bool disabled : {false, true}) {
    // The four numbers become the geometry checked below (left 12, top 34, width 56, height 78).
    // The record's own property block stays empty; the text comes from the properties passed to
    // create_label.
    const Record record = make_record(0x16010005, label_kind_code, "标签1", 0, 12, 34, 56, 78, {},
                                      {}, state_visible | (disabled ? state_disabled : 0u));
    const CreateContext context{window.window(), record, *window.window()->controls()};
    // create_label hands back ownership, so the label is deleted at the end of each pass.
    auto* label = dynamic_cast<Label*>(create_label(plain_label("国"), context));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isHidden());
    EXPECT_EQ(label->geometry(), QRect(12, 34, 56, 78));
    EXPECT_EQ(label->parentWidget(), window.window_widget());
    EXPECT_EQ(label->isEnabled(), !disabled);
    EXPECT_TRUE(label->testAttribute(Qt::WA_OpaquePaintEvent));
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_EQ(label->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(label->text(), QStringLiteral("国"));
    delete label;
  }
}

// Three bad blocks: cut to 10 bytes, one byte short, and an otherwise whole block with a higher
// version. Each must fail the load of the whole window. The untouched block at the end shows that
// the failures come from the bytes alone.
TEST(LabelCreation, ARejectedPropertyBlockFailsTheLoad) {
  const Bytes whole = layout::write_block(label_layout(), plain_label("国"));
  Bytes above = whole;
  // Only the first byte changes, so the version is the one reason this block can be rejected.
  above[0] = 3;  // format version 3
  for (const Bytes& block :
       {Bytes(whole.begin(), whole.begin() + 10), Bytes(whole.begin(), whole.end() - 1), above}) {
    LoadedWindow window(
        one_window({window_record(), make_record(0x16010005, label_kind_code, "标签1", 0, 0, 0, 10,
                                                 10, {}, block)}));
    EXPECT_FALSE(window.ok()) << "a block of " << block.size() << " bytes";
  }
  LoadedWindow window(one_window({window_record(), make_record(0x16010005, label_kind_code, "标签1",
                                                               0, 0, 0, 10, 10, {}, whole)}));
  EXPECT_TRUE(window.ok()) << window.error();
}

// With no property block the label shows its default text "标签" on the face colour. It is drawn
// black, in the default GUI font, left-aligned and vertically centred on one line, and must match
// that reference pixel for pixel.
TEST(LabelPainting, ARecordWithoutPropertyBlockShowsTheDefaults) {
  const int width = 120, height = 40;
  const QImage image =
      render_record(make_record(0x16010005, label_kind_code, "标签1", 0, 0, 0, width, height));
  const QColor face = face_colour();
  const QImage expected = reference_image(width, height, face, [&](QPainter& p) {
    p.setFont(default_gui_font());
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, width, height), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
               QStringLiteral("标签"));
  });
  EXPECT_EQ(image, expected);
  // Black on the face colour, at the left, centred from top to bottom.
  EXPECT_EQ(image.pixelColor(width - 1, 0), face);
  const Ink ink = ink_of(image, face);
  ASSERT_GT(ink.pixels, 0);
  EXPECT_LT(ink.box.left(), 3);
  // Top plus bottom of the ink is compared with the height, so the ink's centre lies within 2 px
  // of the middle. For example, ink rows 14..25 in a 40 px label give 39, off by 1.
  EXPECT_LE(std::abs(ink.box.top() + ink.box.bottom() - height), 4);
}

// Empty text leaves a pure fill, so each image is just the resolved background. unset_colour falls
// back to the face colour.
TEST(LabelPainting, TheUnsetBackgroundIsTheFaceColourAndWhiteStaysWhite) {
  LabelProperties p = plain_label("");
  p.background = unset_colour;
  EXPECT_EQ(render_label(p, 20, 10), reference_image(20, 10, face_colour(), [](QPainter&) {}));
  p.background = 0x00FFFFFF;
  EXPECT_EQ(render_label(p, 20, 10), reference_image(20, 10, white, [](QPainter&) {}));
  p.background = 0x00336699;  // 0x00BBGGRR
  // 0x00336699 read as 0x00BBGGRR gives red 0x99, green 0x66 and blue 0x33.
  EXPECT_EQ(render_label(p, 20, 10),
            reference_image(20, 10, QColor(0x99, 0x66, 0x33), [](QPainter&) {}));
}

// Every disabled palette role is set to magenta, so any disabled-state colour in the paint path
// would show up as a difference. The frame, the effect and the mnemonic are all switched on, so
// each of them is covered.
TEST(LabelPainting, ADisabledLabelPaintsExactlyLikeAnEnabledOne) {
  const QPalette saved = QApplication::palette();
  QPalette odd = saved;
  for (auto role : {QPalette::Button, QPalette::Window, QPalette::WindowText, QPalette::Text,
                    QPalette::ButtonText, QPalette::Light, QPalette::Midlight, QPalette::Dark,
                    QPalette::Mid, QPalette::Shadow}) {
    odd.setColor(QPalette::Disabled, role, QColor(255, 0, 255));
  }
  QApplication::setPalette(odd);
  LabelProperties p = plain_label("国x&y");
  p.background = unset_colour;
  p.border_style = 4;
  p.effect = 1;
  const QImage enabled = render_label(p, 80, 40);
  const QImage disabled = render_label(p, 80, 40, state_visible | state_disabled);
  // The palette is restored before the assertions, so a failing ASSERT cannot leave the magenta
  // palette for later tests.
  QApplication::setPalette(saved);
  ASSERT_FALSE(enabled.isNull());
  EXPECT_EQ(disabled, enabled);
  // A pixel inside the style-4 frame (5 px wide) near its foot. The unset background must take the
  // active Button colour even while the label is disabled.
  EXPECT_EQ(disabled.pixelColor(40, 38 - 5), saved.color(QPalette::Active, QPalette::Button));
}

// "&x" must look like "x" from the top down to the glyph's last row. Beneath it there must be a
// line at least three quarters of the glyph's width and at most 3 px tall. For example, an 8 px
// glyph needs a line of 6 px or more.
TEST(LabelPainting, AMnemonicIsNotDrawnAndUnderlinesTheNextCharacter) {
  LabelProperties p = plain_label("x");
  const QImage plain = render_label(p, 60, 30);
  p.text = "&x";
  const QImage marked = render_label(p, 60, 30);
  const QRect glyph = ink_of(plain, white).box;
  ASSERT_FALSE(glyph.isNull());
  // No ampersand: everything down to the glyph's foot is as without the mark.
  EXPECT_EQ(marked.copy(0, 0, 60, glyph.bottom() + 1), plain.copy(0, 0, 60, glyph.bottom() + 1));
  // Below it a line runs under the character.
  const Ink line = ink_of(marked, white, QRect(0, glyph.bottom() + 1, 60, 30));
  ASSERT_GT(line.pixels, 0);
  EXPECT_GE(line.box.width(), glyph.width() * 3 / 4);
  EXPECT_LE(line.box.height(), 3);
}

// "&&" shows as one literal ampersand with no underline. Only the line position is taken from the
// label's own layout. The reference then lays out "x&y" by itself, so its glyphs are exactly the
// shown string.
TEST(LabelPainting, TwoAmpersandsDrawOne) {
  const LabelProperties p = plain_label("x&&y");
  const QFont font = label_font(p.font);
  // "x&y" without a mark, on the line where the label puts its one line.
  const LabelTextLayout place = lay_out_label_text(QStringLiteral("xy"), font, QSize(80, 30), p);
  ASSERT_TRUE(place.layout);
  QTextLayout shown(QStringLiteral("x&y"), font);
  shown.beginLayout();
  shown.createLine().setPosition(place.layout->lineAt(0).position());
  shown.endLayout();
  EXPECT_EQ(render_label(p, 80, 30), reference_image(80, 30, white, [&](QPainter& painter) {
              painter.setPen(Qt::black);
              shown.draw(&painter, QPointF(0, 0));
            }));
}

// A substitute face must carry the Chinese glyphs at the stored pixel height.
class LabelMissingFace : public ::testing::TestWithParam<int> {};

// The parameter is a stored height, so -20 means 20 pixels. With a face that is not found, the
// substitute font must keep that pixel size. It must also produce no glyph index 0, which is the
// empty notdef box in a font.
TEST_P(LabelMissingFace, KeepsTheStoredPixelHeightAndDrawsRealGlyphs) {
  const int height = GetParam();
  const int pixels = -height;
  LabelProperties p = plain_label("国AR");
  p.font = font_description(missing_face, height);
  const QString text = text_of(p);
  const QFont font = label_font(p.font);
  EXPECT_EQ(QFontInfo(font).pixelSize(), pixels);

  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  int glyphs = 0;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    EXPECT_EQ(run.rawFont().pixelSize(), pixels);
    EXPECT_TRUE(run.rawFont().supportsCharacter(U'国')) << run.rawFont().familyName().toStdString();
    for (quint32 index : run.glyphIndexes()) {
      EXPECT_NE(index, 0u) << "an empty box in " << run.rawFont().familyName().toStdString();
      ++glyphs;
    }
  }
  // One glyph each for 国, A and R.
  EXPECT_EQ(glyphs, 3);

  // Distinct characters leave distinct ink of about the character height.
  p.text = to_gbk(QStringLiteral("国")).value();
  // The image is four character heights wide and two high, so a single character fits.
  const QImage guo = render_label(p, 4 * pixels, 2 * pixels);
  p.text = to_gbk(QStringLiteral("图")).value();
  const QImage tu = render_label(p, 4 * pixels, 2 * pixels);
  EXPECT_NE(guo, tu);
  const Ink ink = ink_of(guo, white);
  // For 20 px the ink height must lie between 14 and 21 rows.
  EXPECT_GE(ink.box.height(), pixels * 7 / 10);
  EXPECT_LE(ink.box.height(), pixels + 1);
}

INSTANTIATE_TEST_SUITE_P(StoredHeights, LabelMissingFace, ::testing::Values(-20, -16, -14, -40));

// A border style and the width in pixels its frame is expected to take on each side.
struct FrameCase {
  std::int32_t border_style;
  int width;
};

class LabelFrame : public ::testing::TestWithParam<FrameCase> {};

// The background 0x00800000 read as BBGGRR is blue 0x80, which is the navy used below.
TEST_P(LabelFrame, LiesOutsideTheInnerArea) {
  const FrameCase c = GetParam();
  const int w = c.width;
  const int width = 60, height = 40;
  const QColor navy(0, 0, 0x80);
  LabelProperties p = plain_label("国");
  p.background = 0x00800000;
  // The framed image is rendered first; the style is then reset to 0 for the frameless comparison.
  const QImage framed = [&] {
    p.border_style = c.border_style;
    return render_label(p, width, height);
  }();
  // Inside the frame the label paints as a frameless label of the inner size.
  p.border_style = 0;
  EXPECT_EQ(framed.copy(w, w, width - 2 * w, height - 2 * w),
            render_label(p, width - 2 * w, height - 2 * w));
  // For a frame of width w, the pixel just outside the inner area, the opposite corner and the top
  // middle all belong to the frame, not the fill. For widths of 0, the bottom corners must still
  // show the background.
  if (w > 0) {
    EXPECT_NE(framed.pixelColor(w - 1, w - 1), navy);
    EXPECT_NE(framed.pixelColor(width - w, height - w), navy);
    EXPECT_NE(framed.pixelColor(width / 2, 0), navy);
  } else {
    EXPECT_EQ(framed.pixelColor(0, height - 1), navy);
    EXPECT_EQ(framed.pixelColor(width - 1, height - 1), navy);
  }
}

// Style 6, the gradient frame, lies inside the inner area (label_look_test.cpp).
INSTANTIATE_TEST_SUITE_P(Styles, LabelFrame,
                         ::testing::Values(FrameCase{0, 0}, FrameCase{1, 2}, FrameCase{2, 3},
                                           FrameCase{3, 1}, FrameCase{4, 5}, FrameCase{5, 1},
                                           FrameCase{7, 0}, FrameCase{-1, 0}));

// Style 5 is a one-pixel black line on every edge. The pixel at (1,1) keeps the white fill, which
// shows the line is one pixel thick there.
TEST(LabelFrame, TheSingleLineIsBlack) {
  LabelProperties p = plain_label("");
  p.border_style = 5;
  const QImage image = render_label(p, 30, 20);
  for (QPoint at : {QPoint(0, 0), QPoint(15, 0), QPoint(29, 19), QPoint(0, 10)}) {
    EXPECT_EQ(image.pixelColor(at), QColor(0, 0, 0)) << at.x() << "," << at.y();
  }
  EXPECT_EQ(image.pixelColor(1, 1), white);
}

// An effect code, the colour and offset of the copy drawn under the text, and the offset of the
// text itself.
struct EffectCase {
  std::int32_t effect;
  QColor first_colour;  // invalid: only the text itself is drawn
  QPoint first_offset;
  QPoint text_offset;
};

class LabelEffect : public ::testing::TestWithParam<EffectCase> {};

// Background 0x00808080 is grey, and text colour 0x000000FF is red in BBGGRR order. The expected
// image draws the copy first and the red text over it, both from the label's own layout.
TEST_P(LabelEffect, DrawsItsCopiesThenTheText) {
  const EffectCase c = GetParam();
  const int width = 80, height = 40;
  const QColor grey(0x80, 0x80, 0x80);
  const QColor red(0xFF, 0, 0);
  LabelProperties p = plain_label("国x");
  p.background = 0x00808080;
  p.text_colour = 0x000000FF;
  p.effect = c.effect;
  // The plain text as the label lays it out, drawn once per copy.
  const LabelTextLayout plain =
      lay_out_label_text(text_of(p), label_font(p.font), QSize(width, height), p);
  ASSERT_TRUE(plain.layout);
  const QImage expected = reference_image(width, height, grey, [&](QPainter& painter) {
    if (c.first_colour.isValid()) {
      painter.setPen(c.first_colour);
      plain.layout->draw(&painter, QPointF(c.first_offset));
    }
    painter.setPen(red);
    plain.layout->draw(&painter, QPointF(c.text_offset));
  });
  EXPECT_EQ(render_label(p, width, height), expected);
}

// Effect 1 puts a white copy at (1,1) under the text. Effect 2 puts a white copy in place and
// moves the text by (1,1). Effect 3 puts a black copy at (2,2). Codes 4 and -3 draw only the text.
INSTANTIATE_TEST_SUITE_P(Effects, LabelEffect,
                         ::testing::Values(EffectCase{0, QColor(), {}, {}},
                                           EffectCase{1, QColor(255, 255, 255), {1, 1}, {0, 0}},
                                           EffectCase{2, QColor(255, 255, 255), {0, 0}, {1, 1}},
                                           EffectCase{3, QColor(0, 0, 0), {2, 2}, {0, 0}},
                                           EffectCase{4, QColor(), {}, {}},
                                           EffectCase{-3, QColor(), {}, {}}));

}  // namespace
}  // namespace wufu::testing
