// JPEG pictures, decoded with libjpeg from memory into red, green, blue.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "pictures/decoded_picture.h"

namespace wufu::pictures {

// Decodes with the library's default decompression settings, baseline and progressive alike.
// The decoder's error exit gives no picture; its warnings and trace messages are dropped. Data
// that end early are finished with a supplied end-of-image marker and decode with what was read;
// empty data are an error. Greyscale output is written to all three channels and CMYK output is
// converted, so every pixel of a decoded picture is set. The gate is asked once the header is
// read, before anything is allocated for the pixels.
//
// A single-scan picture whose data end early (a hostile one may claim thousands of rows more than
// its bytes hold) decodes only until the rows that no data give have settled; the rest of the
// picture is that row repeated, exactly what decoding every row would give.
struct JpegDecodeTrace {
  std::uint32_t rows_decoded = 0;    // the rows the library produced
  bool filled_from_no_data = false;  // the rest was copied
};
std::optional<DecodedPicture> decode_jpeg(std::span<const std::uint8_t> image,
                                          const PixelGate& gate = {},
                                          JpegDecodeTrace* trace = nullptr);
// The size and layout that decode_jpeg would give, from the header alone.
std::optional<PictureClaim> claim_jpeg(std::span<const std::uint8_t> image);

}  // namespace wufu::pictures
