/*
 * Turns a font description of exactly 60 bytes into a LogFont and back again. The parser reads
 * five signed words, eight single bytes and a 32-byte face field, and the writer emits them in the
 * same order, so writing a parsed record gives back the same bytes. The face field is kept whole:
 * face() and face_leftovers() split it at its first NUL, and set_face rebuilds it from those two
 * parts.
 */
#include "format/font_description.h"

#include <algorithm>

namespace wufu {

std::string LogFont::face() const {
  auto end = std::find(face_bytes.begin(), face_bytes.end(), std::uint8_t{0});
  return std::string(face_bytes.begin(), end);
}

Bytes LogFont::face_leftovers() const {
  auto nul = std::find(face_bytes.begin(), face_bytes.end(), std::uint8_t{0});
  // A face field with no NUL is all name, so nothing is left over.
  if (nul == face_bytes.end()) return {};
  return Bytes(nul + 1, face_bytes.end());
}

void LogFont::set_face(const std::string& gbk, ByteSpan leftovers) {
  // Zero filling first puts the NUL right after the name and clears any bytes that the leftovers
  // do not reach.
  face_bytes.fill(0);
  const std::size_t n = std::min(gbk.size(), face_bytes.size());
  std::copy_n(gbk.begin(), n, face_bytes.begin());
  if (n < face_bytes.size()) {
    // One byte stays free for the NUL at position n. For example, a 10-byte name gets its NUL at
    // 10 and up to 21 leftover bytes at 11 to 31. A name of 31 bytes has no room for leftovers,
    // and a name of 32 bytes or more is cut to 32 and has no NUL.
    const std::size_t room = face_bytes.size() - n - 1;
    std::copy_n(leftovers.begin(), std::min(room, leftovers.size()), face_bytes.begin() + n + 1);
  }
}

std::optional<LogFont> parse_font_description(ByteSpan bytes) {
  // The size check covers the 5×4 + 8 + 32 = 60 bytes read below, so the cursor cannot run out.
  if (bytes.size() != logfont_size) return std::nullopt;
  ByteCursor c(bytes);
  LogFont f;
  f.height = c.i32("height");
  f.width = c.i32("width");
  f.escapement = c.i32("escapement");
  f.orientation = c.i32("orientation");
  f.weight = c.i32("weight");
  const ByteSpan small = c.take(8, "flags");
  f.italic = small[0];
  f.underline = small[1];
  f.strike_out = small[2];
  f.char_set = small[3];
  f.out_precision = small[4];
  f.clip_precision = small[5];
  f.quality = small[6];
  f.pitch_and_family = small[7];
  const ByteSpan face = c.take(32, "face name");
  // The bytes after the NUL are copied as well, so that writing the record back reproduces them.
  std::copy(face.begin(), face.end(), f.face_bytes.begin());
  return f;
}

Bytes write_font_description(const LogFont& f) {
  ByteWriter w;
  w.i32(f.height);
  w.i32(f.width);
  w.i32(f.escapement);
  w.i32(f.orientation);
  w.i32(f.weight);
  const std::uint8_t small[8] = {f.italic,   f.underline,       f.strike_out,
                                 f.char_set, f.out_precision,   f.clip_precision,
                                 f.quality,  f.pitch_and_family};
  w.bytes(small);
  w.bytes(f.face_bytes);
  return w.take();
}

}  // namespace wufu
