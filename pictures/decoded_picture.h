// A decoded picture: the pixels of a stored picture, decoded once when its control is created
// and kept beside the stored bytes for the control's life.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "format/picture_kind.h"
#include "pictures/picture_budget.h"
#include "pictures/pixel_buffer.h"

namespace wufu::pictures {

// How the bytes of one pixel lie in memory.
enum class PixelLayout {
  // Three bytes: red, green, blue. JPEG and PCX pictures.
  rgb,
  // Four bytes: blue, green, red, alpha; alpha straight, not premultiplied. PNG pictures and
  // the kinds that Qt's readers decode (BMP, icon, cursor, GIF). Alpha is applied only when the
  // picture is drawn.
  bgra,
};

constexpr int bytes_per_pixel(PixelLayout layout) {
  return layout == PixelLayout::rgb ? 3 : 4;
}

// No decoder allocates for a picture of more pixels than this: a header that claims more gives
// no picture. 2^26 pixels (for example 8192 x 8192) hold any photograph of a common camera while
// keeping the largest pixel buffer at 256 MiB.
constexpr std::int64_t max_picture_pixels = std::int64_t{1} << 26;

// True when a picture of this size has pixels and no more of them than the cap allows. Any two
// 32-bit sizes can be asked about; the product is formed only once both are known to be small.
constexpr bool fits_pixel_cap(std::int64_t width, std::int64_t height) {
  return width > 0 && height > 0 && width <= max_picture_pixels && height <= max_picture_pixels &&
         width * height <= max_picture_pixels;
}

// The pixel bytes of a picture of this size and layout.
constexpr std::int64_t pixel_bytes(std::int64_t width, std::int64_t height, PixelLayout layout) {
  return width * height * bytes_per_pixel(layout);
}

struct DecodedPicture {
  PictureKind kind = PictureKind::none;
  int width = 0;
  int height = 0;
  PixelLayout layout = PixelLayout::rgb;
  // Set by a decoder that found every alpha value to be 255.
  bool alpha_all_full = false;
  // Rows from top to bottom, packed: each row is width * bytes_per_pixel(layout) bytes.
  PixelBuffer pixels;
  // The pixel bytes held against a budget while the picture lives; empty when decoded without one.
  PictureReservation reservation;

  int row_bytes() const { return width * bytes_per_pixel(layout); }
  // The picture looks the same over any composition colour and is drawn from its own pixels.
  bool opaque() const { return layout == PixelLayout::rgb || alpha_all_full; }
};

// Asked by a decoder once it knows a picture's size and before it allocates anything for its
// pixels: the reservation of that many bytes, or nothing, which gives no picture. An empty gate
// lets every picture within the pixel cap through.
using PixelGate = std::function<std::optional<PictureReservation>(std::int64_t bytes)>;

inline std::optional<PictureReservation> pass_gate(const PixelGate& gate, std::int64_t bytes) {
  return gate ? gate(bytes) : std::optional<PictureReservation>(std::in_place);
}

// What a picture's header says about it, read without decoding its pixels: the kind, the size
// and the layout that decoding would give. Nothing for an image that cannot decode as far as its
// header tells (unknown kind, damaged header, beyond the pixel cap, a kind without a decoder).
struct PictureClaim {
  PictureKind kind = PictureKind::none;
  int width = 0;
  int height = 0;
  PixelLayout layout = PixelLayout::rgb;

  std::int64_t bytes() const { return pixel_bytes(width, height, layout); }
};
std::optional<PictureClaim> claim_picture(std::span<const std::uint8_t> image);

// Decodes an image file as stored behind a picture's length word (an empty span for a picture of
// length 0 or less). Every failure is silent and gives no picture: an unknown or too short image,
// damaged data, a picture beyond the pixel cap or a pixel buffer that cannot be had. The gate is
// asked before the pixels are allocated; the first form asks none, the second takes the pixel bytes
// from the budget and gives no picture when they are not left.
std::optional<DecodedPicture> decode_picture(std::span<const std::uint8_t> image);
std::optional<DecodedPicture> decode_picture(std::span<const std::uint8_t> image,
                                             PictureBudget& budget);
std::optional<DecodedPicture> decode_picture(std::span<const std::uint8_t> image,
                                             const PixelGate& gate);

}  // namespace wufu::pictures
