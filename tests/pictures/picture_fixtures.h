// Small pictures made in the tests with libjpeg's compressor and libpng's writers.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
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

// PCX: a header and run-length rows, put together by the tests so that any part can be damaged.
struct PcxHeader {
  int version = 5;
  int encoding = 1;
  int bits = 8;  // per pixel per plane
  int planes = 1;
  int x_min = 0;
  int y_min = 0;
  int x_max = 0;  // the right column: width - 1 + x_min
  int y_max = 0;
  int bytes_per_line = 0;  // per plane
  // The header's sixteen colours (red, green, blue each); zeros when empty.
  std::vector<std::uint8_t> sixteen;
};
// The 128 bytes of the header.
Bytes pcx_header(const PcxHeader& header);
// One row of all planes, run-length encoded on its own: runs of 2 to 63 equal bytes, and single
// bytes of 0xC0 or above, as a run; other single bytes as themselves.
Bytes pcx_row(const Bytes& row);
// The marker 0C and the 256 colours (768 bytes, red, green, blue; padded with zeros).
Bytes pcx_palette(const Bytes& colours);
// A whole picture: the header, every row of `rows` (height rows of planes * bytes per line
// bytes each) encoded, and the palette when given.
Bytes encode_pcx(const PcxHeader& header, const Bytes& rows,
                 const std::optional<Bytes>& palette = std::nullopt);

// GIF89a, written with LZW codes that never grow past the first width (a clear code every few
// pixels), so that any frame can be written simply.
struct GifFrame {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Bytes indices;        // width * height palette indices, rows top first
  bool control = true;  // a graphic control extension before the frame
  int delay_centiseconds = 0;
  int disposal = 0;      // 0 none, 1 keep, 2 background, 3 previous
  int transparent = -1;  // the transparent index, or -1 for none
};
struct GifRecipe {
  int width = 0;
  int height = 0;
  // Red, green, blue; at most 256, padded with black to a power of two of at least 4.
  std::vector<std::array<std::uint8_t, 3>> palette;
  // The Netscape extension's loop count (0 loops forever); none without a value.
  std::optional<int> loops;
  std::vector<GifFrame> frames;
};
Bytes encode_gif(const GifRecipe& recipe);
// A frame of the whole picture in one colour.
GifFrame gif_fill(const GifRecipe& recipe, std::uint8_t index, int delay_centiseconds = 0);

// The palette of the GIF cases: 0 black, 1 red, 2 green, 3 blue, then two colours of their own (5
// often the transparent index).
extern const std::vector<std::array<std::uint8_t, 3>> gif_colours;
// A GIF of `width` x `height` pixels over gif_colours, with the loop count `loops`; no frames yet.
GifRecipe gif_recipe(int width, int height, std::optional<int> loops);
// Adds `count` frames of the whole picture, one colour each in turn from index 1: red, green,
// blue, red, ... over gif_colours; the i-th frame's delay is delays[i % delays.size()].
void add_colour_frames(GifRecipe& recipe, int count, const std::vector<int>& delays);

}  // namespace wufu::pictures::testing
