// The single-row tab strip of a tab control: the toolkit's tab bar, with two differences that
// keyboard and screen-reader users notice.
//
// - The strip always shows the style's focus indicator on the selected tab while it has the
//   keyboard focus. Styles show it only once the focus has moved by keyboard, and here it never
//   does: the window takes Tab for its own focus rule, and the strip is no tab stop, so the focus
//   reaches it only with the window's activation, though the strip then takes the arrow keys.
// - Its scroll buttons never take the focus: they are for the mouse, like the native control's,
//   and mostly hidden and of no size, so they must not be offered as focusable to assistive
//   technology.
#pragma once

#include <QTabBar>

namespace wufu {

class TabStrip : public QTabBar {
  Q_OBJECT

 public:
  explicit TabStrip(QWidget* parent = nullptr);

 protected:
  void initStyleOption(QStyleOptionTab* option, int tab_index) const override;
};

}  // namespace wufu
