/*
 * Maps a stored border style number to a frame thickness and draws that frame with Qt's drawing
 * helpers; it also draws the style's focus indicator. control_inner_area subtracts the thickness
 * that control_frame_width gives, and draw_control_frame paints inside that band, so the widths
 * here must match what each case draws. A style number not listed gives a width of 0 and draws
 * nothing.
 */
#include "platform/control_frame.h"

#include <qdrawutil.h>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace wufu {

namespace {

constexpr int sunken_edge = 1;
constexpr int raised_frame = 2;
constexpr int thin_sunken_edge = 3;
constexpr int double_frame = 4;
constexpr int single_line = 5;

// A raised dialog frame: a two-pixel raised edge with one pixel of face colour inside it.
constexpr int raised_frame_width = 3;
// qDrawWinPanel draws a two-pixel edge, so both the sunken edge and the raised frame's outer edge
// are two pixels wide.
constexpr int sunken_edge_width = 2;

void draw_raised_frame(QPainter& painter, const QRect& rect, const QPalette& palette) {
  qDrawWinPanel(&painter, rect, palette, false);
  // The plain one-pixel face rectangle inside the panel is the third pixel of raised_frame_width.
  // Below five pixels across it is invalid and only the panel is drawn: width 4 leaves 4−4 = 0.
  const QRect face = rect.adjusted(2, 2, -2, -2);
  if (face.isValid()) qDrawPlainRect(&painter, face, palette.color(QPalette::Button), 1);
}

}  // namespace

int control_frame_width(int border_style) {
  switch (border_style) {
    case sunken_edge:
      return sunken_edge_width;
    case raised_frame:
      return raised_frame_width;
    case thin_sunken_edge:
    case single_line:
      return 1;
    case double_frame:
      return raised_frame_width + sunken_edge_width;
    default:
      return 0;
  }
}

QRect control_inner_area(const QRect& rect, int border_style) {
  const int w = control_frame_width(border_style);
  const QRect inner = rect.adjusted(w, w, -w, -w);
  // Too small a rectangle gives an empty one at its centre instead of a negative size: for
  // example, width 8 with style 4 would leave 8−10 = −2.
  return inner.isValid() ? inner : QRect(rect.center(), QSize(0, 0));
}

void draw_control_frame(QPainter& painter, const QRect& rect, int border_style,
                        const QPalette& palette) {
  if (rect.width() <= 0 || rect.height() <= 0) return;
  switch (border_style) {
    case sunken_edge:
      qDrawWinPanel(&painter, rect, palette, true);
      break;
    case raised_frame:
      draw_raised_frame(painter, rect, palette);
      break;
    case thin_sunken_edge:
      qDrawShadePanel(&painter, rect, palette, true, 1);
      break;
    case double_frame: {
      draw_raised_frame(painter, rect, palette);
      // The sunken edge begins where the three raised pixels end, which makes the 3 + 2 = 5 that
      // style 4 reports.
      const QRect inside = rect.adjusted(raised_frame_width, raised_frame_width,
                                         -raised_frame_width, -raised_frame_width);
      if (inside.isValid()) qDrawWinPanel(&painter, inside, palette, true);
      break;
    }
    case single_line:
      qDrawPlainRect(&painter, rect, Qt::black, 1);
      break;
    default:
      break;
  }
}

void draw_focus_frame(QPainter& painter, const QWidget& control) {
  if (!control.hasFocus()) return;
  QStyleOptionFocusRect option;
  option.initFrom(&control);
  // The focus reaches these controls by the keyboard alone; styles show the indicator only then.
  option.state |= QStyle::State_KeyboardFocusChange;
  option.backgroundColor = control.palette().color(QPalette::Window);
  painter.save();
  // Clipping is turned off so that a clip the caller set cannot cut the indicator; save and
  // restore give the caller back its painter state.
  painter.setClipping(false);
  control.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &control);
  painter.restore();
}

}  // namespace wufu
