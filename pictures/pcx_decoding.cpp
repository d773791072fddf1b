#include "pictures/pcx_decoding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>
#include <vector>

namespace wufu::pictures {

namespace {

constexpr std::size_t header_bytes = 128;
// The 256-colour palette: the marker byte 0C and 256 entries of red, green, blue, at the very
// end of the file.
constexpr std::size_t palette_bytes = 1 + 256 * 3;
constexpr std::uint8_t palette_marker = 0x0C;
// A run byte carries 11 in its two high bits and its length, 0 to 63, in the six low ones.
constexpr std::uint8_t run_flags = 0xC0;
constexpr std::size_t longest_run = 0x3F;

using Rgb = std::array<std::uint8_t, 3>;

// The sixteen colours of the EGA's default palette, which pictures of PCX version 3 ("no palette
// information") take for 1-bit pictures of more than one plane.
constexpr Rgb default_sixteen[16] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

unsigned u16_at(std::span<const std::uint8_t> bytes, std::size_t offset) {
  return bytes[offset] | (unsigned(bytes[offset + 1]) << 8);
}

// What the header, the palette marker and the length of the data say, all checked.
struct Layout {
  int width = 0;
  int height = 0;
  int bits = 0;    // per pixel per plane: 1 or 8
  int planes = 0;  // 8 bits: 1 or 3; 1 bit: 1 to 4
  std::size_t bytes_per_line = 0;
  std::span<const std::uint8_t> data;     // the run-length encoded rows
  std::span<const std::uint8_t> palette;  // 768 bytes for an 8-bit picture of one plane
  // The colours of a 1-bit picture by the index its planes' bits make.
  std::array<Rgb, 16> sixteen{};

  std::size_t line_bytes() const { return bytes_per_line * std::size_t(planes); }
};

// The most bytes that `n` bytes of run-length data can give: a run of 63 from every two bytes,
// and one byte from a last one on its own.
std::int64_t most_decoded_bytes(std::size_t n) {
  return std::int64_t(n / 2) * std::int64_t(longest_run) + std::int64_t(n % 2);
}

std::optional<Layout> read_layout(std::span<const std::uint8_t> image, PcxFailure& failure) {
  if (image.size() < header_bytes || image[0] != 0x0A || image[2] != 1) {
    failure = PcxFailure::header;
    return std::nullopt;
  }
  Layout l;
  const unsigned version = image[1];
  const unsigned x_min = u16_at(image, 4), y_min = u16_at(image, 6);
  const unsigned x_max = u16_at(image, 8), y_max = u16_at(image, 10);
  if (x_max < x_min || y_max < y_min ||
      !fits_pixel_cap(std::int64_t(x_max) - x_min + 1, std::int64_t(y_max) - y_min + 1)) {
    failure = PcxFailure::size;
    return std::nullopt;
  }
  l.width = int(x_max - x_min + 1);
  l.height = int(y_max - y_min + 1);
  l.bits = image[3];
  l.planes = image[65];
  const bool eight_bit = l.bits == 8 && (l.planes == 1 || l.planes == 3);
  const bool one_bit = l.bits == 1 && l.planes >= 1 && l.planes <= 4;
  if (!eight_bit && !one_bit) {
    failure = PcxFailure::unsupported;
    return std::nullopt;
  }
  l.bytes_per_line = u16_at(image, 66);
  const std::size_t row_needs = l.bits == 8 ? std::size_t(l.width) : (std::size_t(l.width) + 7) / 8;
  if (l.bytes_per_line < row_needs) {
    failure = PcxFailure::bytes_per_line;
    return std::nullopt;
  }

  std::size_t data_end = image.size();
  if (l.bits == 8 && l.planes == 1) {
    if (image.size() < header_bytes + palette_bytes ||
        image[image.size() - palette_bytes] != palette_marker) {
      failure = PcxFailure::missing_palette;
      return std::nullopt;
    }
    data_end = image.size() - palette_bytes;
    l.palette = image.subspan(data_end + 1, palette_bytes - 1);
  }
  l.data = image.subspan(header_bytes, data_end - header_bytes);
  // Every byte of every row must come from the data: a header that claims more rows than its
  // data could hold is refused before anything is allocated for them.
  if (std::int64_t(l.line_bytes()) * l.height > most_decoded_bytes(l.data.size())) {
    failure = PcxFailure::truncated;
    return std::nullopt;
  }

  if (l.bits == 1) {
    if (l.planes == 1) {
      l.sixteen[0] = {0, 0, 0};
      l.sixteen[1] = {255, 255, 255};
    } else if (version == 3 || version == 0) {
      std::copy(std::begin(default_sixteen), std::end(default_sixteen), l.sixteen.begin());
    } else {
      for (std::size_t i = 0; i < 16; ++i)
        l.sixteen[i] = {image[16 + i * 3], image[17 + i * 3], image[18 + i * 3]};
    }
  }
  return l;
}

// Decodes the next row of all planes into `line`, from `at` on in the data. A run may not go on
// beyond the row's last byte.
PcxFailure decode_row(std::span<const std::uint8_t> data, std::size_t& at, std::uint8_t* line,
                      std::size_t line_bytes) {
  std::size_t filled = 0;
  while (filled < line_bytes) {
    if (at >= data.size()) return PcxFailure::truncated;
    const std::uint8_t b = data[at++];
    std::size_t count = 1;
    std::uint8_t value = b;
    if ((b & run_flags) == run_flags) {
      count = b & longest_run;
      if (at >= data.size()) return PcxFailure::truncated;
      value = data[at++];
    }
    if (count > line_bytes - filled) return PcxFailure::run_over_line_end;
    std::memset(line + filled, value, count);
    filled += count;
  }
  return PcxFailure::none;
}

void row_to_rgb(const Layout& l, const std::uint8_t* line, std::uint8_t* out) {
  const std::size_t bpl = l.bytes_per_line;
  if (l.bits == 8 && l.planes == 1) {
    for (int x = 0; x < l.width; ++x, out += 3)
      std::memcpy(out, l.palette.data() + std::size_t(line[x]) * 3, 3);
  } else if (l.bits == 8) {
    for (int x = 0; x < l.width; ++x, out += 3) {
      out[0] = line[x];
      out[1] = line[bpl + x];
      out[2] = line[2 * bpl + x];
    }
  } else {
    for (int x = 0; x < l.width; ++x, out += 3) {
      const std::size_t byte = std::size_t(x) / 8;
      const int shift = 7 - x % 8;
      unsigned index = 0;
      for (int p = 0; p < l.planes; ++p) index |= ((line[p * bpl + byte] >> shift) & 1u) << p;
      std::memcpy(out, l.sixteen[index].data(), 3);
    }
  }
}

PictureClaim claim_of(const Layout& l) {
  return PictureClaim{l.bits == 1 ? PictureKind::pcx1 : PictureKind::pcx8, l.width, l.height,
                      PixelLayout::rgb};
}

}  // namespace

const char* pcx_failure_text(PcxFailure failure) {
  switch (failure) {
    case PcxFailure::none:
      return "decoded";
    case PcxFailure::header:
      return "not a PCX header";
    case PcxFailure::size:
      return "size empty or beyond the pixel cap";
    case PcxFailure::unsupported:
      return "depth and planes not decoded";
    case PcxFailure::bytes_per_line:
      return "bytes per line too few for a row";
    case PcxFailure::missing_palette:
      return "256-colour palette missing";
    case PcxFailure::truncated:
      return "data end before the last row";
    case PcxFailure::run_over_line_end:
      return "run beyond the end of its row";
    case PcxFailure::no_memory:
      return "pixel bytes not had";
  }
  return "unknown";
}

std::optional<PictureClaim> claim_pcx(std::span<const std::uint8_t> image, PcxFailure* failure) {
  PcxFailure why = PcxFailure::none;
  const auto layout = read_layout(image, why);
  if (failure != nullptr) *failure = why;
  if (!layout) return std::nullopt;
  return claim_of(*layout);
}

std::optional<DecodedPicture> decode_pcx(std::span<const std::uint8_t> image, const PixelGate& gate,
                                         PcxFailure* failure) {
  PcxFailure why = PcxFailure::none;
  const auto fail = [&](PcxFailure reason) -> std::optional<DecodedPicture> {
    if (failure != nullptr) *failure = reason;
    return std::nullopt;
  };
  const auto layout = read_layout(image, why);
  if (!layout) return fail(why);
  const Layout& l = *layout;
  const PictureClaim claim = claim_of(l);

  DecodedPicture picture;
  picture.kind = claim.kind;
  picture.width = l.width;
  picture.height = l.height;
  picture.layout = PixelLayout::rgb;
  auto reservation = pass_gate(gate, claim.bytes());
  if (!reservation) return fail(PcxFailure::no_memory);
  picture.reservation = std::move(*reservation);
  std::vector<std::uint8_t> line;
  try {
    line.resize(l.line_bytes());
    picture.pixels.resize(std::size_t(picture.row_bytes()) * picture.height);
  } catch (const std::bad_alloc&) {
    return fail(PcxFailure::no_memory);
  }

  std::size_t at = 0;
  for (int y = 0; y < l.height; ++y) {
    why = decode_row(l.data, at, line.data(), line.size());
    if (why != PcxFailure::none) return fail(why);
    row_to_rgb(l, line.data(), picture.pixels.data() + std::size_t(picture.row_bytes()) * y);
  }
  if (failure != nullptr) *failure = PcxFailure::none;
  return picture;
}

}  // namespace wufu::pictures
