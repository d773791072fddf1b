#include "pictures/qt_image_decoding.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <climits>
#include <new>

namespace wufu::pictures {

namespace {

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

// A reader over the stored bytes in place.
struct Reader {
  QByteArray bytes;
  QBuffer buffer;
  QImageReader reader;

  Reader(std::span<const std::uint8_t> image, const char* format)
      : bytes(QByteArray::fromRawData(reinterpret_cast<const char*>(image.data()),
                                      static_cast<qsizetype>(image.size()))),
        buffer(&bytes) {
    buffer.open(QIODevice::ReadOnly);
    reader.setDevice(&buffer);
    reader.setFormat(format);
  }
};

// The size the header announces, when it is within the pixel cap. A reader that cannot tell the
// size before it decodes gives nothing: nothing is allocated for a picture of unknown size.
std::optional<QSize> announced_size(QImageReader& reader) {
  const QSize announced = reader.size();
  if (!announced.isValid() || !fits_pixel_cap(announced.width(), announced.height()))
    return std::nullopt;
  return announced;
}

bool readable(std::span<const std::uint8_t> image, PictureKind kind) {
  return reader_format(kind) != nullptr && image.size() <= std::size_t(INT_MAX);
}

}  // namespace

std::optional<PictureClaim> claim_with_qt(std::span<const std::uint8_t> image, PictureKind kind) {
  if (!readable(image, kind)) return std::nullopt;
  Reader r(image, reader_format(kind));
  const auto size = announced_size(r.reader);
  if (!size) return std::nullopt;
  return PictureClaim{kind, size->width(), size->height(), PixelLayout::bgra};
}

std::optional<DecodedPicture> decode_with_qt(std::span<const std::uint8_t> image, PictureKind kind,
                                             const PixelGate& gate) {
  if (!readable(image, kind)) return std::nullopt;
  Reader r(image, reader_format(kind));
  const auto size = announced_size(r.reader);
  if (!size) return std::nullopt;
  // The reservation covers the picture; the reader's own images live only until it is copied.
  auto reservation = pass_gate(gate, pixel_bytes(size->width(), size->height(), PixelLayout::bgra));
  if (!reservation) return std::nullopt;
  QImage decoded;
  if (!r.reader.read(&decoded) || decoded.size() != *size) return std::nullopt;
  decoded = decoded.convertToFormat(QImage::Format_ARGB32);
  if (decoded.isNull()) return std::nullopt;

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
  std::uint8_t* out = picture.pixels.data();
  bool all_full = true;
  for (int y = 0; y < picture.height; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(decoded.constScanLine(y));
    for (int x = 0; x < picture.width; ++x, out += 4) {
      out[0] = static_cast<std::uint8_t>(qBlue(line[x]));
      out[1] = static_cast<std::uint8_t>(qGreen(line[x]));
      out[2] = static_cast<std::uint8_t>(qRed(line[x]));
      out[3] = static_cast<std::uint8_t>(qAlpha(line[x]));
      all_full = all_full && out[3] == 255;
    }
  }
  picture.alpha_all_full = all_full;
  return picture;
}

}  // namespace wufu::pictures
