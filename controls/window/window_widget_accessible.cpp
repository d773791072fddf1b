/*
 * Hands the toolkit's accessibility layer a Window-role interface for each WindowWidget, through a
 * factory installed once per process.
 */
#include "controls/window/window_widget_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "controls/window/window_widget.h"
#include "platform/accessible_part.h"

namespace wufu {

namespace {

QAccessibleInterface* window_widget_accessible(const QString&, QObject* object) {
  if (auto* window = qobject_cast<WindowWidget*>(object)) {
    return new QAccessibleWidget(window, QAccessible::Window);
  }
  // Returning nullptr leaves any other object to the toolkit's other factories and its defaults.
  return nullptr;
}

}  // namespace

void offer_window_widget_accessibility() {
  install_accessible_factory_once<&window_widget_accessible>();
}

}  // namespace wufu
