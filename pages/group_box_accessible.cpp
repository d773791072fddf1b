/*
 * Gives each group box an accessibility interface of the Grouping role, named by the widget's own
 * accessible name or else by its shown caption. While the box has a caption, a separate
 * static-text interface stands for it; the box's interface lists that caption at child index 0 and
 * moves each widget child up by one. The two point at each other through Label and Labelled
 * relations. The caption interface is registered with the toolkit on first request and deleted
 * with the box's interface. create_group_box installs the factory, once per process.
 */
#include "pages/group_box_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPointer>

#include <algorithm>

#include "pages/group_box.h"
#include "window/accessible_text.h"

namespace wufu {

namespace {

// The caption on the box's top edge: a label of its own, the box's first child, which labels the
// box, so that a reader speaks the caption where it stands and names the box by it. Its text is
// one line, which the text interface offers as the label kind's does.
class CaptionAccessible : public QAccessibleInterface, public QAccessibleTextInterface {
 public:
  explicit CaptionAccessible(GroupBox* box) : box_(box) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    // Only the text interface is offered; any other interface type gives nullptr.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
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

  // Clamps the range into the caption, and a negative end means up to the end: for a caption
  // "abc", text(1, -1) gives "bc" and text(2, 9) gives "c".
  QString text(int start, int end) const override {
    const QString all = text(QAccessible::Name);
    start = std::clamp(start, 0, static_cast<int>(all.size()));
    end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, int(all.size()));
    return all.mid(start, end - start);
  }
  int characterCount() const override { return static_cast<int>(text(QAccessible::Name).size()); }

  // Each character where the caption's font puts it, the text standing in the middle of the
  // place the style gives the caption.
  QRect characterRect(int offset) const override {
    const QString all = text(QAccessible::Name);
    if (offset < 0 || offset >= all.size()) return {};
    const QRect place = box_->caption_rect();
    const QFontMetrics metrics(box_->caption_font());
    // For a 60-pixel place and a 40-pixel caption, the first character starts 10 pixels in, and
    // each later one starts after the advance of the characters before it.
    const int left = place.left() + (place.width() - metrics.horizontalAdvance(all)) / 2 +
                     metrics.horizontalAdvance(all.left(offset));
    // A character of no advance still gets a rectangle one pixel wide, so a point can land on it.
    const QRect r(left, place.top(), std::max(1, metrics.horizontalAdvance(all.at(offset))),
                  place.height());
    // Mapped to screen coordinates, the same as rect().
    return QRect(box_->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    // A linear search, in which each characterRect call reads the caption and its metrics again;
    // -1 when no character contains the point.
    for (int i = 0; i < characterCount(); ++i) {
      if (characterRect(i).contains(point)) return i;
    }
    return -1;
  }
  // One run without attributes covers the whole caption. An offset equal to the count is accepted,
  // while a negative one or one past the count sets both ends to -1.
  QString attributes(int offset, int* start, int* end) const override {
    const int count = characterCount();
    if (offset < 0 || offset > count) {
      *start = *end = -1;
      return {};
    }
    *start = 0;
    *end = count;
    return {};
  }

  // box_ is a QPointer, so it reads null once the box is destroyed, and from then on the interface
  // is invalid.
  bool isValid() const override { return box_ != nullptr && !box_->caption().isEmpty(); }
  // No QObject of its own, because the caption is drawn by the box and is not a widget.
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return box_ != nullptr ? box_->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(box_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return {};
    return shown_text(box_->caption());
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = box_->caption_rect();
    return QRect(box_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    // Seen exactly when its box is.
    s = QAccessible::queryAccessibleInterface(box_.data())->state();
    s.focusable = s.focused = false;
    s.readOnly = true;
    return s;
  }
  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> found;
    // Points back at the box, matching the Label relation that the box's interface reports toward
    // this caption.
    if (isValid() && (match & QAccessible::Labelled)) {
      found.append({QAccessible::queryAccessibleInterface(box_.data()), QAccessible::Labelled});
    }
    return found;
  }

 private:
  QPointer<GroupBox> box_;
};

class GroupBoxAccessible : public QAccessibleWidget {
 public:
  explicit GroupBoxAccessible(GroupBox* box)
      : QAccessibleWidget(box, QAccessible::Grouping), box_(box) {}
  ~GroupBoxAccessible() override {
    // caption_ is 0 when the caption was never asked for, so nothing was registered.
    if (caption_ != 0) QAccessible::deleteAccessibleInterface(caption_);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      // An accessible name set on the widget wins over the caption.
      const QString own = box_->accessibleName();
      return own.isEmpty() ? shown_text(box_->caption()) : own;
    }
    return QAccessibleWidget::text(t);
  }

  // The caption first, then the controls the box frames.
  int childCount() const override {
    // The count grows by one only while the caption is non-empty; clearing the caption later
    // removes it from the numbering.
    return QAccessibleWidget::childCount() + (has_caption() ? 1 : 0);
  }
  QAccessibleInterface* child(int index) const override {
    if (!has_caption()) return QAccessibleWidget::child(index);
    if (index == 0) return caption();
    // With a caption, widget child i of the box is reported at index i + 1.
    return QAccessibleWidget::child(index - 1);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    if (has_caption() && child == caption()) return 0;
    const int at = QAccessibleWidget::indexOfChild(child);
    // Shifted by the same one, so that child() and indexOfChild() stay in step.
    return at < 0 ? -1 : at + (has_caption() ? 1 : 0);
  }

  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    // Added to whatever relations the widget already reports.
    if (has_caption() && (match & QAccessible::Label))
      found.append({caption(), QAccessible::Label});
    return found;
  }

 private:
  bool has_caption() const { return !box_->caption().isEmpty(); }
  QAccessibleInterface* caption() const {
    // Registered on the first request; every later call looks up the same Id, so child(0) gives
    // the same interface each time.
    if (caption_ == 0) {
      caption_ = QAccessible::registerAccessibleInterface(new CaptionAccessible(box_));
    }
    return QAccessible::accessibleInterface(caption_);
  }

  GroupBox* box_;
  mutable QAccessible::Id caption_ = 0;  // made when first asked for, kept with the box's
};

QAccessibleInterface* group_box_accessible(const QString&, QObject* object) {
  // Any other object gets nullptr, leaving it to the toolkit's other factories.
  if (auto* box = dynamic_cast<GroupBox*>(object)) return new GroupBoxAccessible(box);
  return nullptr;
}

}  // namespace

void offer_group_box_accessibility() {
  // The function-local static makes the installation run at most once, however many boxes are
  // created.
  static const bool offered = [] {
    QAccessible::installFactory(&group_box_accessible);
    return true;
  }();
  (void)offered;
}

}  // namespace wufu
