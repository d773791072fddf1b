#include "platform/page_visibility.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>

#include "platform/atspi_visible.h"

namespace wufu {

namespace {

// Every accessible part inside `node`, depth first, where visit() says to go on inside it; with
// a limit against a tree that loops.
template <typename Visit>
void for_each_inside(QAccessibleInterface* node, const Visit& visit, int depth = 0) {
  if (node == nullptr || depth > 32) return;
  const int count = node->childCount();
  for (int i = 0; i < count; ++i) {
    QAccessibleInterface* child = node->child(i);
    if (child == nullptr || !child->isValid()) continue;
    if (visit(child)) for_each_inside(child, visit, depth + 1);
  }
}

void announce_state(QAccessibleInterface* node, bool shown) {
  QAccessible::State changed;
  changed.invisible = true;
  QAccessibleStateChangeEvent event(node, changed);
  QAccessible::updateAccessibility(&event);
  send_visible_state(node, shown);
}

}  // namespace

void announce_page_visibility(QWidget& widget, bool shown) {
  if (!QAccessible::isActive()) return;
  QAccessibleInterface* self = QAccessible::queryAccessibleInterface(&widget);
  if (self == nullptr) return;
  // The toolkit has announced the widget's own showing state as it showed or hid it.
  announce_state(self, shown);
  for_each_inside(self, [&](QAccessibleInterface* inside) {
    if (const auto* w = qobject_cast<const QWidget*>(inside->object());
        w != nullptr && w->isHidden()) {
      return false;  // hidden for itself, with all inside it, before and after
    }
    QAccessibleEvent showing(inside, shown ? QAccessible::ObjectShow : QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&showing);
    announce_state(inside, shown);
    return true;
  });
}

}  // namespace wufu
