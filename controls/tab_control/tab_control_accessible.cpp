/*
 * Gives assistive technology a tab control's children in reading order rather than stacking order,
 * and registers that interface with the toolkit. Each query rebuilds the order from
 * children_in_reading_order, so the count and indices follow the current runs and geometry.
 */
#include "controls/tab_control/tab_control_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <vector>

#include "controls/tab_control/tab_control.h"
#include "platform/accessible_part.h"

namespace wufu {

namespace {

class TabControlAccessible : public QAccessibleWidget {
 public:
  explicit TabControlAccessible(TabControl* tabs) : QAccessibleWidget(tabs), tabs_(tabs) {}

  int childCount() const override {
    return static_cast<int>(tabs_->children_in_reading_order().size());
  }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QWidget*> order = tabs_->children_in_reading_order();
    // An index outside the order gives nullptr rather than reading past its end.
    if (index < 0 || index >= static_cast<int>(order.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(order[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    const std::vector<QWidget*> order = tabs_->children_in_reading_order();
    for (std::size_t i = 0; i < order.size(); ++i) {
      // Matched by the underlying object; a child that is not in the order gives -1.
      if (order[i] == child->object()) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  TabControl* tabs_;
};

}  // namespace

void offer_tab_control_accessibility() {
  install_accessible_factory_once<&make_accessible<TabControl, TabControlAccessible>>();
}

}  // namespace wufu
