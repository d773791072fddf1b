/*
 * Takes the keyboard focus away from the tab bar's scroll buttons and marks a focused tab as
 * reached by keyboard, so that styles draw its focus indicator.
 */
#include "pages/tab_strip.h"

#include <QStyleOptionTab>
#include <QToolButton>

namespace wufu {

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent) {
  for (QToolButton* scroll : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    scroll->setFocusPolicy(Qt::NoFocus);
  }
}

void TabStrip::initStyleOption(QStyleOptionTab* option, int tab_index) const {
  QTabBar::initStyleOption(option, tab_index);
  if (option->state & QStyle::State_HasFocus) option->state |= QStyle::State_KeyboardFocusChange;
}

}  // namespace wufu
