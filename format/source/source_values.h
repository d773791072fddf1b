// Values of the source form: how numbers, texts and bytes are written on a line, and how a
// line's value is read back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "format/byte_cursor.h"
#include "format/result.h"
#include "format/source/source_lexer.h"

namespace wufu::source {

// ---- writing

// 0x and eight upper-case hex digits.
std::string hex32(std::uint64_t v);
std::string hex_bytes(ByteSpan b);
// A GBK text as a quoted UTF-8 text; bytes that do not convert exactly are written as \xHH.
std::string quote(const std::string& gbk);
// A text of several CR LF separated lines without other control characters, line by line in
// UTF-8; nothing for any other text.
std::optional<std::vector<std::string>> as_lines(const std::string& gbk);
// Text of the source as a message quotes it: control characters as \xHH, and cut short after
// `longest` bytes.
std::string shown(const std::string& text, std::size_t longest = 60);

// ---- reading

// A field's value as written: a number (decimal or 0x hex), a text (quoted, or | lines), bytes
// (none, hex:..., file:...), or a word (kind names, lists).
struct Value {
  enum class Form { number, text, bytes, word } form = Form::word;
  std::int64_t number = 0;
  bool hex = false;
  std::string text;  // GBK
  Bytes bytes;
  std::string word;  // the raw value, for lists and kind names
};

std::optional<std::int64_t> parse_number(const std::string& s, bool* hex = nullptr);

// The value of a field line; `file:` paths count from `source_dir`. Errors give the line number
// as their offset and name the field.
Result<Value> parse_value(const SourceLine& line, const std::filesystem::path& source_dir);

}  // namespace wufu::source
