/*
 * Exposes each label to assistive technology as read-only static text with a text interface. The
 * lines come from label_lines, which lays out the shown text with the label's font inside its
 * inner area and applies its alignment. Line-boundary queries, character rectangles and hit tests
 * all rebuild those lines on each call. Other boundaries go to the toolkit's default handling,
 * which works from text() and characterCount(). A factory creates the interface for Label objects,
 * and it is installed only once, when the first label is created.
 */
#include "texts/label_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QTextLayout>

#include <algorithm>

#include "texts/label.h"
#include "texts/label_font.h"
#include "window/accessible_text.h"

namespace wufu {

namespace {

// A word_wrap of 1 makes the label wrap over several lines; any other value keeps the text on one
// line.
constexpr int multi_line = 1;

// The shown text with its line breaks as the layout takes them: a new line where wrapped, a
// space where the label keeps its text on one line. Offsets stay those of the shown text.
QString layout_text(const QString& shown, bool wrapped) {
  // Each replacement swaps one character for one, so offsets into this text match offsets into the
  // shown text. For example, "a\nb" becomes "a", LineSeparator, "b" when wrapped, and "a b" when
  // not.
  QString text = shown;
  text.replace(u'\n', wrapped ? QChar(QChar::LineSeparator) : QChar(u' '));
  text.replace(u'\r', u' ');
  return text;
}

class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit LabelAccessible(Label* label)
      : QAccessibleWidget(label, QAccessible::StaticText), label_(label) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Returning this for the text interface is what routes text queries to the overrides below.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      // A name set on the widget takes precedence; otherwise the shown text serves as the name.
      const QString own = label_->accessibleName();
      return own.isEmpty() ? shown() : own;
    }
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = label_->properties().word_wrap == multi_line;
    return s;
  }

  // No selection and no caret in a static text.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  void scrollToSubstring(int, int) override {}

  // Both bounds are clamped to the text, and a negative end means the end of the text. For "abc",
  // text(1, -1) gives "bc", and text(2, 1) gives "" because end is raised to start.
  QString text(int start, int end) const override {
    const QString all = shown();
    start = std::clamp(start, 0, static_cast<int>(all.size()));
    end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, int(all.size()));
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(shown().size()); }

  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                       int* end) const override {
    if (boundary != QAccessible::LineBoundary) {
      return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
    }
    // Only line boundaries are handled here, through the laid-out lines.
    return line_text(line_at(offset), start, end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                           int* end) const override {
    if (boundary != QAccessible::LineBoundary) {
      return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start, end);
    }
    // For an offset outside the text, line_at gives -2, so the line before it (-3) is also out of
    // range and line_text reports -1, -1.
    return line_text(line_at(offset) - 1, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                          int* end) const override {
    if (boundary != QAccessible::LineBoundary) {
      return QAccessibleTextInterface::textAfterOffset(offset, boundary, start, end);
    }
    return line_text(line_at(offset) + 1, start, end);
  }

  // The x position is the advance of the line's characters before the offset, measured with the
  // label's font. The width is at least 1 so that a zero-width character still gets a box. The
  // result is mapped to screen coordinates.
  QRect characterRect(int offset) const override {
    const QString all = shown();
    if (offset < 0 || offset >= all.size()) return {};
    const std::vector<LabelLine> lines = label_lines(*label_);
    const auto at = static_cast<std::size_t>(line_at(offset, lines));
    if (at >= lines.size()) return {};
    // The line's own layout measures the characters before and up to this one.
    const QFontMetrics metrics(label_font(label_->properties().font, label_->text()));
    const LabelLine& line = lines[at];
    const QString before = all.mid(line.start, offset - line.start);
    const int left = metrics.horizontalAdvance(before);
    const int width = std::max(1, metrics.horizontalAdvance(all.at(offset)));
    const QRect local(line.rect.left() + left, line.rect.top(), width, line.rect.height());
    return QRect(label_->mapToGlobal(local.topLeft()), local.size());
  }

  int offsetAtPoint(const QPoint& point) const override {
    const QPoint local = label_->mapFromGlobal(point);
    const QString all = shown();
    const QFontMetrics metrics(label_font(label_->properties().font, label_->text()));
    for (const LabelLine& line : label_lines(*label_)) {
      // Rows that miss the point are skipped. Within a row, the first character whose advance span
      // contains x wins; if no character matches, the result is -1.
      if (local.y() < line.rect.top() || local.y() > line.rect.bottom()) continue;
      int x = line.rect.left();
      for (int i = line.start; i < line.end; ++i) {
        const int advance = metrics.horizontalAdvance(all.at(i));
        if (local.x() >= x && local.x() < x + advance) return i;
        x += advance;
      }
    }
    return -1;
  }

  QString attributes(int offset, int* start, int* end) const override {
    // One run of one font and colour over the whole text.
    const int count = characterCount();
    // An offset equal to the count, the end of the text, is still valid. The whole text is
    // reported as a single run.
    if (offset < 0 || offset > count) {
      *start = *end = -1;
      return {};
    }
    *start = 0;
    *end = count;
    return {};
  }

 private:
  QString shown() const { return shown_text(label_->text()); }

  // -2, which names no line nor one before or after it, for an offset outside the text.
  int line_at(int offset) const {
    // The end-of-text offset is accepted and falls in the last line.
    if (offset < 0 || offset > characterCount()) return -2;
    return line_at(offset, label_lines(*label_));
  }
  // The last line that starts at or before `offset`; a line break belongs to the line it ends.
  static int line_at(int offset, const std::vector<LabelLine>& lines) {
    // Lines come in increasing start order, so the last match is the line that holds the offset.
    // With lines starting at 0 and 5, offset 4 gives 0 and offset 5 gives 1.
    int at = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (lines[i].start <= offset) at = static_cast<int>(i);
    }
    return at;
  }

  // Line `index` with the break that ends it, as the toolkit's own text interfaces give a line.
  QString line_text(int index, int* start, int* end) const {
    const std::vector<LabelLine> lines = label_lines(*label_);
    if (index < 0 || index >= static_cast<int>(lines.size())) {
      *start = *end = -1;
      return {};
    }
    const auto i = static_cast<std::size_t>(index);
    *start = lines[i].start;
    *end = i + 1 < lines.size() ? lines[i + 1].start : characterCount();
    return text(*start, *end);
  }

  Label* label_;
};

QAccessibleInterface* label_accessible(const QString&, QObject* object) {
  // Any other object yields nullptr, so this factory declines it.
  if (auto* label = dynamic_cast<Label*>(object)) return new LabelAccessible(label);
  return nullptr;
}

}  // namespace

void offer_label_accessibility() {
  // A function-local static is initialised only once, so the factory is installed once however
  // many labels are created.
  static const bool offered = [] {
    QAccessible::installFactory(&label_accessible);
    return true;
  }();
  (void)offered;
}

std::vector<LabelLine> label_lines(const Label& label) {
  const LabelProperties& p = label.properties();
  const bool wrapped = p.word_wrap == multi_line;
  const QString text = layout_text(shown_text(label.text()), wrapped);
  const QRect inner = label.inner_area();
  QTextLayout layout(text, label_font(p.font, label.text()));
  QTextOption option;
  // ManualWrap breaks only at line separators. An unwrapped text has none, because its breaks were
  // turned into spaces.
  option.setWrapMode(wrapped ? QTextOption::WordWrap : QTextOption::ManualWrap);
  layout.setTextOption(option);

  std::vector<LabelLine> lines;
  qreal y = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    if (wrapped) {
      line.setLineWidth(inner.width());
    } else {
      // Giving the line as many columns as the text has characters puts the whole text on that one
      // line, whatever the inner width.
      line.setNumColumns(static_cast<int>(text.size()));  // one line, however wide
    }
    line.setPosition(QPointF(0, y));
    y += line.height();
    const int width = static_cast<int>(line.naturalTextWidth() + 0.5);
    int left = inner.left();
    // Alignment 1 centres the line, 2 puts its right edge on the inner area's right edge, and
    // anything else keeps it at the left. For example, with an inner width of 200 and a line of
    // 80, centring adds 60. A line wider than the area starts left of the inner edge.
    if (p.horizontal_alignment == 1) left += (inner.width() - width) / 2;
    if (p.horizontal_alignment == 2) left += inner.width() - width;
    lines.push_back({line.textStart(), line.textStart() + line.textLength(),
                     QRect(left, inner.top() + static_cast<int>(line.y()), width,
                           static_cast<int>(line.height() + 0.5))});
  }
  layout.endLayout();

  // A single line lies at the top, in the middle or at the bottom of the inner area.
  if (!wrapped && !lines.empty()) {
    const int height = lines.front().rect.height();
    int top = inner.top();
    if (p.vertical_alignment == 1) top += (inner.height() - height) / 2;
    if (p.vertical_alignment == 2) top += inner.height() - height;
    lines.front().rect.moveTop(top);
  }
  return lines;
}

}  // namespace wufu
