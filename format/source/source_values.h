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
#include "format/source_value.h"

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

// A number, hex number or name as written; a text quoted; bytes as none or hex:....
std::string written(const SourceValue& v);

// ---- reading

std::optional<std::int64_t> parse_number(const std::string& s, bool* hex = nullptr);

// Where a line's value begins: its value's column, or the key's for a value of | lines.
SourcePosition value_position(const SourceLine& line);

// The value of a field line as written: a number (decimal or 0x hex), a text (quoted, or | lines),
// bytes (none, hex:..., file:...), or any other word as a name (kind names, enumerations, lists).
// `file:` paths count from `source_dir`. Errors stand at the value and name the field.
Result<SourceValue> parse_value(const SourceLine& line, const std::filesystem::path& source_dir);

}  // namespace wufu::source
