// Small pictures made in the tests with libjpeg's compressor and libpng's writers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace wufu::pictures::testing {

using Bytes = std::vector<std::uint8_t>;

struct JpegRecipe {
  int width = 16;
  int height = 16;
  // 1 greyscale, 3 red-green-blue, 4 CMYK; any other count is written as unknown components.
  int components = 3;
  bool progressive = false;
  int quality = 95;
  // MCU rows between restart markers; 0 writes none.
  int restart_rows = 0;
  // Colour components at full resolution rather than the usual 2 x 2 subsampling.
  bool full_chroma = false;
  // Arithmetic coding instead of Huffman coding.
  bool arithmetic = false;
};

// `pixels` holds width * height * components bytes, rows top first.
Bytes encode_jpeg(const JpegRecipe& recipe, const Bytes& pixels);

// The red-green-blue rows that plain libjpeg gives for the image, decoded to its last row
// however early its data end; empty when the library refuses it. What the program's decoder
// gives is measured against it.
Bytes reference_jpeg_rows(const Bytes& jpeg);

// A picture of the given size whose pixel (x, y) is colour(x, y), red-green-blue.
Bytes rgb_pixels(int width, int height,
                 const std::function<std::array<std::uint8_t, 3>(int, int)>& colour);

// Writes with libpng's simplified writer; `format` is a PNG_FORMAT_* value, `pixels` its rows
// packed, `colormap` the palette for the colour-map formats.
Bytes encode_png(int width, int height, std::uint32_t format, const void* pixels,
                 const void* colormap = nullptr, int colormap_entries = 0);

// An 8-bit red-green-blue PNG with a tRNS chunk naming `key` as the transparent colour.
Bytes encode_png_with_colour_key(int width, int height, const Bytes& rgb,
                                 std::array<std::uint8_t, 3> key);

// The same PNG with the size in its header replaced and the header's CRC made right again.
Bytes with_png_size(Bytes png, std::uint32_t width, std::uint32_t height);

// The same JPEG with the size in its first frame header replaced.
Bytes with_jpeg_size(Bytes jpeg, std::uint16_t width, std::uint16_t height);

}  // namespace wufu::pictures::testing
