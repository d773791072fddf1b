#include "pictures/jpeg_decoding.h"

// jpeglib.h expects FILE and size_t to be declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
// The message codes, to tell the warning of data running out from the others.
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <new>
#include <vector>

namespace wufu::pictures {

namespace {

// Real encoders write a dozen scans or so. A stream of hundreds of scans over a large picture
// costs a full pass over its coefficients each, so such a stream is refused rather than let run
// for minutes.
constexpr int max_scans = 500;

// libjpeg reports a fatal error through error_exit and expects it not to return. The escape
// point sits beside the library's error manager so that error_exit can find it.
struct ErrorManager {
  jpeg_error_mgr library;  // first member: the library's pointer to it is a pointer to this
  std::jmp_buf escape;
};

// Everything that is live while libjpeg may longjmp. All of it is trivially destructible; the
// buffers it points into are owned by decode_jpeg, above the escape point.
struct Session {
  jpeg_decompress_struct decompressor;
  ErrorManager error;
  jpeg_progress_mgr progress;
  const std::uint8_t* image;
  std::size_t image_size;
  std::uint8_t* pixels;       // output_width * output_height * 3 bytes
  std::uint8_t* scratch_row;  // one decoder row when its components are not red, green, blue
  JpegDecodeTrace* trace;
  // Set once the source has run out and supplied its end-of-image marker: every row after that
  // comes from no data.
  bool data_ended;
  JDIMENSION scanline_at_end;  // the output row the decoder had reached then
};

[[noreturn]] void escape(j_common_ptr common) {
  std::longjmp(reinterpret_cast<ErrorManager*>(common->err)->escape, 1);
}

// Warnings and trace messages are dropped; the two that tell of the scan data running out are
// noted: the source's end (it then supplies an end-of-image marker) and a marker met where the
// entropy-coded data were to go on. Either way the decoder goes on from no data.
void note_message(j_common_ptr common, int level) {
  if (level >= 0) return;
  const int code = common->err->msg_code;
  if (code != JWRN_JPEG_EOF && code != JWRN_HIT_MARKER) return;
  // The decompressor is the session's first member.
  Session& s = *reinterpret_cast<Session*>(common);
  if (!s.data_ended) {
    s.data_ended = true;
    s.scanline_at_end = s.decompressor.output_scanline;
  }
}
void drop_output(j_common_ptr) {}

void limit_scans(j_common_ptr common) {
  if (reinterpret_cast<j_decompress_ptr>(common)->input_scan_number > max_scans) escape(common);
}

// The only function that sets the escape point. Neither it nor any step has a local with a
// destructor, so a longjmp out of the library skips no destructor.
bool guarded(Session& session, bool (*step)(Session&)) {
  if (setjmp(session.error.escape) != 0) return false;
  return step(session);
}

bool read_header(Session& s) {
  s.decompressor.err = jpeg_std_error(&s.error.library);
  s.error.library.error_exit = escape;
  s.error.library.emit_message = note_message;
  s.error.library.output_message = drop_output;
  jpeg_create_decompress(&s.decompressor);
  // The memory source supplies an end-of-image marker when the data run out, and rejects data
  // that are empty from the start.
  jpeg_mem_src(&s.decompressor, s.image, static_cast<unsigned long>(s.image_size));
  if (jpeg_read_header(&s.decompressor, TRUE) != JPEG_HEADER_OK) return false;
  jpeg_calc_output_dimensions(&s.decompressor);
  return true;
}

void cmyk_to_rgb(const std::uint8_t* cmyk, std::uint8_t* rgb, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    // Adobe's files store the inks inverted (0 is full ink); others store them plainly.
    const unsigned k = inverted ? cmyk[3] : 255u - cmyk[3];
    for (int c = 0; c < 3; ++c) {
      const unsigned ink = inverted ? cmyk[c] : 255u - cmyk[c];
      rgb[c] = static_cast<std::uint8_t>((ink * k + 127) / 255);
    }
  }
}

// The output rows that one row of MCUs gives.
JDIMENSION imcu_rows(const jpeg_decompress_struct& d) {
#if JPEG_LIB_VERSION >= 70
  return JDIMENSION(d.max_v_samp_factor * d.min_DCT_v_scaled_size);
#else
  return JDIMENSION(d.max_v_samp_factor * d.min_DCT_scaled_size);
#endif
}

bool all_rows_alike(const std::uint8_t* first, std::size_t row_bytes, JDIMENSION rows) {
  for (JDIMENSION r = 1; r < rows; ++r) {
    if (std::memcmp(first, first + row_bytes * r, row_bytes) != 0) return false;
  }
  return true;
}

// A single-scan, Huffman-coded picture without restart points whose data have run out decodes
// every further MCU from no data, the same for each (an arithmetic decoder goes on working on
// the zeros it is given, so its picture is decoded to the end). Once the rows well past the point
// where the data ended have come out alike, every row still to come is that row again: the rest of
// the picture is filled by copying it rather than by decoding a picture of any claimed height from
// nothing.
bool fill_from_no_data(Session& s, std::size_t row_bytes) {
  const jpeg_decompress_struct& d = s.decompressor;
  if (!s.data_ended || jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&d)) ||
      d.restart_interval != 0 || d.arith_code)
    return false;
  // Two rows of MCUs past the one the decoder had reached, beyond what smoothing and upsampling
  // draw from their neighbours.
  const JDIMENSION settled = 2 * imcu_rows(d);
  if (d.output_scanline < s.scanline_at_end + 2 * settled) return false;
  std::uint8_t* last_two = s.pixels + row_bytes * (d.output_scanline - settled);
  if (!all_rows_alike(last_two, row_bytes, settled)) return false;
  const std::uint8_t* last = s.pixels + row_bytes * (d.output_scanline - 1);
  for (JDIMENSION y = d.output_scanline; y < d.output_height; ++y)
    std::memcpy(s.pixels + row_bytes * y, last, row_bytes);
  if (s.trace != nullptr) s.trace->filled_from_no_data = true;
  return true;
}

bool decompress(Session& s) {
  jpeg_decompress_struct& d = s.decompressor;
  s.progress.progress_monitor = limit_scans;
  d.progress = &s.progress;
  if (!jpeg_start_decompress(&d)) return false;
  const JDIMENSION width = d.output_width;
  const std::size_t row_bytes = std::size_t{width} * 3;
  const bool inverted_cmyk = d.saw_Adobe_marker;
  while (d.output_scanline < d.output_height) {
    if (s.trace != nullptr) s.trace->rows_decoded = d.output_scanline;
    if (fill_from_no_data(s, row_bytes)) return true;
    std::uint8_t* out = s.pixels + row_bytes * d.output_scanline;
    if (d.output_components == 3) {
      // Red, green, blue rows go straight into the picture, as many at once as the library
      // will give.
      JSAMPROW rows[16];
      JDIMENSION count = 0;
      for (; count < 16 && d.output_scanline + count < d.output_height; ++count)
        rows[count] = out + row_bytes * count;
      if (jpeg_read_scanlines(&d, rows, count) == 0) return false;
      continue;
    }
    JSAMPROW row = s.scratch_row;
    if (jpeg_read_scanlines(&d, &row, 1) != 1) return false;
    if (d.output_components == 1) {
      for (JDIMENSION x = 0; x < width; ++x) out[3 * x] = out[3 * x + 1] = out[3 * x + 2] = row[x];
    } else {
      cmyk_to_rgb(row, out, width, inverted_cmyk);
    }
  }
  if (s.trace != nullptr) s.trace->rows_decoded = d.output_scanline;
  jpeg_finish_decompress(&d);
  return true;
}

bool has_rgb_conversion(const jpeg_decompress_struct& d) {
  return d.output_components == 3 || d.output_components == 1 ||
         (d.output_components == 4 && d.out_color_space == JCS_CMYK);
}

// A session over the image whose header has been read, destroyed with it.
struct HeaderRead {
  Session session{};
  bool ok = false;

  explicit HeaderRead(std::span<const std::uint8_t> image) {
    session.image = image.data();
    session.image_size = image.size();
    ok = guarded(session, read_header);
    const jpeg_decompress_struct& d = session.decompressor;
    ok = ok && has_rgb_conversion(d) && fits_pixel_cap(d.output_width, d.output_height);
  }
  ~HeaderRead() { jpeg_destroy_decompress(&session.decompressor); }
  HeaderRead(const HeaderRead&) = delete;
  HeaderRead& operator=(const HeaderRead&) = delete;
};

}  // namespace

std::optional<PictureClaim> claim_jpeg(std::span<const std::uint8_t> image) {
  const HeaderRead header(image);
  if (!header.ok) return std::nullopt;
  const jpeg_decompress_struct& d = header.session.decompressor;
  return PictureClaim{PictureKind::jpeg, static_cast<int>(d.output_width),
                      static_cast<int>(d.output_height), PixelLayout::rgb};
}

std::optional<DecodedPicture> decode_jpeg(std::span<const std::uint8_t> image,
                                          const PixelGate& gate, JpegDecodeTrace* trace) {
  HeaderRead header(image);
  if (!header.ok) return std::nullopt;
  Session& session = header.session;
  session.trace = trace;
  const jpeg_decompress_struct& d = session.decompressor;

  DecodedPicture picture;
  picture.kind = PictureKind::jpeg;
  picture.width = static_cast<int>(d.output_width);
  picture.height = static_cast<int>(d.output_height);
  picture.layout = PixelLayout::rgb;
  auto reservation = pass_gate(gate, pixel_bytes(picture.width, picture.height, picture.layout));
  if (!reservation) return std::nullopt;
  picture.reservation = std::move(*reservation);
  std::vector<std::uint8_t> scratch;
  try {
    picture.pixels.resize(std::size_t(picture.row_bytes()) * picture.height);
    if (d.output_components != 3) scratch.resize(std::size_t{d.output_width} * d.output_components);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
  session.pixels = picture.pixels.data();
  session.scratch_row = scratch.empty() ? nullptr : scratch.data();
  if (!guarded(session, decompress)) return std::nullopt;
  return picture;
}

}  // namespace wufu::pictures
