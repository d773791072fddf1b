/*
 * Decodes BMP, icon, cursor and GIF data with Qt's image reader into straight BGRA pictures. The
 * announced size is taken and checked against the pixel cap first. Its bytes are then reserved
 * through the gate before the reader decodes anything, so an oversized or over-budget picture is
 * refused cheaply. The decoded image must match the announced size and is copied byte by byte into
 * the picture's own buffer, which holds the reservation.
 */
#include "pictures/qt_image_decoding.h"

#include "pictures/qt_image_reader.h"

#include <QImage>
#include <QImageReader>

#include <climits>
#include <new>

namespace wufu::pictures {

// Taken from the header, without decoding pixels; an invalid size gives nothing.
std::optional<QSize> announced_size(Reader& r) {
  QSize announced = r.reader.size();
  if (!announced.isValid()) return std::nullopt;
  // Qt's GIF reader gives the size of the first frame, which may cover only part of the picture;
  // every frame it decodes has the size of the logical screen, which the header gives.
  if (r.reader.format() == "gif") {
    const auto image = r.bytes.bytes();
    if (image.size() < 10) return std::nullopt;
    // Two little-endian 16-bit values: bytes 6 to 9 of 0x40 0x01 0xF0 0x00 give 320 by 240.
    announced = QSize(image[6] | (image[7] << 8), image[8] | (image[9] << 8));
  }
  if (!fits_pixel_cap(announced.width(), announced.height())) return std::nullopt;
  return announced;
}

bool readable(std::span<const std::uint8_t> image, PictureKind kind) {
  // Kinds without a Qt reader format, and data longer than INT_MAX bytes, are refused.
  return reader_format(kind) != nullptr && image.size() <= std::size_t(INT_MAX);
}

const char* reader_format(PictureKind kind) {
  switch (kind) {
    case PictureKind::bmp:
      return "bmp";
    case PictureKind::icon:
      return "ico";
    case PictureKind::cursor:
      return "cur";
    case PictureKind::gif:
      return "gif";
    default:
      return nullptr;
  }
}

bool copy_to_bgra(const QImage& image, DecodedPicture& picture) {
  // ARGB32 is unpremultiplied, so the copied alpha stays straight, as the composition code
  // expects.
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  // These checks guarantee the loop writes exactly row_bytes times height bytes and stays within
  // the buffer.
  if (argb.isNull() || argb.width() != picture.width || argb.height() != picture.height ||
      picture.layout != PixelLayout::bgra ||
      picture.pixels.size() != std::size_t(picture.row_bytes()) * picture.height)
    return false;
  std::uint8_t* out = picture.pixels.data();
  bool all_full = true;
  for (int y = 0; y < picture.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    for (int x = 0; x < picture.width; ++x, out += 4) {
      out[0] = static_cast<std::uint8_t>(qBlue(line[x]));
      out[1] = static_cast<std::uint8_t>(qGreen(line[x]));
      out[2] = static_cast<std::uint8_t>(qRed(line[x]));
      out[3] = static_cast<std::uint8_t>(qAlpha(line[x]));
      all_full = all_full && out[3] == 255;
    }
  }
  picture.alpha_all_full = all_full;
  return true;
}

std::optional<PictureClaim> claim_with_qt(std::span<const std::uint8_t> image, PictureKind kind) {
  if (!readable(image, kind)) return std::nullopt;
  Reader r(image, reader_format(kind));
  const auto size = announced_size(r);
  if (!size) return std::nullopt;
  return PictureClaim{kind, size->width(), size->height(), PixelLayout::bgra};
}

std::optional<DecodedPicture> decode_with_qt(std::span<const std::uint8_t> image, PictureKind kind,
                                             const PixelGate& gate) {
  if (!readable(image, kind)) return std::nullopt;
  Reader r(image, reader_format(kind));
  const auto size = announced_size(r);
  if (!size) return std::nullopt;
  // The reservation covers the picture; the reader's own images live only until it is copied.
  auto reservation = pass_gate(gate, pixel_bytes(size->width(), size->height(), PixelLayout::bgra));
  if (!reservation) return std::nullopt;
  QImage decoded;
  // A frame whose size differs from the announced one would not fit the reserved bytes, so it is
  // refused.
  if (!r.reader.read(&decoded) || decoded.size() != *size) return std::nullopt;

  DecodedPicture picture;
  picture.kind = kind;
  picture.width = decoded.width();
  picture.height = decoded.height();
  picture.layout = PixelLayout::bgra;
  picture.reservation = std::move(*reservation);
  try {
    picture.pixels.resize(std::size_t(picture.row_bytes()) * picture.height);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  if (!copy_to_bgra(decoded, picture)) return std::nullopt;
  return picture;
}

}  // namespace wufu::pictures
