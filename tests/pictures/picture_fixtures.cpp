/*
 * Builds encoded picture files in memory for the picture tests: JPEG through libjpeg, PNG through
 * libpng's simplified writer or its row writer with a colour-key tRNS chunk, and PCX and GIF byte
 * by byte. Further helpers rewrite the stored width and height of an encoded PNG or JPEG. Another
 * helper decodes a JPEG to RGB rows with libjpeg, for use as a reference. The GIF writer sends
 * each index as its own literal LZW code and clears the code table often enough that the code
 * width never grows. Each encoder returns a new Bytes value, and the only data shared between
 * calls is the constant gif_colours palette.
 */
#include "tests/pictures/picture_fixtures.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace wufu::pictures::testing {

namespace {

// Maps the component count to libjpeg's input colour space; counts other than 1, 3 and 4 give
// JCS_UNKNOWN.
J_COLOR_SPACE colour_space(int components) {
  switch (components) {
    case 1:
      return JCS_GRAYSCALE;
    case 3:
      return JCS_RGB;
    case 4:
      return JCS_CMYK;
    default:
      return JCS_UNKNOWN;
  }
}

void put_u32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  // Writes value big-endian, most significant byte first at bytes[at]; the four bytes must already
  // exist.
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

}  // namespace

// colour is called once per pixel, row by row, and gives three bytes each, so the result holds
// width * height * 3 bytes.
Bytes rgb_pixels(int width, int height,
                 const std::function<std::array<std::uint8_t, 3>(int, int)>& colour) {
  Bytes pixels;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      for (std::uint8_t c : colour(x, y)) pixels.push_back(c);
  return pixels;
}

Bytes encode_jpeg(const JpegRecipe& recipe, const Bytes& pixels) {
  jpeg_compress_struct compressor{};
  jpeg_error_mgr error{};
  // The fixtures are well formed: an encoder error is a fault of the test itself, and the
  // library's own error exit ends the test program with its message.
  compressor.err = jpeg_std_error(&error);
  jpeg_create_compress(&compressor);
  unsigned char* out = nullptr;
  unsigned long out_size = 0;
  // libjpeg allocates the output buffer and sets its size by jpeg_finish_compress; the bytes are
  // then copied out and the buffer is freed with std::free.
  jpeg_mem_dest(&compressor, &out, &out_size);
  compressor.image_width = recipe.width;
  compressor.image_height = recipe.height;
  compressor.input_components = recipe.components;
  compressor.in_color_space = colour_space(recipe.components);
  // Defaults come after the input colour space, which they read, and before quality, progression
  // and sampling, which they would overwrite.
  jpeg_set_defaults(&compressor);
  jpeg_set_quality(&compressor, recipe.quality, TRUE);
  if (recipe.progressive) jpeg_simple_progression(&compressor);
  compressor.restart_in_rows = recipe.restart_rows;
  compressor.arith_code = recipe.arithmetic ? TRUE : FALSE;
  // Once the first component is also 1 x 1, every component has the same sampling, so colour is
  // not subsampled.
  if (recipe.full_chroma)
    compressor.comp_info[0].h_samp_factor = compressor.comp_info[0].v_samp_factor = 1;
  jpeg_start_compress(&compressor, TRUE);
  // pixels must hold height rows of width * components bytes each.
  const std::size_t row_bytes = std::size_t(recipe.width) * recipe.components;
  while (compressor.next_scanline < compressor.image_height) {
    JSAMPROW row = const_cast<std::uint8_t*>(pixels.data()) + row_bytes * compressor.next_scanline;
    jpeg_write_scanlines(&compressor, &row, 1);
  }
  jpeg_finish_compress(&compressor);
  Bytes jpeg(out, out + out_size);
  jpeg_destroy_compress(&compressor);
  std::free(out);
  return jpeg;
}

namespace {

// library comes first, so the jpeg_error_mgr pointer that libjpeg holds can be cast back to the
// whole struct in reference_escape.
struct ReferenceError {
  jpeg_error_mgr library;
  std::jmp_buf escape;
};

// Replaces libjpeg's error exit: it jumps back to the setjmp in reference_decode, which then
// returns false.
[[noreturn]] void reference_escape(j_common_ptr common) {
  std::longjmp(reinterpret_cast<ReferenceError*>(common->err)->escape, 1);
}
// Drops warning and trace messages, so a damaged JPEG decodes without output.
void reference_quiet(j_common_ptr, int) {}

// Decodes into `out`; false on the library's error exit. No local here has a destructor.
bool reference_decode(jpeg_decompress_struct& d, ReferenceError& error, const Bytes& jpeg,
                      Bytes& out) {
  if (setjmp(error.escape) != 0) return false;
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, jpeg.data(), static_cast<unsigned long>(jpeg.size()));
  jpeg_read_header(&d, TRUE);
  // Asks for RGB output whatever the source colour space, so each row is output_width * 3 bytes.
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  out.resize(std::size_t(d.output_width) * d.output_height * 3);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = out.data() + std::size_t(d.output_width) * 3 * d.output_scanline;
    jpeg_read_scanlines(&d, &row, 1);
  }
  return true;
}

}  // namespace

Bytes reference_jpeg_rows(const Bytes& jpeg) {
  jpeg_decompress_struct d{};
  ReferenceError error{};
  // The handlers are installed before jpeg_create_decompress, which reference_decode calls only
  // after its setjmp.
  d.err = jpeg_std_error(&error.library);
  error.library.error_exit = reference_escape;
  error.library.emit_message = reference_quiet;
  Bytes out;
  const bool ok = reference_decode(d, error, jpeg, out);
  // Called after success and after failure, so the decoder's memory is released either way.
  jpeg_destroy_decompress(&d);
  // A failed decode returns empty, and any rows already read are discarded.
  return ok ? out : Bytes{};
}

Bytes encode_png(int width, int height, std::uint32_t format, const void* pixels,
                 const void* colormap, int colormap_entries) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  image.colormap_entries = colormap_entries;
  png_alloc_size_t size = 0;
  // The first call with a null buffer only measures; the second writes into a buffer of that size
  // and may report a smaller final size, hence the resize.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap))
    throw std::runtime_error("png size");
  Bytes png(size);
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, pixels, 0, colormap))
    throw std::runtime_error(image.message);
  png.resize(size);
  return png;
}

// Writes width * height * 3 RGB bytes row by row, with tRNS naming key as the transparent colour;
// the write callback appends each piece of output to out.
Bytes encode_png_with_colour_key(int width, int height, const Bytes& rgb,
                                 std::array<std::uint8_t, 3> key) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  Bytes out;
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<Bytes*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color_16 transparent{};
  transparent.red = key[0];
  transparent.green = key[1];
  transparent.blue = key[2];
  // For an RGB image tRNS carries one colour instead of alphas per entry, so the alpha array is
  // null with a count of 0.
  png_set_tRNS(png, info, nullptr, 0, &transparent);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, const_cast<std::uint8_t*>(rgb.data()) + std::size_t(y) * width * 3);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes with_png_size(Bytes png, std::uint32_t width, std::uint32_t height) {
  // Signature (8), IHDR length (4), type (4), then width and height; the CRC covers type and data.
  put_u32(png, 16, width);
  put_u32(png, 20, height);
  // The CRC covers 17 bytes from offset 12 and is stored after the 13 data bytes, at 8 + 4 + 4 +
  // 13 = 29.
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, png.data() + 12, 4 + 13));
  put_u32(png, 29, crc);
  return png;
}

Bytes with_jpeg_size(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
  // Scans from offset 2, past the start marker, for the first 0xFF C0 or 0xFF C2; i + 9 < size
  // keeps i + 8 in range.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    // SOF0 or SOF2: length (2), precision (1), height (2), width (2).
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      // Height and then width are stored big-endian, offsets 5 to 8 from the 0xFF byte.
      jpeg[i + 5] = height >> 8;
      jpeg[i + 6] = height & 0xFF;
      jpeg[i + 7] = width >> 8;
      jpeg[i + 8] = width & 0xFF;
      return jpeg;
    }
  }
  // Thrown when neither frame header appears.
  throw std::runtime_error("no frame header");
}

namespace {

void put_u16_le(Bytes& bytes, std::size_t at, int value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void append_u16_le(Bytes& bytes, int value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// LZW codes of `width` bits, least significant bit first, in sub-blocks of at most 255 bytes.
class CodeWriter {
 public:
  // Each put adds width bits above those still pending and emits whole bytes, low bits first;
  // fewer than 8 bits stay in bits_ afterwards.
  explicit CodeWriter(int width) : width_(width) {}
  void put(unsigned code) {
    bits_ |= std::uint64_t(code) << count_;
    count_ += width_;
    while (count_ >= 8) {
      bytes_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
      bits_ >>= 8;
      count_ -= 8;
    }
  }
  Bytes blocks() {
    // A final partial byte is padded with zero high bits.
    if (count_ > 0) bytes_.push_back(static_cast<std::uint8_t>(bits_ & 0xFF));
    count_ = 0;
    Bytes out;
    // Each sub-block starts with its length and a zero byte ends them all: 300 bytes become a
    // 255-byte block, a 45-byte block and 0.
    for (std::size_t at = 0; at < bytes_.size(); at += 255) {
      const std::size_t n = std::min<std::size_t>(255, bytes_.size() - at);
      out.push_back(static_cast<std::uint8_t>(n));
      out.insert(out.end(), bytes_.begin() + at, bytes_.begin() + at + n);
    }
    out.push_back(0);
    return out;
  }

 private:
  int width_;
  std::uint64_t bits_ = 0;
  int count_ = 0;
  Bytes bytes_;
};

}  // namespace

// Fills a 128-byte little-endian PCX header; the 16-colour palette at offset 16 takes at most 48
// bytes of h.sixteen, and the rest stays zero.
Bytes pcx_header(const PcxHeader& h) {
  Bytes b(128, 0);
  b[0] = 0x0A;
  b[1] = static_cast<std::uint8_t>(h.version);
  b[2] = static_cast<std::uint8_t>(h.encoding);
  b[3] = static_cast<std::uint8_t>(h.bits);
  put_u16_le(b, 4, h.x_min);
  put_u16_le(b, 6, h.y_min);
  put_u16_le(b, 8, h.x_max);
  put_u16_le(b, 10, h.y_max);
  put_u16_le(b, 12, 72);
  put_u16_le(b, 14, 72);
  for (std::size_t i = 0; i < h.sixteen.size() && i < 48; ++i) b[16 + i] = h.sixteen[i];
  b[65] = static_cast<std::uint8_t>(h.planes);
  put_u16_le(b, 66, h.bytes_per_line);
  put_u16_le(b, 68, 1);
  return b;
}

Bytes pcx_row(const Bytes& row) {
  Bytes out;
  for (std::size_t i = 0; i < row.size();) {
    std::size_t n = 1;
    while (i + n < row.size() && n < 63 && row[i + n] == row[i]) ++n;
    // A run needs a count byte 0xC0 | n, and so does a single byte with both top bits set, which
    // would otherwise read as a count; runs stop at 63, the largest six-bit count. {5, 5, 5, 0xC8}
    // becomes 0xC3 5 0xC1 0xC8.
    if (n > 1 || row[i] >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | n));
    out.push_back(row[i]);
    i += n;
  }
  return out;
}

Bytes pcx_palette(const Bytes& colours) {
  // A 0x0C byte, then 256 colours of three bytes; colours past 768 bytes are cut and missing ones
  // stay zero.
  Bytes out(769, 0);
  out[0] = 0x0C;
  std::copy_n(colours.begin(), std::min<std::size_t>(colours.size(), 768), out.begin() + 1);
  return out;
}

Bytes encode_pcx(const PcxHeader& header, const Bytes& rows, const std::optional<Bytes>& palette) {
  Bytes out = pcx_header(header);
  // Each encoded line holds every plane of one row, bytes_per_line bytes per plane.
  const std::size_t line = std::size_t(header.bytes_per_line) * header.planes;
  // Lines are encoded separately, so no run crosses a line; a trailing partial line is dropped,
  // and a zero line length encodes no rows.
  for (std::size_t at = 0; line > 0 && at + line <= rows.size(); at += line) {
    const Bytes encoded = pcx_row(Bytes(rows.begin() + at, rows.begin() + at + line));
    out.insert(out.end(), encoded.begin(), encoded.end());
  }
  if (palette) {
    const Bytes p = pcx_palette(*palette);
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

Bytes encode_gif(const GifRecipe& recipe) {
  // The smallest table of at least 4 entries that holds the palette: 6 colours give 3 bits and 8
  // entries.
  int table_bits = 2;
  while ((std::size_t(1) << table_bits) < recipe.palette.size()) ++table_bits;
  Bytes out = {'G', 'I', 'F', '8', '9', 'a'};
  append_u16_le(out, recipe.width);
  append_u16_le(out, recipe.height);
  // Sets the global table flag, with colour resolution and table size both given as table_bits -
  // 1.
  out.push_back(static_cast<std::uint8_t>(0x80 | ((table_bits - 1) << 4) | (table_bits - 1)));
  out.push_back(0);  // background index
  out.push_back(0);  // aspect
  // Entries past the palette are written as black.
  for (std::size_t i = 0; i < (std::size_t(1) << table_bits); ++i) {
    const std::array<std::uint8_t, 3> c =
        i < recipe.palette.size() ? recipe.palette[i] : std::array<std::uint8_t, 3>{};
    out.insert(out.end(), c.begin(), c.end());
  }
  if (recipe.loops) {
    const Bytes netscape = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S',  'C',
                            'A',  'P',  'E',  '2', '.', '0', 0x03, 0x01};
    out.insert(out.end(), netscape.begin(), netscape.end());
    // The loop count follows the Netscape sub-block header.
    append_u16_le(out, *recipe.loops);
    out.push_back(0);
  }
  const unsigned clear = 1u << table_bits;
  // After a clear code the table holds clear + 2 codes; each literal after the first adds one.
  // Clearing again before it reaches the next power of two keeps the codes one width.
  const std::size_t literals_per_clear = std::max(1u, clear - 3);
  for (const GifFrame& f : recipe.frames) {
    if (f.control) {
      out.insert(out.end(), {0x21, 0xF9, 0x04});
      // Disposal sits in bits 2 to 4 and bit 0 flags a transparent index; a negative transparent
      // means none, and index 0 is written.
      out.push_back(static_cast<std::uint8_t>((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0)));
      append_u16_le(out, f.delay_centiseconds);
      out.push_back(static_cast<std::uint8_t>(f.transparent >= 0 ? f.transparent : 0));
      out.push_back(0);
    }
    out.push_back(0x2C);
    append_u16_le(out, f.left);
    append_u16_le(out, f.top);
    append_u16_le(out, f.width);
    append_u16_le(out, f.height);
    // No local colour table and no interlace; the next byte is the LZW minimum code size.
    out.push_back(0);
    out.push_back(static_cast<std::uint8_t>(table_bits));
    // Codes start one bit wider than a palette index, to make room for the clear and end codes.
    CodeWriter codes(table_bits + 1);
    codes.put(clear);
    for (std::size_t i = 0; i < f.indices.size(); ++i) {
      if (i > 0 && i % literals_per_clear == 0) codes.put(clear);
      codes.put(f.indices[i]);
    }
    // The end-of-information code closes the frame's data.
    codes.put(clear + 1);
    const Bytes blocks = codes.blocks();
    out.insert(out.end(), blocks.begin(), blocks.end());
  }
  out.push_back(0x3B);
  return out;
}

// Builds a frame that covers the whole canvas with every pixel set to index; its other fields keep
// their GifFrame defaults.
GifFrame gif_fill(const GifRecipe& recipe, std::uint8_t index, int delay_centiseconds) {
  GifFrame f;
  f.width = recipe.width;
  f.height = recipe.height;
  f.indices.assign(std::size_t(f.width) * f.height, index);
  f.delay_centiseconds = delay_centiseconds;
  return f;
}

const std::vector<std::array<std::uint8_t, 3>> gif_colours = {
    {0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {10, 20, 30}, {200, 100, 50}};

GifRecipe gif_recipe(int width, int height, std::optional<int> loops) {
  GifRecipe r;
  r.width = width;
  r.height = height;
  r.palette = gif_colours;
  r.loops = loops;
  return r;
}

void add_colour_frames(GifRecipe& recipe, int count, const std::vector<int>& delays) {
  for (int i = 0; i < count; ++i) {
    recipe.frames.push_back(
        gif_fill(recipe, std::uint8_t(1 + i % 3), delays[std::size_t(i) % delays.size()]));
  }
}

}  // namespace wufu::pictures::testing
