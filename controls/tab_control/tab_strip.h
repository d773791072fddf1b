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
//   state and the device pixel ratio, and any event it receives (the pointer over a tab, a press,
//   the focus) besides paints.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QStringList>
#include <QTabBar>

#include <functional>

class QStyle;

namespace wufu {

class TabStrip : public QTabBar {
  Q_OBJECT

 public:
  explicit TabStrip(QWidget* parent = nullptr);

  // Makes the kept image anew, at a device pixel ratio of 1, where it no longer shows the strip
  // as it is and the strip looked the same at the paint before: the window's own painting under the
  // strip, then `beneath` (what the strip's parent paints there, given a painter at the strip's
  // origin; `beneath_key` changes whenever that does), then the strip's tabs, so that the image is
  // opaque and a paint copies it as it is. Called outside the strip's own paint (the tab control
  // does, as it paints the area under the strip, before the strip paints); without it the strip
  // paints itself afresh.
  void keep_painting(qreal ratio, qint64 beneath_key,
                     const std::function<void(QPainter&)>& beneath);
  // Drops the kept image: the next paint paints the strip afresh.
  void forget_kept_image() {
    kept_ = QPixmap();
    seen_look_ = Look();
  }
  // Whether the next paint at this ratio draws the kept image.
  bool paints_kept_image(qreal ratio) const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void initStyleOption(QStyleOptionTab* option, int tab_index) const override;

 private:
  // What the kept image was painted from.
  struct Look {
    QSize size;
    QPoint in_window;
    qint64 beneath = 0;
    qreal ratio = 1;
    int current = -1;
    QList<QRect> tab_rects;
    QStringList texts;
    QList<QColor> text_colours;
    QList<bool> tabs_enabled;
    QList<bool> buttons_shown;
    qint64 palette = 0;
    QFont font;
    const QStyle* style = nullptr;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool enabled = true;
    bool focused = false;
    bool active = false;
    bool operator==(const Look&) const = default;
  };
  Look look(qreal ratio, qint64 beneath) const;

  QPixmap kept_;
  Look kept_look_;
  // The look of the last paint that kept no image: an image is kept from the second paint of the
  // same look on, so that the first paint and each page switch make none.
  Look seen_look_;
  bool keeping_ = false;  // painting into the kept image
  int selected_ = -1;     // the selected tab, as assistive technology was last told
};

}  // namespace wufu
