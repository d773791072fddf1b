// The window's background picture: decoded once beside the user-interface thread, drawn on the
// client area over the background colour and under the controls, placed by the picture mode.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <optional>

#include "format/byte_cursor.h"
#include "pictures/picture_drawing.h"

namespace wufu {

namespace pictures {
class PictureBudget;
class BackgroundDecode;
}  // namespace pictures

// How a picture mode places the picture on a client area of `client` size: 0 at its own size at
// the top-left corner, 1 tiled from there, 2 at its own size centred (the offsets truncated
// toward zero, so a picture larger than the client area loses as much on each side), 3 stretched
// over the whole client area. Any other mode places it as 0.
enum class BackgroundPlacement { top_left, tiled, centred, stretched };
BackgroundPlacement background_placement(std::uint32_t picture_mode);
// The rectangle of one copy of the picture (for tiling, the first tile).
QRect background_rect(std::uint32_t picture_mode, QSize client, QSize picture);

class WindowBackground {
 public:
  // Starts decoding the picture data's image against the budget; an image that does not
  // decode, whose header claims more than the pixel cap or whose pixels are not left in the
  // budget gives no picture, at no cost.
  WindowBackground(ByteSpan image, pictures::PictureBudget& budget);
  ~WindowBackground();
  WindowBackground(const WindowBackground&) = delete;
  WindowBackground& operator=(const WindowBackground&) = delete;

  // The decoded picture's size; nothing without a picture. The first call (or paint) waits for
  // the decode.
  std::optional<QSize> picture_size();

  // Draws the picture into `client` (the painter's clip already limits it to what is to be
  // painted), composed over `background`, which is already painted beneath.
  void paint(QPainter& painter, const QRect& client, std::uint32_t picture_mode,
             const QColor& background, int screen_depth);

 private:
  pictures::PictureDrawing* drawing();

  std::unique_ptr<pictures::BackgroundDecode> decode_;
  std::unique_ptr<pictures::PictureDrawing> drawing_;
  // The tile of the tiled mode: the picture at its own size composed over the colour it was
  // made for.
  pictures::OpaqueTile tile_;
};

}  // namespace wufu
