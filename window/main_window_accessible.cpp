#include "window/main_window_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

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
  static const bool offered = [] {
    QAccessible::installFactory(&main_window_accessible);
    return true;
  }();
  (void)offered;
}

}  // namespace wufu
