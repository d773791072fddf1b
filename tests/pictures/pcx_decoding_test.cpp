// PCX pictures: every depth and plane count that decodes, given in red, green, blue exactly, and
// every damage that gives no picture with the reason it gives.
#include "pictures/pcx_decoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pictures/decoded_picture.h"
#include "tests/pictures/picture_fixtures.h"

namespace wufu::pictures {
namespace {

using testing::Bytes;
using testing::encode_pcx;
using testing::pcx_header;
using testing::pcx_palette;
using testing::pcx_row;
using testing::PcxHeader;

// Colour i of the palette: no two alike, and entries of 0xC0 and above (written as runs of one).
Bytes ramp_palette() {
  Bytes p;
  for (int i = 0; i < 256; ++i)
    p.insert(p.end(), {std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)});
  return p;
}

PcxHeader header_of(int width, int height, int bits, int planes, int bytes_per_line,
                    int version = 5) {
  PcxHeader h;
  h.version = version;
  h.bits = bits;
  h.planes = planes;
  h.x_max = width - 1;
  h.y_max = height - 1;
  h.bytes_per_line = bytes_per_line;
  return h;
}

struct GoodCase {
  std::string name;
  Bytes image;
  PictureKind kind;
  int width;
  int height;
  Bytes rgb;  // the decoded rows
};

std::vector<GoodCase> good_cases() {
  std::vector<GoodCase> cases;
  const Bytes palette = ramp_palette();
  const auto colour = [&](int i) {
    return Bytes(palette.begin() + i * 3, palette.begin() + i * 3 + 3);
  };
  const auto join = [](std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
  };
  {
    // 3 x 2 in 4 bytes a line: the padding byte is not a pixel. Indices of 0xC0 and above, and
    // a run of three.
    const Bytes rows = {0x00, 0xC1, 0xFF, 0x77, 0x05, 0x05, 0x05, 0x00};
    cases.push_back(
        {"8-bit palette, padded lines", encode_pcx(header_of(3, 2, 8, 1, 4), rows, palette),
         PictureKind::pcx8, 3, 2,
         join({colour(0x00), colour(0xC1), colour(0xFF), colour(5), colour(5), colour(5)})});
  }
  {
    // A window that does not start at (0, 0): the size is its extent.
    PcxHeader h = header_of(1, 1, 8, 1, 2, 0);
    h.x_min = 10, h.x_max = 11, h.y_min = 7, h.y_max = 7;
    cases.push_back({"8-bit palette, version 0, window from (10, 7)",
                     encode_pcx(h, {0x10, 0x20}, palette), PictureKind::pcx8, 2, 1,
                     join({colour(0x10), colour(0x20)})});
  }
  {
    // Three planes of 2 bytes for 2 x 1: red, then green, then blue.
    const Bytes rows = {10, 20, 30, 40, 50, 60};
    cases.push_back({"8-bit, three planes", encode_pcx(header_of(2, 1, 8, 3, 2), rows),
                     PictureKind::pcx8, 2, 1, Bytes{10, 30, 50, 20, 40, 60}});
  }
  {
    // 10 x 2 black and white in 2 bytes a line: bit 7 is the leftmost pixel.
    const Bytes rows = {0b10100000, 0b01000000, 0xFF, 0b11000000};
    Bytes rgb;
    const int bits[2][10] = {{1, 0, 1, 0, 0, 0, 0, 0, 0, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
    for (const auto& row : bits) {
      for (const int b : row) rgb.insert(rgb.end(), 3, b ? 255 : 0);
    }
    cases.push_back({"1-bit, one plane", encode_pcx(header_of(10, 2, 1, 1, 2, 3), rows),
                     PictureKind::pcx1, 10, 2, rgb});
  }
  {
    // Four planes, one byte each, for 4 pixels: index = plane bits, plane 0 the lowest. Version
    // 3 carries no palette: the EGA's sixteen colours.
    const Bytes rows = {0b10000000, 0b01000000, 0b00100000, 0b00010000};
    cases.push_back(
        {"1-bit, four planes, the default sixteen colours",
         encode_pcx(header_of(4, 1, 1, 4, 1, 3), rows), PictureKind::pcx1, 4, 1,
         Bytes{0x00, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0xAA, 0x00, 0x00, 0x55, 0x55, 0x55}});
  }
  {
    // Version 5 names its sixteen colours in the header.
    PcxHeader h = header_of(2, 1, 1, 2, 1);
    h.sixteen = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    cases.push_back({"1-bit, two planes, the header's colours",
                     encode_pcx(h, {0b10000000, 0b01000000}), PictureKind::pcx1, 2, 1,
                     Bytes{1, 2, 3, 4, 5, 6}});
  }
  return cases;
}

TEST(PcxDecoding, DecodesEveryDepthAndPlaneCountToRedGreenBlue) {
  for (const GoodCase& c : good_cases()) {
    SCOPED_TRACE(c.name);
    PcxFailure failure = PcxFailure::header;
    const auto picture = decode_pcx(c.image, {}, &failure);
    ASSERT_TRUE(picture) << pcx_failure_text(failure);
    EXPECT_EQ(failure, PcxFailure::none);
    EXPECT_EQ(picture->kind, c.kind);
    EXPECT_EQ(picture->layout, PixelLayout::rgb);
    ASSERT_EQ(picture->width, c.width);
    ASSERT_EQ(picture->height, c.height);
    EXPECT_EQ(Bytes(picture->pixels.begin(), picture->pixels.end()), c.rgb);
    // The claim from the header alone is what decoding gives.
    const auto claim = claim_pcx(c.image);
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->kind, c.kind);
    EXPECT_EQ(claim->width, c.width);
    EXPECT_EQ(claim->height, c.height);
    EXPECT_EQ(claim->bytes(), std::int64_t(picture->pixels.size()));
  }
}

// Recognised by their first bytes, the two kinds decode through the common entry (the 1-bit kind
// only as version 3, as the recognition asks).
TEST(PcxDecoding, DecodesThroughTheCommonEntry) {
  for (const GoodCase& c : good_cases()) {
    if (c.kind == PictureKind::pcx1 && c.image[1] != 3) continue;
    SCOPED_TRACE(c.name);
    ASSERT_EQ(recognise_picture(c.image), c.kind);
    const auto picture = decode_picture(c.image);
    ASSERT_TRUE(picture);
    EXPECT_EQ(Bytes(picture->pixels.begin(), picture->pixels.end()), c.rgb);
    EXPECT_TRUE(claim_picture(c.image));
  }
}

struct BadCase {
  std::string name;
  Bytes image;
  PcxFailure failure;
};

std::vector<BadCase> bad_cases() {
  const Bytes palette = ramp_palette();
  const Bytes rows_8 = {1, 2, 3, 0, 4, 5, 6, 0};  // 3 x 2 in 4 bytes a line
  const Bytes good_8 = encode_pcx(header_of(3, 2, 8, 1, 4), rows_8, palette);
  const Bytes good_1 = encode_pcx(header_of(16, 4, 1, 1, 2, 3), Bytes(8, 0x5A));
  std::vector<BadCase> cases;
  const auto with = [](Bytes image, std::size_t at, std::uint8_t value) {
    image[at] = value;
    return image;
  };
  const auto cut = [](const Bytes& image, std::size_t n) {
    return Bytes(image.begin(), image.end() - std::ptrdiff_t(n));
  };
  const auto join = [](Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  const Bytes header_8 = pcx_header(header_of(3, 2, 8, 1, 4));

  cases.push_back(
      {"header cut short", Bytes(good_1.begin(), good_1.begin() + 127), PcxFailure::header});
  cases.push_back({"no run-length encoding", with(good_1, 2, 0), PcxFailure::header});
  cases.push_back({"another manufacturer", with(good_1, 0, 0x0B), PcxFailure::header});
  {
    PcxHeader h = header_of(3, 2, 8, 1, 4);
    h.x_min = 5, h.x_max = 4;
    cases.push_back(
        {"right edge left of the left", encode_pcx(h, rows_8, palette), PcxFailure::size});
  }
  cases.push_back({"65536 x 65536: beyond the pixel cap",
                   encode_pcx(header_of(65536, 65536, 8, 1, 65535), {}, palette),
                   PcxFailure::size});
  cases.push_back({"8192 x 8192 in a few bytes: within the cap, far beyond its data",
                   join(join(pcx_header(header_of(8192, 8192, 8, 1, 8192)), Bytes(64, 0xFF)),
                        pcx_palette(palette)),
                   PcxFailure::truncated});
  cases.push_back({"4 bits a pixel", with(good_8, 3, 4), PcxFailure::unsupported});
  cases.push_back({"8 bits in two planes", with(good_8, 65, 2), PcxFailure::unsupported});
  cases.push_back({"1 bit in five planes", with(good_1, 65, 5), PcxFailure::unsupported});
  cases.push_back(
      {"bytes per line fewer than the pixels", with(good_8, 66, 2), PcxFailure::bytes_per_line});
  cases.push_back(
      {"1 bit: one byte for 16 pixels", with(good_1, 66, 1), PcxFailure::bytes_per_line});
  cases.push_back(
      {"no palette", encode_pcx(header_of(3, 2, 8, 1, 4), rows_8), PcxFailure::missing_palette});
  cases.push_back({"palette marker wrong", with(good_8, good_8.size() - 769, 0x0D),
                   PcxFailure::missing_palette});
  cases.push_back({"palette one byte short", cut(good_8, 1), PcxFailure::missing_palette});
  // The last row's data gone, the palette whole.
  cases.push_back({"8-bit data end before the last row",
                   join(join(header_8, pcx_row({1, 2, 3, 0})), pcx_palette(palette)),
                   PcxFailure::truncated});
  cases.push_back({"1-bit data cut by one byte", cut(good_1, 1), PcxFailure::truncated});
  {
    // The data hold enough bytes in all, but the last is a run byte without its value.
    Bytes image = join(header_8, pcx_row({1, 2, 3, 0}));
    image.insert(image.end(), {0xC3, 0x09});
    image.insert(image.end(), 0xC1);
    cases.push_back(
        {"a run byte without its value", join(image, pcx_palette(palette)), PcxFailure::truncated});
  }
  // A run of 5 where the first row has 4 bytes: runs do not go on into the next row, even
  // when the bytes it would spill would fit there.
  cases.push_back(
      {"a run over the end of its row",
       join(join(join(header_8, Bytes{0xC5, 0x01}), Bytes{0xC3, 0x01}), pcx_palette(palette)),
       PcxFailure::run_over_line_end});
  {
    // Three planes: a run over the end of the row's last plane.
    Bytes image = pcx_header(header_of(2, 2, 8, 3, 2));
    image.insert(image.end(), {0xC4, 0x01, 0xC1, 0x02, 0xC3, 0x03});
    cases.push_back({"a run over the end of the last plane", image, PcxFailure::run_over_line_end});
  }
  return cases;
}

TEST(PcxDecoding, DamagedOrHostileGivesNoPictureWithItsReason) {
  for (const BadCase& c : bad_cases()) {
    SCOPED_TRACE(c.name);
    bool gate_asked = false;
    const PixelGate gate = [&](std::int64_t) -> std::optional<PictureReservation> {
      gate_asked = true;
      return PictureReservation();
    };
    PcxFailure failure = PcxFailure::none;
    EXPECT_FALSE(decode_pcx(c.image, gate, &failure));
    EXPECT_EQ(failure, c.failure) << pcx_failure_text(failure);
    EXPECT_FALSE(decode_picture(c.image));
    // What the header, the palette and the data's length already tell is refused before the
    // pixels are asked for; what only decoding finds, after.
    const bool found_by_decoding =
        c.failure == PcxFailure::truncated || c.failure == PcxFailure::run_over_line_end;
    const auto claim = claim_pcx(c.image);
    if (!found_by_decoding || !claim) {
      EXPECT_FALSE(claim);
      EXPECT_FALSE(gate_asked);
    }
  }
}

TEST(PcxDecoding, AGateThatRefusesGivesNoPicture) {
  const Bytes image = good_cases().front().image;
  std::int64_t asked = 0;
  PcxFailure failure = PcxFailure::none;
  EXPECT_FALSE(decode_pcx(
      image,
      [&](std::int64_t bytes) -> std::optional<PictureReservation> {
        asked = bytes;
        return std::nullopt;
      },
      &failure));
  EXPECT_EQ(failure, PcxFailure::no_memory);
  EXPECT_EQ(asked, 3 * 2 * 3);
  const auto budget = PictureBudget::make(17);
  EXPECT_FALSE(decode_picture(image, *budget));
  EXPECT_EQ(budget->used(), 0);
}

// A short image of any kind of damage ends cleanly: every prefix of a good picture and every
// single byte changed gives a picture or none, never a read outside the bytes (the sanitizer
// build checks this run too).
TEST(PcxDecoding, EveryPrefixAndEveryByteFlipEndsCleanly) {
  for (const GoodCase& c : good_cases()) {
    SCOPED_TRACE(c.name);
    for (std::size_t n = 0; n < c.image.size(); ++n) {
      const Bytes prefix(c.image.begin(), c.image.begin() + std::ptrdiff_t(n));
      const auto picture = decode_pcx(prefix);
      if (picture) {
        EXPECT_EQ(picture->pixels.size(), std::size_t(picture->row_bytes()) * picture->height);
      }
    }
    for (std::size_t at = 0; at < c.image.size(); ++at) {
      Bytes flipped = c.image;
      flipped[at] ^= 0xA5;
      const auto picture = decode_pcx(flipped);
      if (picture) {
        EXPECT_EQ(picture->pixels.size(), std::size_t(picture->row_bytes()) * picture->height);
      }
    }
  }
}

}  // namespace
}  // namespace wufu::pictures
