#include "pictures/picture_drawing.h"

#include <QPaintDevice>

#include <cmath>
#include <span>

#include "pictures/composition.h"

namespace wufu::pictures {

namespace {

bool has_whole_pixels(const DecodedPicture& picture) {
  return picture.width > 0 && picture.height > 0 &&
         picture.pixels.size() >= std::size_t(picture.row_bytes()) * picture.height;
}

// Copies a scaled copy made at the device's pixels over the logical destination rectangle.
void draw_scaled_copy(QPainter& painter, const QRect& rect, const QImage& image) {
  if (image.isNull()) return;
  if (image.devicePixelRatio() == 1.0) {
    painter.drawImage(rect.topLeft(), image);
  } else {
    painter.drawImage(QRectF(rect), image);
  }
}

void draw_transformed(QPainter& painter, const DecodedPicture& picture, const QRect& rect,
                      QRgb composition, int screen_depth) {
  const QImage image = opaque_image(picture, composition);
  if (image.isNull()) return;
  painter.save();
  painter.setRenderHint(QPainter::SmoothPixmapTransform, scales_smoothly(screen_depth));
  painter.drawImage(QRectF(rect), image);
  painter.restore();
}

}  // namespace

bool draws_from_kept_copy(QSize pixels) {
  return !pixels.isEmpty() && fits_pixel_cap(pixels.width(), pixels.height());
}

QRect destination_rect(const DecodedPicture& picture, const PictureDestination& destination) {
  return QRect(destination.left, destination.top, destination.width.value_or(picture.width),
               destination.height.value_or(picture.height));
}

qreal device_pixel_ratio(const QPainter& painter) {
  const QPaintDevice* device = painter.device();
  const qreal ratio = device != nullptr ? device->devicePixelRatio() : 1.0;
  return ratio > 0 ? ratio : 1.0;
}

QSize device_pixels(QSize logical, qreal ratio) {
  return QSize(static_cast<int>(std::lround(logical.width() * ratio)),
               static_cast<int>(std::lround(logical.height() * ratio)));
}

bool scales_smoothly(int screen_depth) {
  return screen_depth > 16;
}

QImage opaque_image(const DecodedPicture& picture, QRgb composition) {
  if (!has_whole_pixels(picture)) return {};
  if (picture.layout == PixelLayout::rgb)
    return QImage(picture.pixels.data(), picture.width, picture.height, picture.row_bytes(),
                  QImage::Format_RGB888);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
  // Blue, green, red and a full alpha byte are, read as a word, the layout Qt calls RGB32: an
  // opaque picture is its own composition.
  if (picture.opaque())
    return QImage(picture.pixels.data(), picture.width, picture.height, picture.row_bytes(),
                  QImage::Format_RGB32);
#endif

  QImage composed(picture.width, picture.height, QImage::Format_RGB32);
  if (composed.isNull()) return {};
  const CompositionColour colour{static_cast<std::uint8_t>(qRed(composition)),
                                 static_cast<std::uint8_t>(qGreen(composition)),
                                 static_cast<std::uint8_t>(qBlue(composition))};
  const std::size_t row_bytes = picture.row_bytes();
  for (int y = 0; y < picture.height; ++y) {
    compose_over(std::span(picture.pixels).subspan(row_bytes * y, row_bytes), colour,
                 std::span(reinterpret_cast<std::uint32_t*>(composed.scanLine(y)),
                           std::size_t(picture.width)));
  }
  return composed;
}

const QImage& OpaqueTile::image(const DecodedPicture& picture, QRgb composition) {
  const QRgb colour = composition & RGB_MASK;
  if (image_.isNull() || (!picture.opaque() && colour_ != colour)) {
    image_ = opaque_image(picture, composition);
    colour_ = colour;
  }
  return image_;
}

QImage scaled_picture(const DecodedPicture& picture, QSize size, QRgb composition,
                      int screen_depth) {
  // The result is always RGB32, the format that a widget's surface takes as a plain copy, so
  // that a kept copy is drawn without a conversion at every paint. Qt's averaging works on
  // RGB32 and would convert a JPEG's red-green-blue rows to it anyway; the nearest pixel is
  // taken first and only the smaller result converted.
  const QImage image = opaque_image(picture, composition);
  if (image.isNull()) return image;
  if (image.size() == size) return image.convertToFormat(QImage::Format_RGB32);
  if (scales_smoothly(screen_depth))
    return image.convertToFormat(QImage::Format_RGB32)
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
      .convertToFormat(QImage::Format_RGB32);
}

void draw_picture(QPainter& painter, const DecodedPicture& picture,
                  const PictureDestination& destination, QRgb composition, int screen_depth) {
  const QRect rect = destination_rect(picture, destination);
  if (rect.isEmpty()) return;
  const qreal ratio = device_pixel_ratio(painter);
  const QSize pixels = device_pixels(rect.size(), ratio);
  if (!draws_from_kept_copy(pixels))
    return draw_transformed(painter, picture, rect, composition, screen_depth);
  QImage image = scaled_picture(picture, pixels, composition, screen_depth);
  image.setDevicePixelRatio(ratio);
  draw_scaled_copy(painter, rect, image);
}

void PictureDrawing::draw(QPainter& painter, const PictureDestination& destination,
                          QRgb composition, int screen_depth) {
  const QRect rect = destination_rect(picture_, destination);
  if (rect.isEmpty()) return;
  // The copy is made at the device's pixels: a change of screen or scale makes a new one.
  const qreal ratio = device_pixel_ratio(painter);
  const QSize pixels = device_pixels(rect.size(), ratio);
  if (!draws_from_kept_copy(pixels))
    return draw_transformed(painter, picture_, rect, composition, screen_depth);
  // A picture without alpha looks the same over every colour, so only a composed picture's copy
  // depends on it.
  const QRgb colour = picture_.opaque() ? 0 : (composition & RGB_MASK);
  const bool smooth = scales_smoothly(screen_depth);
  if (scaled_.isNull() || scaled_size_ != pixels || scaled_.devicePixelRatio() != ratio ||
      scaled_composition_ != colour || scaled_smoothly_ != smooth) {
    // At the picture's own size nothing is scaled: an opaque picture is drawn from its decoded
    // pixels, with no copy of them kept.
    const bool natural = pixels == QSize(picture_.width, picture_.height);
    scaled_ = natural ? opaque_image(picture_, composition)
                      : scaled_picture(picture_, pixels, composition, screen_depth);
    scaled_.setDevicePixelRatio(ratio);
    scaled_size_ = pixels;
    scaled_composition_ = colour;
    scaled_smoothly_ = smooth;
  }
  draw_scaled_copy(painter, rect, scaled_);
}

}  // namespace wufu::pictures
