// How a label lays its text out in its inner area and draws it with its effect.
#pragma once

#include <QRectF>
#include <QSize>
#include <QString>
#include <QTransform>

#include <cstdint>
#include <memory>

#include "format/label_properties.h"

class QFont;
class QPainter;
class QPoint;
class QTextLayout;

namespace wufu {

// The distance from one line's top to the next: the font's own line height, but at most 21/16 of
// its em height. The layout was made on a platform whose substitute Chinese faces were 16 to 21
// pixels high at 16 pixels; a substitute with a more generous line gap (Noto Sans CJK is
// 1.45 em high) would push the last lines of the stored texts out of their boxes.
int label_line_pitch(const QFont& font);

// A label's text laid out for its inner area, ready to be drawn at the inner area's top-left.
struct LabelTextLayout {
  // Lines placed relative to the inner area's top-left; null for an empty text.
  std::shared_ptr<const QTextLayout> layout;
  int line_pitch = 0;
  int line_count = 0;
  // From the first line's top to the last line's bottom at the line pitch, and from the left of
  // the leftmost line to the right of the widest, relative to the inner area's top-left.
  QRectF line_boxes;
  // False when lines below the inner area were left unmade: the text does not fit.
  bool whole_text = true;
};

// Lays the text out as the label's alignment and word wrap say: word-wrapped text is cut into
// lines at each CR LF and wherever the next word would pass the right edge, from the top;
// single-line text keeps CR LF on its one line, placed by the vertical alignment. Each line is
// aligned left, centred or right on its own. An ampersand marks a mnemonic: it is not shown and
// underlines the character after it; two in a row show one. Alignments are absolute.
LabelTextLayout lay_out_label_text(const QString& text, const QFont& font, QSize inner,
                                   const LabelProperties& properties,
                                   Qt::LayoutDirection direction = Qt::LeftToRight);

// Where text turned by its font's escapement (the angle of its lines, in tenths of a degree
// counter-clockwise) is laid out: a box of its own, laid out in as unturned text is in an area,
// then turned by the angle about its top-left corner (where its first line starts) and placed
// so that it lies wholly inside the area, centred. Turned by 90 degrees the box is the area
// on its side: lines start at the area's bottom and run upwards, one beside the other from the
// left; at 180 the area upside down; at 270 lines run downwards from the top right. Between the
// quarters it is the largest box of the area's proportions (or the turned area's, past 45 degrees
// from the nearest line across) that fits turned. An escapement of 0 (or a multiple of 3600) lays
// text out in the area itself.
struct TurnedText {
  QSize size;          // the box the text is laid out in
  QTransform to_area;  // from the box's pixels to the area's, origin at the area's top-left
  bool turned = false;
};
TurnedText turned_text(QSize area, std::int32_t escapement);

// Draws the laid-out text with the label's effect at `origin` (the inner area's top-left): only
// the glyphs, over what is there, within the painter's clip.
void draw_label_text(QPainter& painter, QPoint origin, const LabelProperties& properties,
                     const LabelTextLayout& layout);

}  // namespace wufu
