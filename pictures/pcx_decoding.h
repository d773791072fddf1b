// PCX pictures (ZSoft's Paintbrush format): 8 bits per pixel with the 256-colour palette at the
// end of the file, or three planes of red, green and blue; 1 bit per pixel in one to four planes.
// Decoded here into red, green, blue.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "pictures/decoded_picture.h"

namespace wufu::pictures {

// Why a PCX picture gave none: kept by a caller that wants to say so, and by the tests.
enum class PcxFailure {
  none,
  // Fewer than the 128 bytes of the header, or a header that names no PCX picture: another
  // manufacturer byte, or an encoding other than run-length.
  header,
  // A window whose right edge lies left of its left one (or bottom above top), or more pixels
  // than the pixel cap.
  size,
  // A depth and plane count not decoded here: 8 bits in 1 or 3 planes and 1 bit in 1 to 4
  // planes are.
  unsupported,
  // Bytes per line (per plane) too few to hold a row of the picture.
  bytes_per_line,
  // An 8-bit, one-plane picture without the 256-colour palette: the last 769 bytes of the
  // file are not the marker 0C followed by 768 bytes of red, green, blue.
  missing_palette,
  // The image data end before the last row, or hold fewer bytes than the rows need at the best
  // run-length compression.
  truncated,
  // A run that goes on beyond the end of the row it began in (every row of all its planes is
  // encoded on its own).
  run_over_line_end,
  // The gate refused the pixel bytes (a window's picture budget), or they could not be had.
  no_memory,
};

// A short English phrase for the failure, for messages and test output.
const char* pcx_failure_text(PcxFailure failure);

// Decodes a PCX picture whose header and data are whole; every failure gives no picture and, when
// `failure` is given, says why there. The pixels are allocated only once the header, the palette
// and the length of the data have been checked and the gate has passed them, and each row is
// decoded into one line buffer of at most four planes of 65535 bytes.
std::optional<DecodedPicture> decode_pcx(std::span<const std::uint8_t> image,
                                         const PixelGate& gate = {}, PcxFailure* failure = nullptr);
// The size and layout that decode_pcx would give, from the header, the palette marker and the
// length of the data alone.
std::optional<PictureClaim> claim_pcx(std::span<const std::uint8_t> image,
                                      PcxFailure* failure = nullptr);

}  // namespace wufu::pictures
