#include "controls/label/label_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>

#include "controls/label/label.h"
#include "controls/label/label_text.h"
#include "platform/accessible_part.h"
#include "platform/accessible_text.h"

namespace wufu {

namespace {

constexpr int multi_line = 1;

// The label's text laid out as the label lays it out, from its shown text (the same characters
// at the same offsets: ampersands that show are doubled again for the layout to take out). A
// word-wrapped text is laid out whole, also the lines below the inner area that the label never
// shows, so that a reader reaches all of it.
struct AccessibleLayout {
  LabelTextLayout laid_out;
  QPoint origin;  // the text box's top-left, in the label's pixels, where the text is not turned
  // From the text box's pixels (origin included) to the label's: a turn, for turned text.
  QTransform to_label;

  QRect in_label(const QRect& rect) const { return to_label.mapRect(rect); }
  QPoint in_box(const QPoint& point) const { return to_label.inverted().map(point); }
};

AccessibleLayout accessible_layout(const Label& label) {
  const LabelProperties& p = label.properties();
  const QString shown = shown_text(label.text());
  QString escaped = shown;
  escaped.replace(u'&', QStringLiteral("&&"));
  const QRect content = label.content_area();
  const TurnedText box = label.text_box();
  QSize area = box.size;
  const QFont& font = label.made_font();
  if (p.word_wrap == multi_line) {
    area.setHeight(std::max(
        area.height(), (static_cast<int>(shown.size()) + 2) * std::max(1, label_line_pitch(font))));
  }
  LabelTextLayout laid_out = lay_out_label_text(escaped, font, area, p, label.layoutDirection());
  if (!box.turned) return {std::move(laid_out), content.topLeft(), QTransform()};
  QTransform to_label = box.to_area;
  to_label *= QTransform::fromTranslate(content.left(), content.top());
  return {std::move(laid_out), QPoint(), to_label};
}

class LabelAccessible : public QAccessibleWidget, public StaticTextInterface {
 public:
  explicit LabelAccessible(Label* label)
      : QAccessibleWidget(label, QAccessible::StaticText), label_(label) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString own = label_->accessibleName();
      return own.isEmpty() ? shown() : own;
    }
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = label_->properties().word_wrap == multi_line;
    // Tab reaches it while it is shown and an assistive technology is active (see
    // Control::read_on_tab).
    s.focusable = QAccessible::isActive() && !s.invisible;
    return s;
  }

  using StaticTextInterface::text;

  QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                       int* end) const override {
    if (boundary != QAccessible::LineBoundary) {
      return QAccessibleTextInterface::textAtOffset(offset, boundary, start, end);
    }
    return line_text(line_at(offset), start, end);
  }
  QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                           int* end) const override {
    if (boundary != QAccessible::LineBoundary) {
      return QAccessibleTextInterface::textBeforeOffset(offset, boundary, start, end);
    }
    return line_text(line_at(offset) - 1, start, end);
  }
  QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* start,
                          int* end) const override {
    if (boundary != QAccessible::LineBoundary) {
      return QAccessibleTextInterface::textAfterOffset(offset, boundary, start, end);
    }
    return line_text(line_at(offset) + 1, start, end);
  }

  QRect characterRect(int offset) const override {
    if (offset < 0 || offset >= characterCount()) return {};
    const AccessibleLayout a = accessible_layout(*label_);
    if (!a.laid_out.layout) return {};
    const QTextLine line = a.laid_out.layout->lineForTextPosition(offset);
    if (!line.isValid()) return {};
    const qreal left = line.cursorToX(offset);
    const qreal right = offset + 1 < line.textStart() + line.textLength()
                            ? line.cursorToX(offset + 1)
                            : line.x() + line.naturalTextWidth();
    const int top = line_top(a, line.lineNumber());
    const QRect local(a.origin.x() + qRound(line.x() + std::min(left, right)), top,
                      std::max(1, qRound(std::abs(right - left))), a.laid_out.line_pitch);
    const QRect shown = a.in_label(local);
    return QRect(label_->mapToGlobal(shown.topLeft()), shown.size());
  }

  int offsetAtPoint(const QPoint& point) const override {
    const QPoint in_label = label_->mapFromGlobal(point);
    const AccessibleLayout a = accessible_layout(*label_);
    if (!a.laid_out.layout || !label_->content_area().contains(in_label)) return -1;
    const QPoint local = a.in_box(in_label);
    for (int i = 0; i < a.laid_out.layout->lineCount(); ++i) {
      const QTextLine line = a.laid_out.layout->lineAt(i);
      const int top = line_top(a, i);
      if (local.y() < top || local.y() >= top + a.laid_out.line_pitch) continue;
      const qreal x = local.x() - a.origin.x() - line.x();
      if (x < 0 || x >= line.naturalTextWidth()) return -1;
      return line.xToCursor(x, QTextLine::CursorOnCharacter);
    }
    return -1;
  }

 protected:
  QString whole_text() const override { return shown(); }

 private:
  QString shown() const { return shown_text(label_->text()); }

  // -2, which names no line nor one before or after it, for an offset outside the text.
  int line_at(int offset) const {
    if (offset < 0 || offset > characterCount()) return -2;
    return line_at(offset, label_lines(*label_));
  }
  // The last line that starts at or before `offset`; a line break belongs to the line it ends.
  static int line_at(int offset, const std::vector<LabelLine>& lines) {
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

  // The top of line `index`'s band, in the label's pixels.
  static int line_top(const AccessibleLayout& a, int index) {
    return a.origin.y() + static_cast<int>(a.laid_out.line_boxes.top()) +
           index * a.laid_out.line_pitch;
  }

  Label* label_;
};

}  // namespace

void offer_label_accessibility() {
  install_accessible_factory_once<&make_accessible<Label, LabelAccessible>>();
}

std::vector<LabelLine> label_lines(const Label& label) {
  const AccessibleLayout a = accessible_layout(label);
  std::vector<LabelLine> lines;
  if (!a.laid_out.layout) return {{0, 0, QRect()}};
  const int top = a.origin.y() + static_cast<int>(a.laid_out.line_boxes.top());
  for (int i = 0; i < a.laid_out.layout->lineCount(); ++i) {
    const QTextLine line = a.laid_out.layout->lineAt(i);
    lines.push_back(
        {line.textStart(), line.textStart() + line.textLength(),
         a.in_label(QRect(a.origin.x() + qRound(line.x()), top + i * a.laid_out.line_pitch,
                          qRound(line.naturalTextWidth()), a.laid_out.line_pitch))});
  }
  return lines;
}

}  // namespace wufu
