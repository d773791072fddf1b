// The pixel budget: what it lets through, what it gives back, and how decoders and background
// decodes hold their pixels against it.
#include "pictures/picture_budget.h"

#include <gtest/gtest.h>

#include <png.h>

#include <atomic>
#include <thread>
#include <vector>

#include "pictures/background_decode.h"
#include "pictures/decoded_picture.h"
#include "pictures/jpeg_decoding.h"
#include "tests/pictures/picture_fixtures.h"

namespace wufu::pictures {
namespace {

using testing::Bytes;
using testing::encode_jpeg;
using testing::encode_png;
using testing::rgb_pixels;

Bytes busy_pixels(int width, int height) {
  return rgb_pixels(width, height, [](int x, int y) {
    return std::array<std::uint8_t, 3>{static_cast<std::uint8_t>(x * 7 + y * 3),
                                       static_cast<std::uint8_t>(x * y),
                                       static_cast<std::uint8_t>(255 - x * 5)};
  });
}

Bytes small_jpeg(int width, int height) {
  return encode_jpeg({.width = width, .height = height}, busy_pixels(width, height));
}

Bytes small_png(int width, int height) {
  return encode_png(width, height, PNG_FORMAT_RGB, busy_pixels(width, height).data());
}

TEST(PictureBudget, ReservesWhatIsLeftAndNoMore) {
  struct Case {
    const char* what;
    std::int64_t limit;
    std::vector<std::int64_t> asks;
    std::vector<bool> granted;
    std::int64_t used;
  };
  const Case cases[] = {
      {"within", 100, {40, 60}, {true, true}, 100},
      {"beyond what is left", 100, {40, 61, 60}, {true, false, true}, 100},
      {"larger than the whole", 100, {101, 0}, {false, true}, 0},
      {"negative", 100, {-1, 100}, {false, true}, 100},
      {"an empty budget lets nothing but nothing through", 0, {1, 0}, {false, true}, 0},
      {"a negative limit is an empty one", -5, {1}, {false}, 0},
      {"the largest sizes", INT64_MAX, {INT64_MAX, 1}, {true, false}, INT64_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto budget = PictureBudget::make(c.limit);
    std::vector<PictureReservation> held;
    for (std::size_t i = 0; i < c.asks.size(); ++i) {
      auto r = budget->reserve(c.asks[i]);
      EXPECT_EQ(r.has_value(), c.granted[i]) << "ask " << i;
      if (r) {
        EXPECT_EQ(r->bytes(), c.asks[i]);
        held.push_back(std::move(*r));
      }
    }
    EXPECT_EQ(budget->used(), c.used);
    held.clear();
    EXPECT_EQ(budget->used(), 0);
  }
}

TEST(PictureBudget, AReservationGivesItsBytesBackOnceWhereverItWasMoved) {
  const auto budget = PictureBudget::make(100);
  auto first = budget->reserve(30);
  ASSERT_TRUE(first);
  PictureReservation moved(std::move(*first));
  EXPECT_EQ(first->bytes(), 0);
  EXPECT_EQ(budget->used(), 30);
  PictureReservation assigned;
  assigned = std::move(moved);
  EXPECT_EQ(budget->used(), 30);
  // Assigning over a reservation gives its own bytes back first.
  assigned = std::move(*budget->reserve(50));
  EXPECT_EQ(budget->used(), 50);
  assigned.release();
  assigned.release();
  EXPECT_EQ(budget->used(), 0);
}

TEST(PictureBudget, AReservationKeepsItsBudgetAlive) {
  std::optional<PictureReservation> held;
  std::weak_ptr<PictureBudget> watch;
  {
    const auto budget = PictureBudget::make(10);
    watch = budget;
    held = budget->reserve(10);
  }
  ASSERT_FALSE(watch.expired());
  EXPECT_EQ(watch.lock()->used(), 10);
  held.reset();
  EXPECT_TRUE(watch.expired());
}

TEST(PictureBudget, ThreadsTakingAtOnceNeverPassTheLimit) {
  const auto budget = PictureBudget::make(1000);
  std::atomic<std::int64_t> granted{0};
  std::atomic<bool> over{false};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        if (auto r = budget->reserve(7)) {
          granted += 7;
          if (budget->used() > budget->limit()) over = true;
        }
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_FALSE(over);
  EXPECT_EQ(budget->used(), 0);
  EXPECT_GT(granted.load(), 0);
}

TEST(PictureBudget, TheWindowLimitIsWhatNewWindowsGet) {
  EXPECT_EQ(PictureBudget::window_limit(), PictureBudget::window_default);
  EXPECT_EQ(PictureBudget::window_default, std::int64_t{256} << 20);
  PictureBudget::set_window_limit(4096);
  EXPECT_EQ(PictureBudget::window_limit(), 4096);
  PictureBudget::set_window_limit(-1);
  EXPECT_EQ(PictureBudget::window_limit(), 0);
  PictureBudget::set_window_limit(PictureBudget::window_default);
}

struct KindCase {
  const char* what;
  Bytes image;
  int width, height;
  PixelLayout layout;
};

std::vector<KindCase> kind_cases() {
  return {
      {"JPEG", small_jpeg(40, 24), 40, 24, PixelLayout::rgb},
      {"progressive JPEG",
       encode_jpeg({.width = 17, .height = 9, .progressive = true}, busy_pixels(17, 9)), 17, 9,
       PixelLayout::rgb},
      {"PNG", small_png(13, 7), 13, 7, PixelLayout::bgra},
  };
}

TEST(DecodingAgainstABudget, APictureHoldsItsPixelBytesUntilItIsFreed) {
  for (const KindCase& c : kind_cases()) {
    SCOPED_TRACE(c.what);
    const std::int64_t bytes = pixel_bytes(c.width, c.height, c.layout);
    const auto claim = claim_picture(c.image);
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->width, c.width);
    EXPECT_EQ(claim->height, c.height);
    EXPECT_EQ(claim->layout, c.layout);
    EXPECT_EQ(claim->bytes(), bytes);

    const auto budget = PictureBudget::make(bytes);
    auto picture = decode_picture(c.image, *budget);
    ASSERT_TRUE(picture);
    EXPECT_EQ(std::int64_t(picture->pixels.size()), bytes);
    EXPECT_EQ(budget->used(), bytes);
    // With all of it taken, the same picture again gets none.
    EXPECT_FALSE(decode_picture(c.image, *budget));
    picture.reset();
    EXPECT_EQ(budget->used(), 0);
    // One byte short of the picture is no picture, and nothing stays taken.
    const auto short_budget = PictureBudget::make(bytes - 1);
    EXPECT_FALSE(decode_picture(c.image, *short_budget));
    EXPECT_EQ(short_budget->used(), 0);
  }
}

TEST(DecodingAgainstABudget, APictureThatFailsAfterItsHeaderGivesItsBytesBack) {
  Bytes png = small_png(13, 7);
  // The image data damaged: the header reads, the pixels do not.
  for (std::size_t i = png.size() - 30; i < png.size() - 12; ++i) png[i] ^= 0x5A;
  ASSERT_TRUE(claim_picture(png));
  const auto budget = PictureBudget::make(PictureBudget::window_default);
  EXPECT_FALSE(decode_picture(png, *budget));
  EXPECT_EQ(budget->used(), 0);
}

TEST(DecodingAgainstABudget, NothingIsClaimedForWhatCannotDecode) {
  const Bytes cases[] = {
      {},
      {0xFF, 0xD8, 0xFF},
      {0x0A, 0x05, 0x01, 0x08, 0, 0, 0, 0, 0, 0},               // PCX: its header cut short
      testing::with_jpeg_size(small_jpeg(8, 8), 20000, 20000),  // beyond the pixel cap
  };
  for (const Bytes& image : cases) EXPECT_FALSE(claim_picture(image));
}

// Where the first scan's data begin: after its start-of-scan header.
std::size_t first_scan_data(const Bytes& jpeg) {
  for (std::size_t i = 2; i + 3 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) return i + 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
  }
  return jpeg.size();
}

// A baseline picture whose data end early decodes its missing rows from no data. The decoder
// copies the row that no data gives instead of decoding each: the result is what plain libjpeg
// gives, row for row, wherever the data end and however tall the picture claims to be.
TEST(JpegCutShort, RowsAfterTheDataEndAreWhatTheLibraryGives) {
  struct Case {
    const char* what;
    testing::JpegRecipe recipe;
    double kept;  // the part of the scan data kept
    int claimed_height;
    bool filled;  // the rows from no data are copied rather than decoded
  };
  const Case cases[] = {
      {"half of a 4:2:0 picture", {.width = 48, .height = 400}, 0.5, 0, true},
      {"a tenth, claiming many more rows", {.width = 48, .height = 64}, 0.1, 6000, true},
      {"whole, claiming many more rows", {.width = 48, .height = 64}, 1.0, 6000, true},
      {"full chroma", {.width = 40, .height = 120, .full_chroma = true}, 0.4, 3000, true},
      {"greyscale", {.width = 40, .height = 120, .components = 1}, 0.3, 2000, true},
      {"odd sizes", {.width = 37, .height = 53}, 0.6, 999, true},
      {"a cut inside the first rows", {.width = 64, .height = 64}, 0.02, 5000, true},
      // Restart markers start each segment afresh, a progressive picture's later scans may
      // still reach any row, and an arithmetic decoder goes on from zeros: all are decoded to
      // the last row.
      {"restart markers", {.width = 48, .height = 200, .restart_rows = 1}, 0.5, 1000, false},
      {"progressive", {.width = 48, .height = 96, .progressive = true}, 0.5, 600, false},
      {"arithmetic coding", {.width = 48, .height = 400, .arithmetic = true}, 0.3, 0, false},
      {"too short to settle", {.width = 48, .height = 48}, 0.9, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::JpegRecipe& r = c.recipe;
    Bytes pixels = busy_pixels(r.width, r.height);
    if (r.components == 1) pixels.resize(std::size_t(r.width) * r.height);
    Bytes jpeg = encode_jpeg(r, pixels);
    if (c.claimed_height > 0)
      jpeg = testing::with_jpeg_size(jpeg, std::uint16_t(r.width), std::uint16_t(c.claimed_height));
    const std::size_t scan = first_scan_data(jpeg);
    jpeg.resize(scan + std::size_t(double(jpeg.size() - scan) * c.kept));
    const Bytes want = testing::reference_jpeg_rows(jpeg);
    ASSERT_FALSE(want.empty());
    JpegDecodeTrace trace;
    const auto picture = decode_jpeg(jpeg, {}, &trace);
    ASSERT_TRUE(picture);
    ASSERT_EQ(picture->pixels.size(), want.size());
    EXPECT_TRUE(std::equal(want.begin(), want.end(), picture->pixels.begin()));
    EXPECT_EQ(trace.filled_from_no_data, c.filled);
    // However many rows are claimed, the library works only a little past those with data.
    if (c.filled) {
      EXPECT_LE(trace.rows_decoded, std::uint32_t(r.height) + 64);
    }
  }
}

TEST(BackgroundDecoding, GivesWhatDecodingGivesOnceAndThenNothing) {
  const auto budget = PictureBudget::make(PictureBudget::window_default);
  for (const KindCase& c : kind_cases()) {
    SCOPED_TRACE(c.what);
    BackgroundDecode decode(c.image, *budget);
    auto picture = decode.take();
    ASSERT_TRUE(picture);
    const auto direct = decode_picture(c.image);
    ASSERT_TRUE(direct);
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    EXPECT_TRUE(picture->pixels == direct->pixels);
    EXPECT_EQ(budget->used(), pixel_bytes(c.width, c.height, c.layout));
    EXPECT_FALSE(decode.take());
    picture.reset();
    EXPECT_EQ(budget->used(), 0);
  }
}

TEST(BackgroundDecoding, WhatCannotDecodeOrIsNotLeftInTheBudgetGivesNothingAndHoldsNothing) {
  const auto budget = PictureBudget::make(100);
  Bytes damaged = small_png(13, 7);
  for (std::size_t i = damaged.size() - 30; i < damaged.size() - 12; ++i) damaged[i] ^= 0x5A;
  const Bytes cases[] = {{}, {1, 2, 3, 4, 5, 6, 7, 8, 9}, small_jpeg(40, 24), damaged};
  for (const Bytes& image : cases) {
    BackgroundDecode decode(image, *budget);
    EXPECT_FALSE(decode.take());
    EXPECT_EQ(budget->used(), 0);
  }
}

// Decodes are dropped at every stage: before the pool takes them up, while they run, after
// they end. Whatever the moment, each gives its bytes back and nothing is left behind (the
// sanitizer builds check the memory and the threads).
TEST(BackgroundDecoding, ADecodeDroppedAtAnyMomentGivesItsBytesBack) {
  const auto budget = PictureBudget::make(PictureBudget::window_default);
  const Bytes image =
      encode_jpeg({.width = 600, .height = 400, .progressive = true}, busy_pixels(600, 400));
  for (int round = 0; round < 6; ++round) {
    std::vector<std::unique_ptr<BackgroundDecode>> decodes;
    for (int i = 0; i < 8; ++i)
      decodes.push_back(std::make_unique<BackgroundDecode>(image, *budget));
    if (round % 2 == 1) {
      auto taken = decodes[3]->take();
      EXPECT_TRUE(taken);
    }
    if (round >= 4) BackgroundDecode::wait_for_all();
    decodes.clear();
    BackgroundDecode::wait_for_all();
    EXPECT_EQ(budget->used(), 0) << "round " << round;
  }
}

// Many decodes taken at once from several threads while the pool runs them too: each gives its
// picture exactly once.
TEST(BackgroundDecoding, TakenFromManyThreadsEachGivesItsPictureOnce) {
  const auto budget = PictureBudget::make(PictureBudget::window_default);
  const Bytes image = small_jpeg(64, 48);
  std::vector<std::unique_ptr<BackgroundDecode>> decodes;
  for (int i = 0; i < 32; ++i)
    decodes.push_back(std::make_unique<BackgroundDecode>(image, *budget));
  std::atomic<int> pictures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = t; i < decodes.size(); i += 4) {
        if (auto p = decodes[i]->take(); p && p->width == 64) ++pictures;
      }
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(pictures.load(), 32);
  decodes.clear();
  BackgroundDecode::wait_for_all();
  EXPECT_EQ(budget->used(), 0);
}

}  // namespace
}  // namespace wufu::pictures
