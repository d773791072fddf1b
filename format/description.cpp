#include "format/description.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <variant>

#include "format/record_layout.h"

namespace wufu {

namespace {

template <std::size_t N>
void read_run(ByteCursor& c, std::array<std::uint8_t, N>& out, const char* field) {
  const ByteSpan b = c.take(N, field);
  if (b.size() == N) std::copy(b.begin(), b.end(), out.begin());
}

// Reads the common fields in their stored order; a failure stays in the cursor. Every count is
// checked against the bytes left before anything is sized from it.
void read_common(ByteCursor& c, CommonFields& f) {
  for (const layout::CommonField& field : layout::common_fields) {
    const char* name = field.stored;
    std::visit(layout::Overloaded{
                   [&](std::uint32_t CommonFields::*m) { f.*m = c.u32(name); },
                   [&](std::int32_t CommonFields::*m) { f.*m = c.i32(name); },
                   [&](std::string CommonFields::*m) { f.*m = as_string(c.cstring(name)); },
                   [&](std::array<std::uint8_t, 16> CommonFields::*m) { read_run(c, f.*m, name); },
                   [&](std::array<std::uint8_t, 20> CommonFields::*m) { read_run(c, f.*m, name); },
                   [&](std::vector<ControlId> CommonFields::*m) {
                     (f.*m).resize(c.count(4, name));
                     for (auto& id : f.*m) id = c.u32(name);
                   },
                   [&](std::vector<EventBinding> CommonFields::*m) {
                     (f.*m).resize(c.count(8, name));
                     for (auto& e : f.*m) {
                       e.event = c.u32("event number");
                       e.handler = c.u32("handler offset");
                     }
                   },
                   [&](Bytes CommonFields::*m) {
                     const ByteSpan b = c.counted(name);
                     (f.*m).assign(b.begin(), b.end());
                   },
               },
               field.member);
  }
}

void write_common(ByteWriter& w, const CommonFields& f) {
  for (const layout::CommonField& field : layout::common_fields) {
    std::visit(layout::Overloaded{
                   [&](std::uint32_t CommonFields::*m) { w.u32(f.*m); },
                   [&](std::int32_t CommonFields::*m) { w.i32(f.*m); },
                   [&](std::string CommonFields::*m) { w.cstring(as_bytes(f.*m)); },
                   [&](std::array<std::uint8_t, 16> CommonFields::*m) { w.bytes(f.*m); },
                   [&](std::array<std::uint8_t, 20> CommonFields::*m) { w.bytes(f.*m); },
                   [&](std::vector<ControlId> CommonFields::*m) {
                     w.u32(static_cast<std::uint32_t>((f.*m).size()));
                     for (ControlId id : f.*m) w.u32(id);
                   },
                   [&](std::vector<EventBinding> CommonFields::*m) {
                     w.u32(static_cast<std::uint32_t>((f.*m).size()));
                     for (const auto& e : f.*m) {
                       w.u32(e.event);
                       w.u32(e.handler);
                     }
                   },
                   [&](Bytes CommonFields::*m) { w.counted(f.*m); },
               },
               field.member);
  }
}

// Reads the record table of one window: ids, offsets, then the records they point to. Without
// `entry` it only checks the table, and keeps nothing but one record at a time; with it, the
// records are kept, which is done only for a table that has been checked.
std::optional<ReadError> read_record_table(WindowEntry* entry, std::uint32_t count, ByteSpan table,
                                           std::size_t origin) {
  if (count > table.size() / 8) {
    return ReadError{ByteOffset{origin},
                     "record count: " + std::to_string(count) +
                         " records promise more ids and offsets than the table holds"};
  }
  const std::size_t base = std::size_t{count} * 8;
  const std::size_t area = table.size() - base;
  // A u32 of the table; every place asked for lies inside it: ids and offsets by the count's
  // check above, a record's size field by its offset's check below.
  auto word_at = [&](std::size_t at) {
    ByteCursor w(table.subspan(at, 4));
    return w.u32("");
  };

  // The records' places and sizes first. A table may name a record more than once, or leave
  // gaps, but its records together never take more than twice its bytes, so that records that
  // share their bytes cannot make the reader keep many times what the block holds.
  std::uint64_t total = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t off = word_at(std::size_t{count} * 4 + std::size_t{i} * 4);
    if (off > area || area - off < 4) {
      return ReadError{ByteOffset{origin + base + 4 * i - 4 * count},
                       "record " + std::to_string(i) + ", record offset " + std::to_string(off) +
                           " points outside the record table"};
    }
    const std::uint32_t size = word_at(base + off);
    if (size > area - off - 4) {
      return ReadError{ByteOffset{origin + base + off},
                       "record " + std::to_string(i) + ", record size " + std::to_string(size) +
                           " passes the end of the record table"};
    }
    total += std::uint64_t{size} + 4;
    if (total > std::uint64_t{area} * 2) {
      return ReadError{ByteOffset{origin + base + off},
                       "record " + std::to_string(i) +
                           ": the records together take more than twice the record table's bytes"};
    }
  }

  if (entry != nullptr) entry->records.reserve(count);
  CommonFields scratch;  // what a check reads into, one record after the other
  bool canonical = true;
  std::size_t expected = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t off = word_at(std::size_t{count} * 4 + std::size_t{i} * 4);
    const std::uint32_t size = word_at(base + off);
    ByteSpan bytes = table.subspan(base + off, std::size_t{4} + size);
    auto failed = [&](const ReadError& e) {
      return ReadError{e.at, "record " + std::to_string(i) + ", " + e.what};
    };
    if (entry == nullptr) {
      ByteCursor c(bytes, origin + base + off);
      (void)c.u32("record size");
      read_common(c, scratch);
      if (!c.ok()) return failed(c.error());
    } else {
      auto record = read_record(bytes, word_at(std::size_t{i} * 4), origin + base + off);
      if (!record) return failed(record.error());
      entry->records.push_back(std::move(record).value());
    }
    if (off != expected) canonical = false;
    expected = std::size_t{off} + 4 + size;
  }
  if (expected != area) canonical = false;
  if (entry != nullptr && !canonical) entry->stored_table = Bytes(table.begin(), table.end());
  return std::nullopt;
}

// Walks the whole block. Without `out` it only checks it and keeps nothing that its counts could
// size; with `out`, which is done only for a block that has been checked, it keeps what it reads.
std::optional<ReadError> read_block(ByteSpan bytes, WindowDescription* out) {
  ByteCursor c(bytes);
  const std::uint32_t table_length = c.u32("window table length");
  if (!c.ok()) return c.error();
  if (table_length % 8 != 0) {
    return ReadError{ByteOffset{0}, "window table length: " + std::to_string(table_length) +
                                        " is not a multiple of 8"};
  }
  const std::uint32_t windows = table_length / 8;
  if (windows > c.left() / 8) {
    return ReadError{ByteOffset{0}, "window table length: " + std::to_string(windows) +
                                        " windows promise more than the bytes hold"};
  }
  ByteCursor ids(c.take(std::size_t{windows} * 4, "window id"), 4);
  ByteCursor slots(c.take(std::size_t{windows} * 4, "window slot"), 4 + std::size_t{windows} * 4);
  if (out != nullptr) out->windows.reserve(windows);
  for (std::uint32_t i = 0; i < windows; ++i) {
    WindowEntry w;
    w.id = ids.u32("window id");
    w.slot = slots.u32("window slot");
    const std::string where = "window " + std::to_string(i) + ", ";
    w.reserved_word_1 = c.u32("reserved word");
    w.reserved_word_2 = c.u32("reserved word");
    w.reserved_text_1 = as_string(c.counted("reserved text"));
    w.reserved_text_2 = as_string(c.counted("reserved text"));
    const std::uint32_t count = c.u32("record count");
    const std::uint32_t length = c.u32("record table length");
    const std::size_t table_origin = c.offset();
    const ByteSpan table = c.take(length, "record table");
    if (!c.ok()) return ReadError{c.error().at, where + c.error().what};
    auto e = read_record_table(out != nullptr ? &w : nullptr, count, table, table_origin);
    if (e) return ReadError{e->at, where + e->what};
    if (out != nullptr) out->windows.push_back(std::move(w));
  }
  if (out != nullptr) {
    ByteSpan rest = c.rest();
    out->trailing.assign(rest.begin(), rest.end());
  }
  return std::nullopt;
}

}  // namespace

std::uint32_t pointer_number(ByteSpan pointer_data) {
  if (pointer_data.empty()) return 0;
  if (pointer_data.size() < 4) return pointer_data[0];
  return static_cast<std::uint32_t>(pointer_data[0]) | pointer_data[1] << 8 |
         pointer_data[2] << 16 | static_cast<std::uint32_t>(pointer_data[3]) << 24;
}

std::uint32_t CommonFields::pointer_number() const {
  return wufu::pointer_number(pointer_data);
}

const WindowEntry* WindowDescription::find(ControlId window_id) const {
  for (const auto& w : windows) {
    if (w.id == window_id) return &w;
  }
  return nullptr;
}

Result<Record> read_record(ByteSpan bytes, ControlId id, std::size_t origin) {
  ByteCursor c(bytes, origin);
  Record r;
  r.id = id;
  (void)c.u32("record size");
  read_common(c, r.common);
  if (!c.ok()) return c.error();
  const ByteSpan block = c.rest();
  r.property_block.assign(block.begin(), block.end());
  return r;
}

Result<WindowDescription> read_description(ByteSpan bytes) {
  // Checked whole first, so that a block that fails allocates nothing its counts promise.
  if (auto e = read_block(bytes, nullptr)) return *e;
  WindowDescription d;
  if (auto e = read_block(bytes, &d)) return *e;
  return d;
}

Bytes write_record(const Record& record) {
  ByteWriter w;
  w.u32(0);  // record size, patched below
  write_common(w, record.common);
  w.bytes(record.property_block);
  w.patch_u32(0, static_cast<std::uint32_t>(w.size() - 4));
  return w.take();
}

Bytes write_description(const WindowDescription& d) {
  ByteWriter w;
  w.u32(static_cast<std::uint32_t>(d.windows.size() * 8));
  for (const auto& win : d.windows) w.u32(win.id);
  for (const auto& win : d.windows) w.u32(win.slot);
  for (const auto& win : d.windows) {
    w.u32(win.reserved_word_1);
    w.u32(win.reserved_word_2);
    w.counted(as_bytes(win.reserved_text_1));
    w.counted(as_bytes(win.reserved_text_2));
    w.u32(static_cast<std::uint32_t>(win.records.size()));
    if (win.stored_table) {
      w.counted(*win.stored_table);
      continue;
    }
    ByteWriter table;
    std::vector<Bytes> records;
    records.reserve(win.records.size());
    for (const auto& r : win.records) records.push_back(write_record(r));
    for (const auto& r : win.records) table.u32(r.id);
    std::uint32_t offset = 0;
    for (const auto& r : records) {
      table.u32(offset);
      offset += static_cast<std::uint32_t>(r.size());
    }
    for (const auto& r : records) table.bytes(r);
    w.counted(table.data());
  }
  w.bytes(d.trailing);
  return w.take();
}

}  // namespace wufu
