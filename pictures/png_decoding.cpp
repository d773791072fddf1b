#include "pictures/png_decoding.h"

#include <png.h>

#include <new>

namespace wufu::pictures {

namespace {

// The library's image structure with its header read, freed on every path: freeing twice is
// harmless, so it is freed here whatever the library already did.
struct HeaderRead {
  png_image png{};
  bool ok = false;

  explicit HeaderRead(std::span<const std::uint8_t> image) {
    png.version = PNG_IMAGE_VERSION;
    ok = png_image_begin_read_from_memory(&png, image.data(), image.size()) &&
         fits_pixel_cap(png.width, png.height);
  }
  ~HeaderRead() { png_image_free(&png); }
  HeaderRead(const HeaderRead&) = delete;
  HeaderRead& operator=(const HeaderRead&) = delete;
};

bool every_alpha_full(const PixelBuffer& bgra) {
  for (std::size_t i = 3; i < bgra.size(); i += 4) {
    if (bgra[i] != 255) return false;
  }
  return true;
}

}  // namespace

std::optional<PictureClaim> claim_png(std::span<const std::uint8_t> image) {
  const HeaderRead header(image);
  if (!header.ok) return std::nullopt;
  return PictureClaim{PictureKind::png, static_cast<int>(header.png.width),
                      static_cast<int>(header.png.height), PixelLayout::bgra};
}

std::optional<DecodedPicture> decode_png(std::span<const std::uint8_t> image,
                                         const PixelGate& gate) {
  HeaderRead header(image);
  if (!header.ok) return std::nullopt;
  png_image& png = header.png;
  // No background colour, so that alpha survives to be composed at drawing time.
  png.format = PNG_FORMAT_BGRA;

  DecodedPicture picture;
  picture.kind = PictureKind::png;
  picture.width = static_cast<int>(png.width);
  picture.height = static_cast<int>(png.height);
  picture.layout = PixelLayout::bgra;
  auto reservation = pass_gate(gate, pixel_bytes(picture.width, picture.height, picture.layout));
  if (!reservation) return std::nullopt;
  picture.reservation = std::move(*reservation);
  try {
    picture.pixels.resize(std::size_t(picture.row_bytes()) * picture.height);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  // Row stride 0 asks for packed rows, top row first; no colour map.
  if (!png_image_finish_read(&png, nullptr, picture.pixels.data(), 0, nullptr)) return std::nullopt;
  picture.alpha_all_full = every_alpha_full(picture.pixels);
  return picture;
}

}  // namespace wufu::pictures
