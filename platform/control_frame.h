// The frame that a label's or a picture box's border style puts around its inner area; both kinds
// store the same border styles and draw the same frames.
#pragma once

#include <QRect>

class QPainter;
class QPalette;
class QWidget;

namespace wufu {

// The frame's thickness in pixels on each side: 1 sunken edge 2, 2 raised dialog frame 3,
// 3 thin sunken edge 1, 4 double frame 5 (the raised frame outside the sunken edge), 5 single
// line 1; 0, 6 (the gradient frame, drawn inside the inner area) and any other value 0.
int control_frame_width(int border_style);

// The inner area of a control of this size: the rectangle less the frame.
QRect control_inner_area(const QRect& rect, int border_style);

// Draws the frame of `border_style` in the band between `rect` and its inner area, in the colours
// of `palette`'s current colour group.
void draw_control_frame(QPainter& painter, const QRect& rect, int border_style,
                        const QPalette& palette);

// Draws the style's focus indicator round the whole of `control` while it has the keyboard focus
// (a text or picture that Tab reached while a screen reader runs); nothing otherwise.
void draw_focus_frame(QPainter& painter, const QWidget& control);

}  // namespace wufu
