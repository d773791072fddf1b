// The single-row tab strip of a tab control: the toolkit's tab bar, with two differences that
// keyboard and screen-reader users notice, and one for speed.
//
// - The strip always shows the style's focus indicator on the selected tab while it has the
//   keyboard focus. Styles show it only once the focus has moved by keyboard, and here it never
//   does: the window takes Tab for its own focus rule, and the strip is no tab stop, so the focus
//   reaches it only with the window's activation, though the strip then takes the arrow keys.
// - Its scroll buttons never take the focus: they are for the mouse, like the native control's,
//   and mostly hidden and of no size, so they must not be offered as focusable to assistive
//   technology.
// - At a device pixel ratio of 1 it keeps an image of its painting and repaints from it while
//   nothing the painting is made from has changed: its size, tabs, selection, palette, font, style,
//   state and the device pixel ratio, what its parent paints beneath it, and any event it receives
//   (the pointer over a tab, a press, the focus) besides paints.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QTabBar>

#include "platform/kept_image.h"

namespace wufu {

class TabStrip : public QTabBar {
  Q_OBJECT

 public:
  explicit TabStrip(QWidget* parent = nullptr);

  // Drops the kept image: the next paint paints the strip afresh. The tab control calls it when
  // the frame it paints beneath the strip changes.
  void forget_kept_image() { kept_.forget(); }
  // Whether the next paint at this ratio draws the kept image.
  bool paints_kept_image(qreal ratio) const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void initStyleOption(QStyleOptionTab* option, int tab_index) const override;

 private:
  // What the strip's painting is made from besides the basis every control shares; where it lies
  // in the window, for what lies beneath it.
  struct Look {
    QPoint in_window;
    int current = -1;
    QList<QRect> tab_rects;
    QStringList texts;
    QList<QColor> text_colours;
    QList<bool> tabs_enabled;
    QList<bool> buttons_shown;
    bool focused = false;
    bool active = false;
    bool operator==(const Look&) const = default;
  };
  using KeptStrip = KeptImage<Look>;
  KeptStrip::Key kept_key(qreal ratio) const;
  // At a device pixel ratio of 1 only, and only where nothing but its ancestors lie beneath it.
  KeptStrip kept_;
  int selected_ = -1;  // the selected tab, as assistive technology was last told
};

}  // namespace wufu
