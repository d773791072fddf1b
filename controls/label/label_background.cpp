#include "controls/label/label_background.h"

#include <QBrush>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <array>

#include "pictures/fitted_placement.h"
#include "platform/kept_image.h"
#include "platform/platform_values.h"

namespace wufu {

namespace {

constexpr int tiled_mode = 1;
constexpr int fitted_mode = 2;

QLinearGradient three_colour_gradient(QPointF start, QPointF end, ColourValue first,
                                      ColourValue second, ColourValue third) {
  QLinearGradient gradient(start, end);
  gradient.setColorAt(0, text_colour(first));
  gradient.setColorAt(0.5, text_colour(second));
  gradient.setColorAt(1, text_colour(third));
  gradient.setSpread(QGradient::PadSpread);
  return gradient;
}

}  // namespace

int gradient_frame_width(const LabelProperties& p, QSize inner) {
  if (p.border_style != gradient_frame_style) return 0;
  const int most = std::max(0, std::min(inner.width(), inner.height())) / 2 +
                   std::max(0, std::min(inner.width(), inner.height())) % 2;
  return std::clamp(p.gradient_border_width, 0, most);
}

QRect label_content_area(const LabelProperties& p, const QRect& inner) {
  const int w = gradient_frame_width(p, inner.size());
  if (w == 0) return inner;
  const QRect content = inner.adjusted(w, w, -w, -w);
  return content.isValid() ? content : QRect(inner.center(), QSize(0, 0));
}

void paint_gradient_frame(QPainter& painter, const QRect& inner, int width,
                          const LabelProperties& p, const QRect& band) {
  if (width <= 0 || inner.isEmpty() || !band.intersects(inner)) return;
  const ColourValue c1 = p.gradient_border_colour_1;
  const ColourValue c2 = p.gradient_border_colour_2;
  const ColourValue c3 = p.gradient_border_colour_3;
  const double l = inner.left(), t = inner.top();
  const double r = l + inner.width(), b = t + inner.height();
  const double w = width;
  // The left and right sides run the whole height; the top and bottom are laid over them up to
  // the diagonals of the corners, where a pixel is the same distance from both outer edges and
  // either side gives it the same colour.
  painter.fillRect(QRectF(l, t, w, b - t),
                   QBrush(three_colour_gradient({l, 0}, {l + w, 0}, c1, c2, c3)));
  painter.fillRect(QRectF(r - w, t, w, b - t),
                   QBrush(three_colour_gradient({r, 0}, {r - w, 0}, c1, c2, c3)));
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(QBrush(three_colour_gradient({0, t}, {0, t + w}, c1, c2, c3)));
  painter.drawPolygon(QPolygonF({{l, t}, {r, t}, {r - w, t + w}, {l + w, t + w}}));
  painter.setBrush(QBrush(three_colour_gradient({0, b}, {0, b - w}, c1, c2, c3)));
  painter.drawPolygon(QPolygonF({{l, b}, {r, b}, {r - w, b - w}, {l + w, b - w}}));
  painter.restore();
}

std::optional<QLinearGradient> background_gradient(const LabelProperties& p, const QRectF& a) {
  // Each stored mode from 1 to 8 runs from one corner of the area to another: the corners as
  // fractions of the area's width and height, from its top left.
  struct Direction {
    QPointF start, end;
  };
  static const std::array<Direction, 8> directions{{
      {{0, 0}, {0, 1}},  // top to bottom
      {{0, 1}, {0, 0}},  // bottom to top
      {{0, 0}, {1, 0}},  // left to right
      {{1, 0}, {0, 0}},  // right to left
      {{0, 0}, {1, 1}},  // top left to bottom right
      {{1, 1}, {0, 0}},  // bottom right to top left
      {{1, 0}, {0, 1}},  // top right to bottom left
      {{0, 1}, {1, 0}},  // bottom left to top right
  }};
  const int mode = p.gradient_background_mode;
  if (mode < 1 || mode > int(directions.size())) return std::nullopt;
  const Direction& d = directions[std::size_t(mode - 1)];
  const auto corner = [&a](QPointF f) {
    return QPointF(a.left() + f.x() * a.width(), a.top() + f.y() * a.height());
  };
  return three_colour_gradient(corner(d.start), corner(d.end), p.gradient_background_colour_1,
                               p.gradient_background_colour_2, p.gradient_background_colour_3);
}

QRect LabelPicture::placed(int mode, const QRect& content) const {
  const pictures::DecodedPicture& p = picture();
  if (mode == fitted_mode) {
    const pictures::PlacedRect r =
        pictures::fitted_placement(content.width(), content.height(), p.width, p.height);
    return QRect(content.left() + r.left, content.top() + r.top, r.width, r.height);
  }
  // Tiles start here too; mode 0, and any value that names no mode, is the natural size here.
  return QRect(content.topLeft(), QSize(p.width, p.height));
}

void LabelPicture::draw(QPainter& painter, int mode, const QRect& content, QColor composition,
                        int screen_depth, const QRect& area) {
  const QRect at = placed(mode, content);
  const QRect painted = area & content;
  if (at.isEmpty() || painted.isEmpty()) return;
  if (mode == tiled_mode) {
    const QImage& tile = tile_.image(picture(), composition.rgb());
    if (tile.isNull()) return;
    const QBrush tiles(tile);
    painter.save();
    painter.setBrushOrigin(at.topLeft());
    paint_in_bands(painter, painted, [&](const QRect& band) { painter.fillRect(band, tiles); });
    painter.restore();
    return;
  }
  const pictures::PictureDestination destination{at.left(), at.top(), at.width(), at.height()};
  const auto draw = [&] { drawing_.draw(painter, destination, composition.rgb(), screen_depth); };
  if (pictures::draws_from_kept_copy(
          pictures::device_pixels(at.size(), pictures::device_pixel_ratio(painter)))) {
    paint_in_bands(painter, painted, [&](const QRect&) { draw(); });
  } else {
    draw();
  }
}

}  // namespace wufu
