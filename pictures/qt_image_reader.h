// Qt's image readers over a stored picture's bytes, read in place: what the decoding of the kinds
// that Qt reads (BMP, icon, cursor, GIF) and the frames of an animated GIF share.
#pragma once

#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QSize>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "pictures/decoded_picture.h"

namespace wufu::pictures {

// The stored bytes as a device, read in place. Unlike a QBuffer it refuses a seek outside the
// bytes without a warning: a damaged header may send a reader anywhere, and decoding stays
// silent.
class ImageBytes : public QIODevice {
 public:
  explicit ImageBytes(std::span<const std::uint8_t> image) : image_(image) {}

  std::span<const std::uint8_t> bytes() const { return image_; }

  bool isSequential() const override { return false; }
  qint64 size() const override { return static_cast<qint64>(image_.size()); }
  bool seek(qint64 pos) override {
    if (pos < 0 || pos > size()) return false;
    return QIODevice::seek(pos);
  }

 protected:
  qint64 readData(char* data, qint64 max) override {
    const qint64 at = pos();
    const qint64 count = std::clamp<qint64>(size() - at, 0, max);
    if (count > 0) std::memcpy(data, image_.data() + at, static_cast<std::size_t>(count));
    return count;
  }
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  std::span<const std::uint8_t> image_;
};

// A reader over the stored bytes in place.
struct Reader {
  ImageBytes bytes;
  QImageReader reader;

  Reader(std::span<const std::uint8_t> image, const char* format) : bytes(image) {
    bytes.open(QIODevice::ReadOnly);
    reader.setDevice(&bytes);
    reader.setFormat(format);
  }
};

// The name of Qt's reader for a picture kind; nullptr for a kind that Qt does not read here.
const char* reader_format(PictureKind kind);

// Whether Qt's reader for the kind may be given these bytes.
bool readable(std::span<const std::uint8_t> image, PictureKind kind);

// The size of the images that the reader will decode, as the header announces it, when it is
// within the pixel cap. A reader that cannot tell the size before it decodes gives nothing:
// nothing is allocated for a picture of unknown size.
std::optional<QSize> announced_size(Reader& reader);

// Copies an image of the picture's size into its straight BGRA pixels, which are there already,
// and notes whether every alpha is full. False, with the pixels untouched, when the sizes or the
// layout differ or the image cannot be converted.
bool copy_to_bgra(const QImage& image, DecodedPicture& picture);

}  // namespace wufu::pictures
