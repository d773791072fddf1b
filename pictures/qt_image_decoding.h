// The picture kinds that no stored picture uses (BMP, icon, cursor, GIF), decoded through Qt's
// image readers into straight BGRA. A GIF gives its first frame.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "pictures/decoded_picture.h"

namespace wufu::pictures {

// `kind` names the reader; a kind without one (PCX, which has a decoder of its own, or none) gives
// no picture, and so does a picture whose header does not tell its size. The gate is asked before
// the reader decodes.
std::optional<DecodedPicture> decode_with_qt(std::span<const std::uint8_t> image, PictureKind kind,
                                             const PixelGate& gate = {});
// The size and layout that decode_with_qt would give, from the header alone.
std::optional<PictureClaim> claim_with_qt(std::span<const std::uint8_t> image, PictureKind kind);

}  // namespace wufu::pictures
