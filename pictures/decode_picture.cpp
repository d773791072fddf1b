/*
 * Sends an image to the claim or the decoder of its recognised kind. JPEG, PNG and both PCX kinds
 * have their own, while BMP, icon, cursor and GIF go to the Qt-based one, which also takes the
 * kind. The budget form of decode_picture turns the budget into a gate that reserves the bytes
 * asked for, and the plain form passes an empty gate.
 */
#include "pictures/decoded_picture.h"
#include "pictures/jpeg_decoding.h"
#include "pictures/pcx_decoding.h"
#include "pictures/png_decoding.h"
#include "pictures/qt_image_decoding.h"

namespace wufu::pictures {

std::optional<PictureClaim> claim_picture(std::span<const std::uint8_t> image) {
  switch (const PictureKind kind = recognise_picture(image)) {
    case PictureKind::none:
      return std::nullopt;
    case PictureKind::jpeg:
      return claim_jpeg(image);
    case PictureKind::png:
      return claim_png(image);
    case PictureKind::pcx8:
    case PictureKind::pcx1:
      return claim_pcx(image);
    case PictureKind::bmp:
    case PictureKind::icon:
    case PictureKind::cursor:
    case PictureKind::gif:
      return claim_with_qt(image, kind);
  }
  // Reached only for a kind value outside the enumerators, which gives no claim, just as an
  // unrecognised image does.
  return std::nullopt;
}

std::optional<DecodedPicture> decode_picture(std::span<const std::uint8_t> image,
                                             const PixelGate& gate) {
  switch (const PictureKind kind = recognise_picture(image)) {
    case PictureKind::none:
      return std::nullopt;
    case PictureKind::jpeg:
      return decode_jpeg(image, gate);
    case PictureKind::png:
      return decode_png(image, gate);
    case PictureKind::pcx8:
    case PictureKind::pcx1:
      return decode_pcx(image, gate);
    case PictureKind::bmp:
    case PictureKind::icon:
    case PictureKind::cursor:
    case PictureKind::gif:
      return decode_with_qt(image, kind, gate);
  }
  // As above: a kind value outside the enumerators gives no picture.
  return std::nullopt;
}

std::optional<DecodedPicture> decode_picture(std::span<const std::uint8_t> image) {
  return decode_picture(image, PixelGate{});
}

std::optional<DecodedPicture> decode_picture(std::span<const std::uint8_t> image,
                                             PictureBudget& budget) {
  return decode_picture(image, [&budget](std::int64_t bytes) { return budget.reserve(bytes); });
}

}  // namespace wufu::pictures
