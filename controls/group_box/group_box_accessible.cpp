#include "controls/group_box/group_box_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>

#include <algorithm>

#include "controls/group_box/group_box.h"
#include "platform/accessible_part.h"
#include "platform/accessible_text.h"

namespace wufu {

namespace {

// The caption on the box's top edge: a label of its own, the box's first child, which labels the
// box, so that a reader speaks the caption where it stands and names the box by it. Its text is
// one line, which the text interface offers as the label kind's does.
class CaptionAccessible : public WidgetPartAccessible<GroupBox>, public StaticTextInterface {
 public:
  explicit CaptionAccessible(GroupBox* box) : WidgetPartAccessible(box) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return nullptr;
  }

  using StaticTextInterface::text;

  // Each character where the caption's font puts it, the text standing in the middle of the
  // place the style gives the caption.
  QRect characterRect(int offset) const override {
    const QString all = whole_text();
    if (offset < 0 || offset >= all.size()) return {};
    const QRect place = box()->caption_rect();
    const QFontMetrics metrics(box()->caption_font());
    const int left = place.left() + (place.width() - metrics.horizontalAdvance(all)) / 2 +
                     metrics.horizontalAdvance(all.left(offset));
    const QRect r(left, place.top(), std::max(1, metrics.horizontalAdvance(all.at(offset))),
                  place.height());
    return on_screen(r);
  }
  int offsetAtPoint(const QPoint& point) const override {
    for (int i = 0; i < characterCount(); ++i) {
      if (characterRect(i).contains(point)) return i;
    }
    return -1;
  }

  bool isValid() const override { return box() != nullptr && !box()->caption().isEmpty(); }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return {};
    return shown_text(box()->caption());
  }
  QAccessible::Role role() const override { return QAccessible::StaticText; }
  QAccessible::State valid_state() const override {
    // Seen exactly when its box is.
    QAccessible::State s = QAccessible::queryAccessibleInterface(box())->state();
    s.focusable = s.focused = false;
    s.readOnly = true;
    return s;
  }
  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> found;
    if (isValid() && (match & QAccessible::Labelled)) {
      found.append({QAccessible::queryAccessibleInterface(box()), QAccessible::Labelled});
    }
    return found;
  }

 protected:
  QString whole_text() const override { return text(QAccessible::Name); }
  QRect place() const override { return box()->caption_rect(); }

 private:
  GroupBox* box() const { return widget(); }
};

class GroupBoxAccessible : public QAccessibleWidget {
 public:
  explicit GroupBoxAccessible(GroupBox* box)
      : QAccessibleWidget(box, QAccessible::Grouping), box_(box) {}
  ~GroupBoxAccessible() override {
    if (caption_ != 0) QAccessible::deleteAccessibleInterface(caption_);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString own = box_->accessibleName();
      return own.isEmpty() ? shown_text(box_->caption()) : own;
    }
    return QAccessibleWidget::text(t);
  }

  // The caption first, then the controls the box frames.
  int childCount() const override {
    return QAccessibleWidget::childCount() + (has_caption() ? 1 : 0);
  }
  QAccessibleInterface* child(int index) const override {
    if (!has_caption()) return QAccessibleWidget::child(index);
    if (index == 0) return caption();
    return QAccessibleWidget::child(index - 1);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    if (has_caption() && child == caption()) return 0;
    const int at = QAccessibleWidget::indexOfChild(child);
    return at < 0 ? -1 : at + (has_caption() ? 1 : 0);
  }

  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    if (has_caption() && (match & QAccessible::Label))
      found.append({caption(), QAccessible::Label});
    return found;
  }

 private:
  bool has_caption() const { return !box_->caption().isEmpty(); }
  QAccessibleInterface* caption() const {
    if (caption_ == 0) {
      caption_ = QAccessible::registerAccessibleInterface(new CaptionAccessible(box_));
    }
    return QAccessible::accessibleInterface(caption_);
  }

  GroupBox* box_;
  mutable QAccessible::Id caption_ = 0;  // made when first asked for, kept with the box's
};

}  // namespace

void offer_group_box_accessibility() {
  install_accessible_factory_once<&make_accessible<GroupBox, GroupBoxAccessible>>();
}

}  // namespace wufu
