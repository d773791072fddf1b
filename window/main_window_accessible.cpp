/*
 * Gives the program's main window a plain widget accessibility interface with the window role; the
 * factory returns null for any other object, and offer_main_window_accessibility installs it.
 */
#include "window/main_window_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "window/accessible_part.h"
#include "window/main_window.h"

namespace wufu {

namespace {

QAccessibleInterface* main_window_accessible(const QString&, QObject* object) {
  if (auto* window = qobject_cast<MainWindow*>(object)) {
    return new QAccessibleWidget(window, QAccessible::Window);
  }
  return nullptr;
}

}  // namespace

void offer_main_window_accessibility() {
  install_accessible_factory_once<&main_window_accessible>();
}

}  // namespace wufu
