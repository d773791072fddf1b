#include "pages/group_box_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "pages/group_box.h"
#include "window/accessible_text.h"

namespace wufu {

namespace {

class GroupBoxAccessible : public QAccessibleWidget {
 public:
  explicit GroupBoxAccessible(GroupBox* box)
      : QAccessibleWidget(box, QAccessible::Grouping), box_(box) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString own = box_->accessibleName();
      return own.isEmpty() ? shown_text(box_->caption()) : own;
    }
    return QAccessibleWidget::text(t);
  }

 private:
  GroupBox* box_;
};

QAccessibleInterface* group_box_accessible(const QString&, QObject* object) {
  if (auto* box = dynamic_cast<GroupBox*>(object)) return new GroupBoxAccessible(box);
  return nullptr;
}

}  // namespace

void offer_group_box_accessibility() {
  static const bool offered = [] {
    QAccessible::installFactory(&group_box_accessible);
    return true;
  }();
  (void)offered;
}

}  // namespace wufu
