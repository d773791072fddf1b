/*
 * Reads and writes the stored description of windows: a window table of ids and slots, each
 * window's reserved fields and record table, and any bytes left after the last window.
 * read_description walks the windows and hands each record table to read_record_table, which
 * checks every id and offset before read_record decodes a record's common fields and keeps the
 * rest as a raw property block. write_description and write_record emit the same layout in the
 * same order. A record table whose records are not packed back to back from offset 0 is kept as
 * its stored bytes and written back unchanged.
 */
#include "window/description.h"

#include <string_view>

namespace wufu {

namespace {

// Keeps the error's offset and puts "record <index>, " before its message.
ReadError record_error(const ReadError& e, std::size_t index) {
  return ReadError{e.offset, "record " + std::to_string(index) + ", " + e.what};
}

// Reads the record table of one window: ids, offsets, then the records they point to.
Result<WindowEntry> read_record_table(WindowEntry entry, std::uint32_t count, ByteSpan table,
                                      std::size_t origin) {
  // Every record needs a 4-byte id and a 4-byte offset, so a count above the table's size over 8
  // is refused before any vector is sized from it; a 40-byte table allows at most 5.
  ByteCursor t(table, origin);
  if (count > table.size() / 8) {
    return ReadError{origin, "record count: " + std::to_string(count) +
                                 " records promise more ids and offsets than the table holds"};
  }
  std::vector<ControlId> ids(count);
  std::vector<std::uint32_t> offsets(count);
  for (auto& id : ids) id = t.u32("record id");
  for (auto& off : offsets) off = t.u32("record offset");
  if (!t.ok()) return t.error();
  // Record offsets count from here, the end of the id and offset lists; `area` is what is left for
  // the records themselves.
  const std::size_t base = t.position();
  const std::size_t area = table.size() - base;

  entry.records.reserve(count);
  // The table is canonical when its records lie in order from offset 0, each right after the last,
  // and fill the area exactly, the layout write_description makes; `expected` is where the next
  // record must begin.
  bool canonical = true;
  std::size_t expected = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t off = offsets[i];
    // The offset must leave room for the 4-byte size field; testing `area - off` only after `off >
    // area` keeps the subtraction from wrapping.
    if (off > area || area - off < 4) {
      // Points at this record's offset field: offsets begin 4 * count into the table, so with
      // count 3 and i 1 this is origin + 16.
      return ReadError{origin + base + 4 * i - 4 * count,
                       "record " + std::to_string(i) + ", record offset " + std::to_string(off) +
                           " points outside the record table"};
    }
    ByteCursor at(table.subspan(base + off), origin + base + off);
    const std::uint32_t size = at.u32("record size");
    // A record spans its size field plus `size` bytes, so `size` must fit in what follows the
    // field.
    if (size > at.left()) {
      return ReadError{origin + base + off, "record " + std::to_string(i) + ", record size " +
                                                std::to_string(size) +
                                                " passes the end of the record table"};
    }
    ByteSpan bytes = table.subspan(base + off, std::size_t{4} + size);
    auto record = read_record(bytes, ids[i], origin + base + off);
    if (!record) return record_error(record.error(), i);
    entry.records.push_back(std::move(record).value());
    // Example: records of 16 and 8 bytes at offsets 0 and 20 move expected to 20 and then 32,
    // canonical if the area is 32 bytes.
    if (off != expected) canonical = false;
    expected = std::size_t{off} + 4 + size;
  }
  if (expected != area) canonical = false;
  // write_description writes these bytes in place of the records, so a non-canonical table comes
  // out as it was read.
  if (!canonical) entry.stored_table = Bytes(table.begin(), table.end());
  return entry;
}

template <std::size_t N>
void read_fixed(ByteCursor& c, std::array<std::uint8_t, N>& out, std::string_view field) {
  const ByteSpan b = c.take(N, field);
  std::copy(b.begin(), b.end(), out.begin());
}

}  // namespace

// Empty data gives 0; with fewer than four bytes only the first counts; otherwise the first four
// are read little-endian, so 01 02 00 00 gives 513.
std::uint32_t CommonFields::pointer_number() const {
  if (pointer_data.empty()) return 0;
  if (pointer_data.size() < 4) return pointer_data[0];
  return static_cast<std::uint32_t>(pointer_data[0]) | pointer_data[1] << 8 |
         pointer_data[2] << 16 | static_cast<std::uint32_t>(pointer_data[3]) << 24;
}

// A linear search: the first window with that id, or null when none has it.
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
  // The size field is read past, as the caller has already cut `bytes` to the field plus the size
  // it gives.
  CommonFields& f = r.common;
  (void)c.u32("record size");
  // The field order here must match write_record's exactly, since each reads what the other
  // writes.
  f.kind = c.u32("kind");
  f.event_source = c.u32("event source id");
  read_fixed(c, f.reserved_16, "reserved");
  f.name = as_string(c.cstring("name"));
  f.comment = as_string(c.cstring("comment"));
  f.control_slot = c.u32("control slot");
  f.left = c.i32("left");
  f.top = c.i32("top");
  f.width = c.i32("width");
  f.height = c.i32("height");
  f.pointer_slot = c.u32("pointer slot");
  f.parent = c.u32("parent id");
  f.children.resize(c.count(4, "child list"));
  for (auto& child : f.children) child = c.u32("child list");
  const ByteSpan pointer = c.counted("pointer data");
  f.pointer_data.assign(pointer.begin(), pointer.end());
  f.tag = as_string(c.cstring("tag text"));
  f.reserved_word = c.u32("reserved");
  f.state = c.u32("state flags");
  f.tab_order = c.u32("tab order");
  f.events.resize(c.count(8, "event table"));
  for (auto& e : f.events) {
    e.event = c.u32("event number");
    e.handler = c.u32("handler offset");
  }
  read_fixed(c, f.reserved_20, "reserved");
  // The cursor is checked once, after the last fixed field; whatever follows is the property
  // block, kept raw and written back after reserved_20.
  if (!c.ok()) return c.error();
  const ByteSpan block = c.rest();
  r.property_block.assign(block.begin(), block.end());
  return r;
}

Result<WindowDescription> read_description(ByteSpan bytes) {
  ByteCursor c(bytes);
  WindowDescription d;
  // The window table's length is in bytes, 8 per window (a 4-byte id and a 4-byte slot), so 24
  // means 3 windows.
  const std::uint32_t table_length = c.u32("window table length");
  if (!c.ok()) return c.error();
  if (table_length % 8 != 0) {
    return ReadError{
        0, "window table length: " + std::to_string(table_length) + " is not a multiple of 8"};
  }
  const std::uint32_t windows = table_length / 8;
  // Refused before resizing, so a large stored length cannot size the vector past what the bytes
  // could hold.
  if (windows > c.left() / 8) {
    return ReadError{0, "window table length: " + std::to_string(windows) +
                            " windows promise more than the bytes hold"};
  }
  d.windows.resize(windows);
  // All ids come first, then all slots, then each window's body in the same order.
  for (auto& w : d.windows) w.id = c.u32("window id");
  for (auto& w : d.windows) w.slot = c.u32("window slot");
  for (std::size_t i = 0; i < d.windows.size(); ++i) {
    WindowEntry& w = d.windows[i];
    // Errors inside a window get this prefix before any record prefix, as in "window 0, record 2,
    // ...".
    const std::string where = "window " + std::to_string(i) + ", ";
    w.reserved_word_1 = c.u32("reserved word");
    w.reserved_word_2 = c.u32("reserved word");
    w.reserved_text_1 = as_string(c.counted("reserved text"));
    w.reserved_text_2 = as_string(c.counted("reserved text"));
    const std::uint32_t count = c.u32("record count");
    const std::uint32_t length = c.u32("record table length");
    // The table's offset within the whole description, so that errors inside the table point into
    // the whole.
    const std::size_t table_origin = c.offset();
    const ByteSpan table = c.take(length, "record table");
    if (!c.ok()) return ReadError{c.error().offset, where + c.error().what};
    auto read = read_record_table(std::move(w), count, table, table_origin);
    if (!read) return ReadError{read.error().offset, where + read.error().what};
    w = std::move(read).value();
  }
  // Bytes after the last window are kept and written back as they are.
  ByteSpan rest = c.rest();
  d.trailing.assign(rest.begin(), rest.end());
  return d;
}

Bytes write_record(const Record& record) {
  const CommonFields& f = record.common;
  ByteWriter w;
  w.u32(0);  // record size, patched below
  w.u32(f.kind);
  w.u32(f.event_source);
  w.bytes(f.reserved_16);
  w.cstring(as_bytes(f.name));
  w.cstring(as_bytes(f.comment));
  w.u32(f.control_slot);
  w.i32(f.left);
  w.i32(f.top);
  w.i32(f.width);
  w.i32(f.height);
  w.u32(f.pointer_slot);
  w.u32(f.parent);
  w.u32(static_cast<std::uint32_t>(f.children.size()));
  for (ControlId child : f.children) w.u32(child);
  w.counted(f.pointer_data);
  w.cstring(as_bytes(f.tag));
  w.u32(f.reserved_word);
  w.u32(f.state);
  w.u32(f.tab_order);
  w.u32(static_cast<std::uint32_t>(f.events.size()));
  for (const auto& e : f.events) {
    w.u32(e.event);
    w.u32(e.handler);
  }
  w.bytes(f.reserved_20);
  w.bytes(record.property_block);
  // The size excludes its own 4 bytes, matching read_record_table, where a record spans 4 + size.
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
    // A table kept when it was read is written unchanged, and `records` is not used for it.
    if (win.stored_table) {
      w.counted(*win.stored_table);
      continue;
    }
    ByteWriter table;
    std::vector<Bytes> records;
    records.reserve(win.records.size());
    for (const auto& r : win.records) records.push_back(write_record(r));
    for (const auto& r : win.records) table.u32(r.id);
    // Offsets run from 0 with each record right after the last, the canonical layout: records of
    // 24 and 40 bytes get offsets 0 and 24.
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
