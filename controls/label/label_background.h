// What a label paints beneath its text: the gradient frame of border style 6, the background
// (one colour, or a gradient in one of eight directions) and the background picture, placed by the
// picture mode.
#pragma once

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QRect>

#include <optional>

#include "format/label_properties.h"
#include "pictures/decoded_picture.h"
#include "pictures/picture_drawing.h"

class QPainter;

namespace wufu {

inline constexpr int gradient_frame_style = 6;

// The gradient frame's width in an inner area of this size: the stored width, at least 0 and at
// most half the area's smaller side (the frame then covers the whole area); 0 for other styles.
int gradient_frame_width(const LabelProperties& properties, QSize inner);

// The area inside the gradient frame, where the background, the picture and the text go: the
// inner area itself for every other border style.
QRect label_content_area(const LabelProperties& properties, const QRect& inner);

// Paints the gradient frame `width` pixels wide just inside `inner`, within `band` (the
// painter is clipped to it): on each side from colour 1 at the outer edge through colour 2
// halfway to colour 3 at the inner edge, the pixels at the same distance from the outer edge
// one colour all the way round, so that the corners meet on their diagonals.
void paint_gradient_frame(QPainter& painter, const QRect& inner, int width,
                          const LabelProperties& properties, const QRect& band);

// The gradient of a gradient background mode (1 top to bottom, 2 bottom to top, 3 left to right,
// 4 right to left, 5 top-left to bottom-right, 6 bottom-right to top-left, 7 top-right to
// bottom-left, 8 bottom-left to top-right) over `area`: colour 1 at the start, colour 2 halfway,
// colour 3 at the end. Nothing for mode 0 and every other value: the background colour then.
std::optional<QLinearGradient> background_gradient(const LabelProperties& properties,
                                                   const QRectF& area);

// A label's background picture as it is drawn: the decoded picture, its scaled copy for the
// fitted mode, and its tile composed over the background colour for the tiled mode.
class LabelPicture {
 public:
  explicit LabelPicture(pictures::DecodedPicture picture) : drawing_(std::move(picture)) {}

  const pictures::DecodedPicture& picture() const { return drawing_.picture(); }

  // Where the picture lies in `content` (the area inside the frames) by the picture mode:
  // 0 at its own size at the content's top-left, 1 the same tile repeated from there, 2 placed by
  // the fitted placement (centred, shrunk in proportion where it is larger, never enlarged); any
  // other mode as 0. For the tiled mode it is the first tile.
  QRect placed(int picture_mode, const QRect& content) const;

  // Draws the picture into `content` by the picture mode, composed over `composition` where it
  // has alpha, over `area` (the part of the content being painted) within the painter's clip:
  // band by band (see paint_in_bands) where that copies pixels, tiles or a kept scaled copy, and
  // in one call where the picture is drawn through the painter's transform.
  void draw(QPainter& painter, int picture_mode, const QRect& content, QColor composition,
            int screen_depth, const QRect& area);

 private:
  pictures::PictureDrawing drawing_;
  pictures::OpaqueTile tile_;
};

}  // namespace wufu
