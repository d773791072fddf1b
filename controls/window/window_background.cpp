/*
 * Turns a picture mode into a placement and a rectangle, and holds one window's background
 * picture. The decode starts at construction; the first drawing() call takes its result into a
 * PictureDrawing and drops the decode, after which every call reuses that drawing. Painting tiles
 * the client area from a kept tile in the tiled mode and otherwise draws one copy into the placed
 * rectangle.
 */
#include "controls/window/window_background.h"

#include <QBrush>

#include "pictures/background_decode.h"
#include "pictures/picture_drawing.h"

namespace wufu {

BackgroundPlacement background_placement(std::uint32_t picture_mode) {
  switch (picture_mode) {
    case 1:
      return BackgroundPlacement::tiled;
    case 2:
      return BackgroundPlacement::centred;
    case 3:
      return BackgroundPlacement::stretched;
    default:
      return BackgroundPlacement::top_left;
  }
}

QRect background_rect(std::uint32_t picture_mode, QSize client, QSize picture) {
  switch (background_placement(picture_mode)) {
    case BackgroundPlacement::centred:
      // Client 100 x 80, picture 150 x 50: x = -50 / 2 = -25 and y = 30 / 2 = 15.
      return QRect(
          QPoint((client.width() - picture.width()) / 2, (client.height() - picture.height()) / 2),
          picture);
    case BackgroundPlacement::stretched:
      return QRect(QPoint(0, 0), client);
    case BackgroundPlacement::top_left:
    case BackgroundPlacement::tiled:
      break;
  }
  // The tiled and top-left modes share the origin and the picture's own size.
  return QRect(QPoint(0, 0), picture);
}

WindowBackground::WindowBackground(ByteSpan image, pictures::PictureBudget& budget)
    : decode_(std::make_unique<pictures::BackgroundDecode>(image, budget)) {}

WindowBackground::~WindowBackground() = default;

pictures::PictureDrawing* WindowBackground::drawing() {
  // The decode is dropped after its one take whether or not it gave a picture, so later calls
  // never wait again and return the kept drawing or null.
  if (decode_) {
    if (auto decoded = decode_->take()) {
      drawing_ = std::make_unique<pictures::PictureDrawing>(std::move(*decoded));
    }
    decode_.reset();
  }
  return drawing_.get();
}

std::optional<QSize> WindowBackground::picture_size() {
  const pictures::PictureDrawing* d = drawing();
  if (d == nullptr) return std::nullopt;
  return QSize(d->picture().width, d->picture().height);
}

void WindowBackground::paint(QPainter& painter, const QRect& client, std::uint32_t picture_mode,
                             const QColor& background, int screen_depth) {
  pictures::PictureDrawing* d = drawing();
  // An empty client area paints nothing.
  if (d == nullptr || client.isEmpty()) return;
  const pictures::DecodedPicture& picture = d->picture();
  const QSize natural(picture.width, picture.height);
  const QRgb colour = background.rgb();
  if (background_placement(picture_mode) == BackgroundPlacement::tiled) {
    // One tile at the picture's own size, repeated by the painter over the area to paint: a
    // picture of one pixel costs no more than a large one.
    const QImage& tile = tile_.image(picture, colour);
    // Without a tile nothing is painted over the colour.
    if (tile.isNull()) return;
    painter.save();
    // The tiles line up with the client area's corner whichever part is being repainted; save and
    // restore keep this brush origin from reaching later painting.
    painter.setBrushOrigin(client.topLeft());
    painter.fillRect(client, QBrush(tile));
    painter.restore();
    return;
  }
  const QRect rect =
      background_rect(picture_mode, client.size(), natural).translated(client.topLeft());
  d->draw(painter,
          pictures::PictureDestination{rect.left(), rect.top(), rect.width(), rect.height()},
          colour, screen_depth);
}

}  // namespace wufu
