// Drawing a decoded picture into a control: composed over the composition colour when it has
// alpha, scaled into its destination rectangle and copied over what the control has painted.
#pragma once

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRgb>

#include <optional>

#include "pictures/decoded_picture.h"

namespace wufu::pictures {

// Where a picture is drawn, in client pixels. A width or height left empty is natural: the
// picture's own.
struct PictureDestination {
  int left = 0;
  int top = 0;
  std::optional<int> width;
  std::optional<int> height;
};

QRect destination_rect(const DecodedPicture& picture, const PictureDestination& destination);

// The device pixels per logical pixel of what the painter paints on: 2 on a screen at scale 2.
qreal device_pixel_ratio(const QPainter& painter);
// A logical size in device pixels, rounded to whole pixels.
QSize device_pixels(QSize logical, qreal ratio);

// Whether a destination of these device pixels is drawn from a copy of the picture made at that
// size (kept by PictureDrawing, so that a paint copies pixels). A scaled copy is made only for a
// destination within the pixel cap; a larger one, which no control of this system asks for, is
// drawn through the painter's transform instead, anew at each paint, which touches only the
// pixels inside the clip.
bool draws_from_kept_copy(QSize pixels);

// Scaling averages (area averaging) on screens of more than 16 bits per pixel and takes the
// nearest pixel at 16 bits or fewer, or when the depth is unknown (0).
bool scales_smoothly(int screen_depth);

// The opaque image that is scaled and drawn: JPEG pixels and fully opaque pictures as they are,
// and pictures with alpha composed over the composition colour (its alpha is ignored) on a copy.
// Null when the copy cannot be had. The result of a JPEG or an opaque picture shares the
// picture's pixels.
QImage opaque_image(const DecodedPicture& picture, QRgb composition);

// A tiled background's tile: the picture at its own size as opaque_image makes it, kept while the
// composition colour stays (its alpha is ignored) and, for a picture without alpha, whatever the
// colour. Null while the copy cannot be had; it is then asked for again at the next call.
class OpaqueTile {
 public:
  const QImage& image(const DecodedPicture& picture, QRgb composition);

 private:
  QImage image_;
  QRgb colour_ = 0;
};

// The whole picture scaled to `size` with the filter that the screen depth asks for, as an RGB32
// image of its own.
QImage scaled_picture(const DecodedPicture& picture, QSize size, QRgb composition,
                      int screen_depth);

// Draws the picture once, with nothing kept. The destination is in logical pixels; the scaled copy
// is made from the decoded picture at the destination's size in device pixels, so that a screen
// at scale 2 (or 1.5) shows the picture's own detail rather than an enlarged copy. Nothing is
// drawn outside the painter's clip, which the control sets to its client area; an empty
// destination draws nothing.
void draw_picture(QPainter& painter, const DecodedPicture& picture,
                  const PictureDestination& destination, QRgb composition, int screen_depth);

// A control's decoded picture together with its last scaled copy, which is reused while the
// destination size in device pixels, the composition colour and the smoothing stay the same, so
// that a repaint of an unchanged control only copies pixels. At the picture's own size the copy
// is the decoded pixels themselves (or, for a picture with alpha, their composition). What it
// draws is what draw_picture draws.
class PictureDrawing {
 public:
  explicit PictureDrawing(DecodedPicture picture) : picture_(std::move(picture)) {}

  const DecodedPicture& picture() const { return picture_; }
  // What the last draw copied onto the control: the scaled copy, or the decoded pixels wrapped.
  const QImage& kept_image() const { return scaled_; }

  void draw(QPainter& painter, const PictureDestination& destination, QRgb composition,
            int screen_depth);

  // Lets `change` rewrite the picture's pixels in place (the next frame of an animation, of the
  // same size and layout). The kept copy, which may share those pixels, is dropped first; the
  // next draw makes it again from the new pixels. Gives what `change` gave.
  template <class Change>
  bool change_picture(Change&& change) {
    scaled_ = QImage();
    scaled_size_ = QSize();
    return change(picture_);
  }

 private:
  DecodedPicture picture_;
  QImage scaled_;
  QSize scaled_size_;  // in device pixels
  QRgb scaled_composition_ = 0;
  bool scaled_smoothly_ = false;
};

}  // namespace wufu::pictures
