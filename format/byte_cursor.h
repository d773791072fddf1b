// The one bounds-checked reader over stored bytes, and its inverse, the byte writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "format/result.h"

namespace wufu {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

// Reads little-endian fields from a span. Every read names the field it reads. A read that would
// pass the end of the span fails: it records where and what, leaves the cursor where it was and
// returns zero or no bytes. The failure is sticky: every later read fails the same way, so a
// sequence of reads is checked once, at its end, with ok(). No read trusts a count before it has
// checked it against the bytes left.
class ByteCursor {
 public:
  // `origin` is the offset of the span's first byte within the whole that errors are reported in.
  explicit ByteCursor(ByteSpan bytes, std::size_t origin = 0) : bytes_(bytes), origin_(origin) {}

  std::size_t position() const { return pos_; }
  std::size_t offset() const { return origin_ + pos_; }
  std::size_t left() const { return bytes_.size() - pos_; }

  std::uint16_t u16(std::string_view field);
  std::uint32_t u32(std::string_view field);
  std::int32_t i32(std::string_view field);
  // Exactly n bytes.
  ByteSpan take(std::size_t n, std::string_view field);
  // A u32 byte count, then that many bytes.
  ByteSpan counted(std::string_view field);
  // An i32 byte count, then that many bytes; a count of 0 or less stands for no bytes.
  ByteSpan signed_counted(std::string_view field);
  // Bytes up to a NUL byte, which is consumed and not returned.
  ByteSpan cstring(std::string_view field);
  // A u32 count of items of `item_size` bytes each; fails when the items cannot all be there.
  std::uint32_t count(std::size_t item_size, std::string_view field);
  // Everything that is left (nothing after a failure).
  ByteSpan rest();

  // Records a failure at the current place; the first one is kept.
  void reject(std::string_view field, std::string_view why);

  bool ok() const { return !failed_; }
  const ReadError& error() const { return error_; }

 private:
  bool has(std::size_t n, std::string_view field);

  ByteSpan bytes_;
  std::size_t origin_ = 0;
  std::size_t pos_ = 0;
  ReadError error_;
  bool failed_ = false;
};

// Appends little-endian fields to a byte vector; the exact inverse of ByteCursor.
class ByteWriter {
 public:
  void u16(std::uint16_t v);
  void u32(std::uint32_t v);
  void i32(std::int32_t v) { u32(static_cast<std::uint32_t>(v)); }
  void bytes(ByteSpan b) { out_.insert(out_.end(), b.begin(), b.end()); }
  void counted(ByteSpan b);
  void cstring(ByteSpan b);
  // Overwrites a u32 written earlier at `at`.
  void patch_u32(std::size_t at, std::uint32_t v);

  std::size_t size() const { return out_.size(); }
  const Bytes& data() const { return out_; }
  Bytes take() { return std::move(out_); }

 private:
  Bytes out_;
};

inline ByteSpan as_bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}
inline std::string as_string(ByteSpan b) {
  return {reinterpret_cast<const char*>(b.data()), b.size()};
}

}  // namespace wufu
