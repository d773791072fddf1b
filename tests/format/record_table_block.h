// A stored block of one window, built around a record table given as its parts, so that a test
// can lay the table out in ways that writing a description never does.
#pragma once

#include <cstdint>
#include <vector>

#include "format/byte_cursor.h"

namespace wufu::testing {

// One window whose record table holds `offsets.size()` ids, the offsets, and then `records`.
inline Bytes record_table_block(const std::vector<std::uint32_t>& offsets, const Bytes& records) {
  const auto count = static_cast<std::uint32_t>(offsets.size());
  ByteWriter table;
  for (std::uint32_t i = 0; i < count; ++i) table.u32(0x16010003 + i);
  for (std::uint32_t off : offsets) table.u32(off);
  table.bytes(records);
  ByteWriter w;
  w.u32(8);           // one window
  w.u32(0x52010001);  // its id
  w.u32(0);           // its slot
  w.u32(0);           // two reserved words, two reserved texts
  w.u32(0);
  w.counted({});
  w.counted({});
  w.u32(count);
  w.counted(table.data());
  return w.take();
}

}  // namespace wufu::testing
