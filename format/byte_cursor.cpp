/*
 * Reads and writes little-endian fields. Every ByteCursor read asks has() first; a short read goes
 * through reject(), which marks the cursor failed, so each later read returns zero or an empty
 * span and callers check ok() once after a run of reads. ByteWriter appends the same encodings,
 * and patch_u32 fills in a length once its extent is known.
 */
#include "format/byte_cursor.h"

#include <algorithm>

namespace wufu {

// Only the first failure is kept; later rejections leave its offset and message untouched.
void ByteCursor::reject(std::string_view field, std::string_view why) {
  if (!failed_) {
    failed_ = true;
    error_ = ReadError{ByteOffset{offset()}, std::string(field) + ": " + std::string(why)};
  }
}

bool ByteCursor::has(std::size_t n, std::string_view field) {
  if (failed_) return false;
  if (left() < n) {
    reject(field, "the bytes end inside this field");
    return false;
  }
  return true;
}

std::uint16_t ByteCursor::u16(std::string_view field) {
  if (!has(2, field)) return 0;
  // Low byte first: the bytes 0x34 0x12 read as 0x1234.
  const auto v = static_cast<std::uint16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  pos_ += 2;
  return v;
}

std::uint32_t ByteCursor::u32(std::string_view field) {
  if (!has(4, field)) return 0;
  const std::uint32_t v = static_cast<std::uint32_t>(bytes_[pos_]) |
                          static_cast<std::uint32_t>(bytes_[pos_ + 1]) << 8 |
                          static_cast<std::uint32_t>(bytes_[pos_ + 2]) << 16 |
                          static_cast<std::uint32_t>(bytes_[pos_ + 3]) << 24;
  pos_ += 4;
  return v;
}

std::int32_t ByteCursor::i32(std::string_view field) {
  // The same four bytes reinterpreted, so 0xFFFFFFFF reads as -1.
  return static_cast<std::int32_t>(u32(field));
}

ByteSpan ByteCursor::take(std::size_t n, std::string_view field) {
  if (!has(n, field)) return {};
  ByteSpan s = bytes_.subspan(pos_, n);
  pos_ += n;
  return s;
}

ByteSpan ByteCursor::counted(std::string_view field) {
  if (!has(4, field)) return {};
  const std::size_t start = pos_;
  const std::uint32_t n = u32(field);
  // Compared with what remains after the count; the position goes back to the count first, so the
  // error's offset names the count.
  if (n > left()) {
    pos_ = start;
    reject(field, "its count of " + std::to_string(n) + " bytes passes the end of the bytes");
    return {};
  }
  return take(n, field);
}

ByteSpan ByteCursor::signed_counted(std::string_view field) {
  if (!has(4, field)) return {};
  const std::size_t start = pos_;
  const std::int32_t n = i32(field);
  // A zero or negative count consumes its four bytes and yields no bytes without failing.
  if (n <= 0) return {};
  if (static_cast<std::uint32_t>(n) > left()) {
    pos_ = start;
    reject(field, "its count of " + std::to_string(n) + " bytes passes the end of the bytes");
    return {};
  }
  return take(static_cast<std::size_t>(n), field);
}

ByteSpan ByteCursor::cstring(std::string_view field) {
  if (failed_) return {};
  auto rest_bytes = bytes_.subspan(pos_);
  auto nul = std::find(rest_bytes.begin(), rest_bytes.end(), std::uint8_t{0});
  if (nul == rest_bytes.end()) {
    reject(field, "no NUL byte ends this text");
    return {};
  }
  const auto n = static_cast<std::size_t>(nul - rest_bytes.begin());
  ByteSpan s = rest_bytes.first(n);
  // The extra byte steps past the NUL.
  pos_ += n + 1;
  return s;
}

std::uint32_t ByteCursor::count(std::size_t item_size, std::string_view field) {
  if (!has(4, field)) return 0;
  const std::size_t start = pos_;
  const std::uint32_t n = u32(field);
  // Dividing instead of multiplying keeps n times item_size from overflowing: with 4-byte items
  // and 10 bytes left, a count of 3 fails. An item size of 0 accepts any count.
  if (item_size != 0 && n > left() / item_size) {
    pos_ = start;
    reject(field, "its count of " + std::to_string(n) + " promises more than the bytes hold");
    return 0;
  }
  return n;
}

ByteSpan ByteCursor::rest() {
  if (failed_) return {};
  ByteSpan s = bytes_.subspan(pos_);
  pos_ = bytes_.size();
  return s;
}

void ByteWriter::u16(std::uint16_t v) {
  out_.push_back(static_cast<std::uint8_t>(v));
  out_.push_back(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::u32(std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::counted(ByteSpan b) {
  u32(static_cast<std::uint32_t>(b.size()));
  bytes(b);
}

void ByteWriter::cstring(ByteSpan b) {
  bytes(b);
  out_.push_back(0);
}

// Every byte from at to at+3 must already have been written.
void ByteWriter::patch_u32(std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace wufu
