// What a label offers screen readers: static text named by its text as shown, and a text
// interface whose lines are those laid out on the screen.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QWidget>

#include "controls/label/label.h"
#include "controls/label/label_accessible.h"
#include "format/gbk.h"
#include "tests/controls/label/label_fixture.h"
#include "tests/support/window_fixture.h"

namespace wufu::testing {
namespace {

// Id of the label's record, used again to find its widget in the loaded window.
constexpr ControlId label_id = 0x16010005;

// A window holding one label with these properties, loaded through the program's registry.
class AccessibleLabel {
 public:
  // Describes a window record plus one label record at (0, 0) of the given size, its properties
  // written by the program's own block writer, and loads it. A state of 0 leaves out state_visible
  // and makes the label hidden.
  AccessibleLabel(const LabelProperties& p, int width, int height,
                  std::uint32_t state = state_visible)
      : window_(one_window({window_record(),
                            make_record(label_id, label_kind_code, "标签1", 0, 0, 0, width, height,
                                        {}, layout::write_block(label_layout(), p), state)})) {}

  // Null when the widget under the id is missing or is not a Label.
  Label* label() const { return dynamic_cast<Label*>(window_.widget(label_id)); }
  QAccessibleInterface* accessible() const {
    return QAccessible::queryAccessibleInterface(window_.widget(label_id));
  }
  QAccessibleTextInterface* text() const {
    QAccessibleInterface* a = accessible();
    // Null when the toolkit gives no accessible interface for the widget, or that interface offers
    // no text.
    return a != nullptr ? a->textInterface() : nullptr;
  }

 private:
  LoadedWindow window_;
};

struct NameCase {
  const char* stored;
  const char* name;
};

class LabelAccessibleName : public ::testing::TestWithParam<NameCase> {};

TEST_P(LabelAccessibleName, IsTheTextAsShown) {
  const NameCase c = GetParam();
  AccessibleLabel a(plain_label(c.stored), 300, 80);
  ASSERT_NE(a.accessible(), nullptr);
  EXPECT_EQ(a.accessible()->role(), QAccessible::StaticText);
  EXPECT_EQ(a.accessible()->text(QAccessible::Name), QString::fromUtf8(c.name));
  ASSERT_NE(a.text(), nullptr);
  // Here text(0, -1) returns the whole text, which must match the name character for character.
  EXPECT_EQ(a.text()->text(0, -1), QString::fromUtf8(c.name));
  EXPECT_EQ(a.text()->characterCount(), QString::fromUtf8(c.name).size());
}

// A doubled ampersand shows as one, a lone trailing one shows nothing, and an empty text gives an
// empty name.
INSTANTIATE_TEST_SUITE_P(
    Cases, LabelAccessibleName,
    ::testing::Values(NameCase{"先到先得", "先到先得"},
                      // CR LF separates lines; the mnemonic marker is not shown.
                      NameCase{"第一行\r\n\r\n第三行", "第一行\n\n第三行"},
                      NameCase{"&AR福", "AR福"}, NameCase{"福&&寿", "福&寿"}, NameCase{"福&", "福"},
                      NameCase{"", ""}));

TEST(LabelAccessible, ReadsOnlyAndTellsWhetherItWraps) {
  LabelProperties p = plain_label("国");
  AccessibleLabel single(p, 100, 30);
  // Setting word_wrap is what makes the label report multiLine; a single-line label reports false.
  p.word_wrap = 1;
  AccessibleLabel wrapped(p, 100, 30);
  EXPECT_TRUE(single.accessible()->state().readOnly);
  EXPECT_FALSE(single.accessible()->state().multiLine);
  EXPECT_TRUE(wrapped.accessible()->state().multiLine);
}

TEST(LabelAccessible, AHiddenLabelIsInvisibleAndNotFocusable) {
  AccessibleLabel a(plain_label("国"), 100, 30, /*state=*/0);
  ASSERT_NE(a.accessible(), nullptr);
  EXPECT_TRUE(a.accessible()->state().invisible);
  EXPECT_FALSE(a.accessible()->state().focusable);
}

// The lines a reader goes through, by asking for the line at each line's start in turn.
QStringList lines_read(QAccessibleTextInterface* text) {
  QStringList lines;
  int offset = 0;
  while (offset < text->characterCount()) {
    int start = -1, end = -1;
    lines << text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
    // Stops when the returned line does not start exactly at the offset or is empty, so a wrong
    // boundary cannot loop forever.
    if (start != offset || end <= offset) break;
    offset = end;
  }
  return lines;
}

TEST(LabelAccessible, WrappedLinesAreTheLinesOnTheScreen) {
  LabelProperties p = plain_label("国国国国国国国国国国\r\n\r\n福");
  p.word_wrap = 1;
  // Four characters of 16 pixels fit in 70 pixels: the first line wraps twice.
  AccessibleLabel a(p, 70, 200);
  ASSERT_NE(a.text(), nullptr);
  const QStringList lines = lines_read(a.text());
  // Five lines: the ten characters wrap into 4, 4 and 2, the last keeping its line break. Then
  // comes the empty line between the two CR LFs, and finally 福.
  ASSERT_EQ(lines.size(), 5) << lines.join(u'|').toStdString();
  // Joined, the lines give back the whole text, so no character is lost or repeated at a line
  // boundary.
  EXPECT_EQ(lines.join(QString()), a.text()->text(0, -1));
  EXPECT_EQ(lines[0].size(), 4);
  EXPECT_EQ(lines[2], QStringLiteral("国国\n"));
  EXPECT_EQ(lines[3], QStringLiteral("\n"));
  EXPECT_EQ(lines[4], QStringLiteral("福"));

  // The label paints the same lines: ink on each line but the empty one, within its rectangle.
  const std::vector<LabelLine> laid_out = label_lines(*a.label());
  const std::vector<Band> bands = ink_bands(render_label(p, 70, 200), QColor(255, 255, 255));
  ASSERT_EQ(laid_out.size(), 5u);
  ASSERT_EQ(bands.size(), 4u);
  const std::size_t inked[] = {0, 1, 2, 4};
  for (std::size_t i = 0; i < 4; ++i) {
    const QRect line = laid_out[inked[i]].rect;
    // Each band of inked rows must fall within its line's rectangle, top and bottom.
    EXPECT_GE(bands[i].first, line.top()) << i;
    EXPECT_LE(bands[i].last, line.bottom()) << i;
  }

  // Lines before and after, and nothing beyond the ends.
  int start = -1, end = -1;
  // After offset 0 comes the second line. Before the end offset, which lies on the last line,
  // comes the empty line.
  EXPECT_EQ(a.text()->textAfterOffset(0, QAccessible::LineBoundary, &start, &end), lines[1]);
  EXPECT_EQ(a.text()->textBeforeOffset(a.text()->characterCount(), QAccessible::LineBoundary,
                                       &start, &end),
            lines[3]);
  // Offset 1 is on the first line, so there is no line before it.
  EXPECT_TRUE(a.text()->textBeforeOffset(1, QAccessible::LineBoundary, &start, &end).isEmpty());
  // An offset below zero gives empty text and sets start to -1.
  EXPECT_TRUE(a.text()->textAtOffset(-3, QAccessible::LineBoundary, &start, &end).isEmpty());
  EXPECT_EQ(start, -1);
}

TEST(LabelAccessible, ASingleLineLabelIsOneLineWhateverItsWidthAndLineEnds) {
  // Width 40 fits only two 16-pixel characters. Without word_wrap, the whole text, line break
  // included, is still one line.
  AccessibleLabel a(plain_label("国国国国国国\r\n国国国国"), 40, 30);
  const QStringList lines = lines_read(a.text());
  ASSERT_EQ(lines.size(), 1);
  EXPECT_EQ(lines[0], QStringLiteral("国国国国国国\n国国国国"));
}

TEST(LabelAccessible, AWrappedTextTallerThanItsBoxIsReadWhole) {
  LabelProperties p = plain_label("国国国国国国国国国国");
  p.word_wrap = 1;
  AccessibleLabel a(p, 70, 20);  // room for one line of four characters
  const QStringList lines = lines_read(a.text());
  // Three lines of 4, 4 and 2 characters are read even though only one fits the height.
  EXPECT_EQ(lines.size(), 3);
  EXPECT_EQ(lines.join(QString()), a.text()->text(0, -1));
}

TEST(LabelAccessible, WordsComeFromTheToolkitsBoundaries) {
  AccessibleLabel a(plain_label("scan the 福"), 300, 30);
  int start = -1, end = -1;
  // Offset 6 falls inside "the", which spans offsets 5 to 8, the end exclusive.
  EXPECT_EQ(a.text()->textAtOffset(6, QAccessible::WordBoundary, &start, &end), "the");
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 8);
}

TEST(LabelAccessible, CharacterRectsLieOnTheirLinesAndLeadBackToTheirCharacters) {
  LabelProperties p = plain_label("国国国国国国国国");
  p.word_wrap = 1;
  AccessibleLabel a(p, 70, 100);
  Label* label = a.label();
  // Shown before rectangles are asked for, since they are compared in screen coordinates through
  // mapToGlobal.
  label->show();
  QAccessibleTextInterface* text = a.text();
  const QRect first = text->characterRect(0);
  const QRect fifth = text->characterRect(4);  // the first of the second line
  ASSERT_TRUE(first.isValid());
  ASSERT_TRUE(fifth.isValid());
  EXPECT_EQ(first.left(), fifth.left());
  EXPECT_GT(fifth.top(), first.top());
  // Character rectangles are in screen coordinates, inside the label's rectangle mapped to the
  // screen.
  EXPECT_TRUE(QRect(label->mapToGlobal(QPoint(0, 0)), label->size()).contains(first));
  EXPECT_EQ(text->offsetAtPoint(first.center()), 0);
  EXPECT_EQ(text->offsetAtPoint(fifth.center()), 4);
  // The bottom-right pixel of the 70 x 100 label lies below both text lines, so no character is
  // there and -1 comes back.
  EXPECT_EQ(text->offsetAtPoint(label->mapToGlobal(QPoint(69, 99))), -1);
  // Offset 8 is one past the last character and has no rectangle.
  EXPECT_FALSE(text->characterRect(8).isValid());
}

TEST(LabelAccessible, NoSelectionAndNoCaret) {
  AccessibleLabel a(plain_label("国国"), 100, 30);
  QAccessibleTextInterface* text = a.text();
  // The selection request is ignored: the label keeps none and its caret stays at 0.
  text->addSelection(0, 1);
  EXPECT_EQ(text->selectionCount(), 0);
  EXPECT_EQ(text->cursorPosition(), 0);
}

}  // namespace
}  // namespace wufu::testing
