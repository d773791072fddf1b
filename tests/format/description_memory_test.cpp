// What the reader allocates for a large block that promises more than it holds: it is rejected
// before anything is sized from its counts. The allocated bytes are counted by this executable's
// own operator new, so the figure is the same in the normal and the sanitizer build, and does not
// depend on how the allocator below reserves address space.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "format/byte_cursor.h"
#include "format/description.h"
#include "format/property_layout.h"
#include "tests/format/record_table_block.h"

namespace {

std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> peak_bytes{0};

void* counted_alloc(std::size_t n) {
  void* p = std::malloc(n == 0 ? 1 : n);
  if (p == nullptr) throw std::bad_alloc();
  const std::size_t now = live_bytes += malloc_usable_size(p);
  std::size_t peak = peak_bytes.load();
  while (now > peak && !peak_bytes.compare_exchange_weak(peak, now)) {
  }
  return p;
}

void counted_free(void* p) noexcept {
  if (p == nullptr) return;
  live_bytes -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) {
  return counted_alloc(n);
}
void* operator new[](std::size_t n) {
  return counted_alloc(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return counted_alloc(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return counted_alloc(n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  counted_free(p);
}
void operator delete[](void* p) noexcept {
  counted_free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  counted_free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  counted_free(p);
}

namespace wufu {
namespace {

constexpr std::size_t block_bytes = std::size_t{64} << 20;
constexpr std::size_t limit_bytes = std::size_t{200} << 20;

// A record with every common field at its smallest: empty texts, no children, no pointer data,
// no events, no property block.
Bytes smallest_record() {
  Record r;
  r.common.kind = 0x1000A;
  return write_record(r);
}

// A block that claims as many windows as its 64 MiB of ids and slots can name, and has no room
// left for a single window entry.
Bytes many_windows() {
  const std::uint32_t n = static_cast<std::uint32_t>((block_bytes - 4) / 8);
  ByteWriter w;
  w.u32(n * 8);
  for (std::uint32_t i = 0; i < 2 * n; ++i) w.u32(0x52010001 + i);
  return w.take();
}

// Millions of table entries that all name the one record the table holds.
Bytes many_records_sharing_one() {
  const Bytes record = smallest_record();
  const auto count = static_cast<std::uint32_t>((block_bytes - 64 - record.size()) / 8);
  return testing::record_table_block(std::vector<std::uint32_t>(count, 0), record);
}

// Records back to back, each read without fault but the last, whose child list promises more
// than its record holds.
Bytes many_records_the_last_broken() {
  const Bytes record = smallest_record();
  const auto count = static_cast<std::uint32_t>((block_bytes - 64) / (record.size() + 8));
  Bytes records;
  records.reserve(std::size_t{count} * record.size());
  std::vector<std::uint32_t> offsets;
  offsets.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    offsets.push_back(static_cast<std::uint32_t>(records.size()));
    records.insert(records.end(), record.begin(), record.end());
  }
  // The child count of the last record: after size, kind, event source, 16 reserved bytes, two
  // empty texts and seven words.
  const std::size_t children = records.size() - record.size() + 4 + 4 + 4 + 16 + 2 + 7 * 4;
  for (int i = 0; i < 4; ++i) records[children + i] = 0xFF;
  return testing::record_table_block(offsets, records);
}

struct Texts {
  std::uint32_t version = 0;
  std::vector<std::string> texts;
  Bytes trailing;
};

const layout::Layout<Texts>& texts_layout() {
  static const layout::Layout<Texts> l{0, {layout::TextList<Texts>{"text", &Texts::texts}}, {}, {}};
  return l;
}

// A property block whose text list claims a text for every four bytes, and whose last text
// promises more bytes than are left.
Bytes many_texts() {
  const auto n = static_cast<std::uint32_t>((block_bytes - 10) / 4);
  ByteWriter w;
  w.u32(0);
  w.u16(0xFFFF);
  w.u32(n);
  for (std::uint32_t i = 0; i + 1 < n; ++i) w.u32(0);
  w.u32(5);
  return w.take();
}

struct LargeCase {
  const char* what;
  Bytes (*make)();
  std::function<bool(ByteSpan)> reads;  // whether the block reads
};

bool reads_description(ByteSpan b) {
  return static_cast<bool>(read_description(b));
}
bool reads_texts(ByteSpan b) {
  return static_cast<bool>(layout::read_block(texts_layout(), b));
}

TEST(DescriptionMemory, ALargeBlockThatPromisesTooMuchIsRejectedWithinItsBudget) {
  const LargeCase cases[] = {
      {"many windows", many_windows, reads_description},
      {"many records sharing one", many_records_sharing_one, reads_description},
      {"many records, the last broken", many_records_the_last_broken, reads_description},
      {"many texts, the last broken", many_texts, reads_texts},
  };
  for (const LargeCase& c : cases) {
    const std::size_t before = live_bytes.load();
    const Bytes block = c.make();
    ASSERT_LE(block.size(), block_bytes) << c.what;
    ASSERT_GE(block.size(), block_bytes - 4096) << c.what;
    peak_bytes = live_bytes.load();
    EXPECT_FALSE(c.reads(block)) << c.what;
    const std::size_t peak = peak_bytes.load() - before;
    std::cout << c.what << ": " << block.size() << " bytes, peak " << peak
              << " bytes allocated with the block\n";
    EXPECT_LE(peak, limit_bytes) << c.what;
  }
}

}  // namespace
}  // namespace wufu
