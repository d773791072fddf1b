// Fuzzes picture decoding against a budget, the header's claim, composition, fitted placement,
// the kept drawing at small sizes, and an animated GIF's next frames.
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "pictures/decoded_picture.h"
#include "pictures/fitted_placement.h"
#include "pictures/gif_animation.h"
#include "pictures/picture_budget.h"
#include "pictures/picture_drawing.h"

using namespace wufu::pictures;

namespace {

// What one run may decode: a picture of up to a megabyte of pixels (about 512 x 512 with alpha).
// Larger claims are refused by the budget after their header, which is what a window does at its
// own, larger limit; the decoders' work beyond the header is the same at any size.
constexpr std::int64_t run_budget = std::int64_t{1} << 20;
// Frames of an animated GIF read per run, at most, whatever the number it holds.
constexpr int max_frames = 6;

void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> image(data, size);
  const auto budget = PictureBudget::make(run_budget);
  const auto claim = claim_picture(image);
  auto picture = decode_picture(image, *budget);
  if (!picture) {
    check(budget->used() == 0);
    return 0;
  }
  // A picture is what its header claimed, with every pixel's bytes and those bytes held.
  check(claim && claim->width == picture->width && claim->height == picture->height &&
        claim->layout == picture->layout && claim->kind == picture->kind);
  check(picture->width > 0 && picture->height > 0 &&
        picture->pixels.size() == static_cast<std::size_t>(picture->row_bytes()) * picture->height);
  check(picture->reservation.bytes() == std::int64_t(picture->pixels.size()) &&
        budget->used() == picture->reservation.bytes());

  // The client size comes from the input too, so placement sees small and odd sizes.
  const int w = 1 + (size > 0 ? data[size - 1] % 61 : 0);
  const int h = 1 + (size > 1 ? data[size - 2] % 53 : 0);
  const PlacedRect placed = fitted_placement(w, h, picture->width, picture->height);
  check(placed.width >= 0 && placed.height >= 0 && placed.width <= std::max(w, picture->width) &&
        placed.height <= std::max(h, picture->height));
  QImage target(w, h, QImage::Format_RGB32);
  target.fill(Qt::black);
  {
    QPainter painter(&target);
    painter.setClipRect(0, 0, w, h);
    PictureDrawing drawing(std::move(*picture));
    // Natural size, clipped to the client: drawn from the decoded pixels (or their composition).
    drawing.draw(painter, {0, 0, {}, {}}, qRgb(0, 0, 0), 24);
    drawing.draw(painter, {placed.left, placed.top, placed.width, placed.height}, qRgb(1, 2, 3),
                 24);
    drawing.draw(painter, {0, 0, w, h}, qRgb(200, 100, 50), 16);
    // A GIF of more than one frame: its next frames, each drawn as the first was, past the end
    // of a play when the GIF is short.
    auto animation =
        GifAnimation::open(image, [&](std::int64_t bytes) { return budget->reserve(bytes); });
    if (animation) {
      check(animation->width() == drawing.picture().width &&
            animation->height() == drawing.picture().height);
      for (int i = 0; i < max_frames; ++i) {
        if (!drawing.change_picture([&](DecodedPicture& p) { return animation->advance(p); }))
          break;
        check(animation->delay_ms() >= shortest_frame_delay_ms);
        drawing.draw(painter, {placed.left, placed.top, placed.width, placed.height}, qRgb(1, 2, 3),
                     24);
      }
    }
  }
  picture.reset();
  check(budget->used() == 0);
  return 0;
}
