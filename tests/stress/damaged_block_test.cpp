// The real stored block, damaged, through the program's own start-up path (open_start_window):
// a table of representative damages, each with the outcome the format's rules give it, and a
// fixed random sample of cuts and flips, each of which must either load the window or end in the
// right one of the two fatal texts. A crash, a hang or a leak fails the run (the sanitizer build
// runs this too). Breadth is the fuzzer's job; this test stays quick. The figures are printed.
#include <gtest/gtest.h>
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/fatal_report.h"
#include "app/kinds.h"
#include "app/start_window.h"
#include "controls/window/window_widget.h"
#include "format/description.h"
#include "tests/support/window_fixture.h"

namespace wufu {
namespace {

enum class Outcome { window, description_unreadable, start_window_failed };

const char* name_of(Outcome o) {
  switch (o) {
    case Outcome::window:
      return "window";
    case Outcome::description_unreadable:
      return "description unreadable";
    case Outcome::start_window_failed:
      return "start window failed";
  }
  return "?";
}

// Brings the start window up from the block as the program does, checks that what start-up
// reports hangs together, closes the window, and says what became of it.
Outcome start_up(const Bytes& block) {
  int before_load_runs = 0;
  StartWindow start = open_start_window(block, program_kinds(), [&] { ++before_load_runs; });
  const bool reads = read_description(block).ok();
  EXPECT_EQ(before_load_runs, reads ? 1 : 0) << "the initialiser runs once the description reads";
  if (start.loaded()) {
    EXPECT_EQ(start.fatal_text, nullptr);
    EXPECT_TRUE(start.builder->any_window_open());
    QPointer<QWidget> widget = &window_widget(*start.window);
    EXPECT_TRUE(widget != nullptr && widget->isVisible());
    start = StartWindow{};
    EXPECT_TRUE(widget.isNull()) << "the window goes with the start-up's result";
    return Outcome::window;
  }
  EXPECT_EQ(start.builder, nullptr) << "nothing of a failed load is kept";
  EXPECT_EQ(start.description, nullptr);
  EXPECT_FALSE(start.failure.what.empty()) << "a failure says what failed";
  if (!reads) {
    EXPECT_STREQ(start.fatal_text, description_unreadable_text);
    return Outcome::description_unreadable;
  }
  EXPECT_STREQ(start.fatal_text, start_window_failed_text);
  return Outcome::start_window_failed;
}

std::uint32_t u32_at(const Bytes& b, std::size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void put_u32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = (v >> (8 * i)) & 0xFF;
}

// Where the fields of the stored block lie: its one window's header, its offset table, and each
// record with its property block.
struct Places {
  std::size_t window_id = 4;
  std::size_t record_count = 0, table_length = 0, ids = 0, offsets = 0, records = 0;
  struct RecordPlace {
    std::string kind;        // the kind's name
    std::size_t start = 0;   // of the record size field
    std::size_t parent = 0;  // of the parent id
    std::size_t block = 0;   // of the property block
    std::size_t end = 0;
  };
  std::vector<RecordPlace> record;

  // The first record of a kind.
  const RecordPlace& first(std::string_view kind) const {
    for (const auto& r : record) {
      if (r.kind == kind) return r;
    }
    ADD_FAILURE() << "no record of kind " << kind;
    return record.front();
  }
};

Places places_of(const Bytes& block, const WindowDescription& d) {
  Places p;
  EXPECT_EQ(u32_at(block, 0), 8u) << "the stored block has one window";
  std::size_t at = 4 + 4 + 4 + 4 + 4;  // table length, id, slot, two reserved words
  at += 4 + u32_at(block, at);         // reserved text 1
  at += 4 + u32_at(block, at);         // reserved text 2
  p.record_count = at;
  p.table_length = at + 4;
  p.ids = at + 8;
  const std::uint32_t count = u32_at(block, p.record_count);
  p.offsets = p.ids + 4 * count;
  p.records = p.offsets + 4 * count;
  const WindowEntry& w = d.windows.at(0);
  EXPECT_EQ(w.records.size(), count);
  for (std::size_t i = 0; i < w.records.size() && i < count; ++i) {
    const Record& r = w.records[i];
    Places::RecordPlace place;
    const FormatKind* kind = find_kind(format_kinds, r.common.kind_code());
    place.kind = kind != nullptr ? std::string(kind->name) : "";
    place.start = p.records + u32_at(block, p.offsets + 4 * i);
    place.end = place.start + 4 + u32_at(block, place.start);
    place.block = place.end - r.property_block.size();
    // size, kind, event source, 16 reserved, name and comment with their NULs, control slot,
    // left, top, width, height, pointer slot.
    place.parent = place.start + 4 + 4 + 4 + 16 + r.common.name.size() + 1 +
                   r.common.comment.size() + 1 + 4 + 16 + 4;
    EXPECT_EQ(u32_at(block, place.parent), r.common.parent);
    p.record.push_back(place);
  }
  EXPECT_EQ(p.record.empty() ? 0 : p.record.back().end, block.size());
  return p;
}

struct Tally {
  std::map<std::string, int> by_kind;
  int cases = 0;
  void add(const std::string& group, Outcome o) {
    ++cases;
    ++by_kind[group + ": " + name_of(o)];
  }
  void print() const {
    std::printf("damaged blocks tried: %d\n", cases);
    for (const auto& [k, n] : by_kind) std::printf("  %-55s %4d\n", k.c_str(), n);
  }
};

class DamagedBlock : public ::testing::Test {
 protected:
  static void TearDownTestSuite() { tally_.print(); }

  void SetUp() override {
    block_ = testing::stored_block();
    ASSERT_FALSE(block_.empty());
    auto d = read_description(block_);
    ASSERT_TRUE(d) << d.error().what;
    places_ = places_of(block_, *d);
  }

  Bytes block_;
  Places places_;
  static Tally tally_;
};

Tally DamagedBlock::tally_;

struct Damage {
  const char* what;
  std::function<void(Bytes&, const Places&)> apply;
  Outcome expected;
};

void cut_to(Bytes& b, std::size_t n) {
  b.resize(n);
}

TEST_F(DamagedBlock, RepresentativeDamagesEndAsTheFormatSays) {
  using O = Outcome;
  const Damage damages[] = {
      {"the block as built", [](Bytes&, const Places&) {}, O::window},
      {"bytes after the last window, kept as stored",
       [](Bytes& b, const Places&) { b.insert(b.end(), 16, 0xA5); }, O::window},
      // Cuts: whatever is cut, the block ends inside a field or a record.
      {"an empty block", [](Bytes& b, const Places&) { cut_to(b, 0); }, O::description_unreadable},
      {"cut inside the window table length", [](Bytes& b, const Places&) { cut_to(b, 3); },
       O::description_unreadable},
      {"cut after the window table", [](Bytes& b, const Places& p) { cut_to(b, p.record_count); },
       O::description_unreadable},
      {"cut inside the offset table", [](Bytes& b, const Places& p) { cut_to(b, p.offsets + 6); },
       O::description_unreadable},
      {"cut at the first record", [](Bytes& b, const Places& p) { cut_to(b, p.records); },
       O::description_unreadable},
      {"cut in the middle", [](Bytes& b, const Places&) { cut_to(b, b.size() / 2); },
       O::description_unreadable},
      {"the last byte missing", [](Bytes& b, const Places&) { cut_to(b, b.size() - 1); },
       O::description_unreadable},
      // The header and the offset table.
      {"a window table length that is no multiple of 8",
       [](Bytes& b, const Places&) { put_u32(b, 0, 12); }, O::description_unreadable},
      {"a window table length promising more windows than the bytes hold",
       [](Bytes& b, const Places&) { put_u32(b, 0, 0x7FFFFFF8); }, O::description_unreadable},
      {"a record count promising more records than the table holds",
       [](Bytes& b, const Places& p) { put_u32(b, p.record_count, 0x00FFFFFF); },
       O::description_unreadable},
      {"a record table length past the end of the block",
       [](Bytes& b, const Places& p) { put_u32(b, p.table_length, 0x7FFFFFFF); },
       O::description_unreadable},
      {"a record offset outside the record table",
       [](Bytes& b, const Places& p) { put_u32(b, p.offsets + 4, 0xFFFFFF00); },
       O::description_unreadable},
      {"a record size past the end of the record table",
       [](Bytes& b, const Places& p) { put_u32(b, p.record.back().start, 0x7FFFFFFF); },
       O::description_unreadable},
      {"the start window's id changed", [](Bytes& b, const Places& p) { b[p.window_id] ^= 0x01; },
       O::start_window_failed},
      {"no records: the window has no record of its own",
       [](Bytes& b, const Places& p) { put_u32(b, p.record_count, 0); }, O::start_window_failed},
      // Records and their property blocks.
      {"the window's own record of an unknown kind",
       [](Bytes& b, const Places& p) { b[p.record[0].start + 4] ^= 0x40; }, O::start_window_failed},
      {"a control record of an unknown kind",
       [](Bytes& b, const Places& p) { b[p.first("标签").start + 4] ^= 0x40; },
       O::start_window_failed},
      {"a control whose parent names no control stays on the window",
       [](Bytes& b, const Places& p) { put_u32(b, p.first("标签").parent, 0x1601FFFF); },
       O::window},
      {"the window's property block of a later format version",
       [](Bytes& b, const Places& p) { put_u32(b, p.record[0].block, 0xFFFFFFFF); },
       O::start_window_failed},
      {"a tab control's property block of a later format version",
       [](Bytes& b, const Places& p) { put_u32(b, p.first("选择夹").block, 1000); },
       O::start_window_failed},
      {"a group box's property block of a later format version",
       [](Bytes& b, const Places& p) { put_u32(b, p.first("分组框").block, 1000); },
       O::start_window_failed},
      {"a label's property block of a later format version",
       [](Bytes& b, const Places& p) { put_u32(b, p.first("标签").block, 1000); },
       O::start_window_failed},
      {"a picture box's property block of a later format version",
       [](Bytes& b, const Places& p) { put_u32(b, p.first("图片框").block, 1000); },
       O::start_window_failed},
      {"a label's property block that ends inside its last field",
       [](Bytes& b, const Places& p) {
         const std::size_t at = p.first("标签").start;
         put_u32(b, at, u32_at(b, at) - 1);
       },
       O::start_window_failed},
      {"a picture box's picture longer than its block",
       [](Bytes& b, const Places& p) { b[p.first("图片框").block + 20 + 3] = 0x7F; },
       O::start_window_failed},
      {"a picture box's picture damaged inside: the picture is not shown, the window loads",
       [](Bytes& b, const Places& p) {
         const auto& r = p.first("图片框");
         for (std::size_t at = (r.block + r.end) / 2; at < (r.block + r.end) / 2 + 64; ++at) {
           b[at] ^= 0x5A;
         }
       },
       O::window},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    Bytes damaged = block_;
    d.apply(damaged, places_);
    const Outcome o = start_up(damaged);
    EXPECT_EQ(name_of(o), std::string(name_of(d.expected)));
    tally_.add("representative", o);
  }
}

// A fixed sample, the same in every run: cuts anywhere, and flips of one to three bytes, two in
// three of them in the header, the offset table and the common fields, where a byte decides most.
TEST_F(DamagedBlock, RandomCutsAndFlipsEndInAWindowOrTheRightFatalText) {
  std::mt19937 random(20200124);
  std::uniform_int_distribution<std::size_t> anywhere(0, block_.size() - 1);
  for (int i = 0; i < 100; ++i) {
    const std::size_t n = anywhere(random);
    SCOPED_TRACE("cut to " + std::to_string(n));
    EXPECT_EQ(start_up(Bytes(block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(n))),
              Outcome::description_unreadable);
    tally_.add("random cut", Outcome::description_unreadable);
  }
  // The header, the offset table and every record's common fields.
  std::vector<std::pair<std::size_t, std::size_t>> decisive = {{0, places_.records}};
  for (const auto& r : places_.record) decisive.emplace_back(r.start, r.block);
  std::uniform_int_distribution<std::size_t> which(0, decisive.size() - 1);
  std::uniform_int_distribution<int> mask(1, 255), flips(1, 3);
  for (int i = 0; i < 150; ++i) {
    Bytes damaged = block_;
    std::string where = "flips at";
    for (int k = flips(random); k > 0; --k) {
      std::size_t at = anywhere(random);
      if (i % 3 != 0) {
        const auto [begin, end] = decisive[which(random)];
        at = std::uniform_int_distribution<std::size_t>(begin, end - 1)(random);
      }
      damaged[at] ^= static_cast<std::uint8_t>(mask(random));
      where += " " + std::to_string(at);
    }
    SCOPED_TRACE(where);
    tally_.add(i % 3 != 0 ? "random flips, decisive fields" : "random flips, anywhere",
               start_up(damaged));
  }
}

}  // namespace
}  // namespace wufu
