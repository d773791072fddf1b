/*
 * Writes the values of the source form and reads them back. Texts are held as GBK and written as
 * UTF-8: quote escapes quotes and control characters, and falls back to \xHH for GBK bytes that do
 * not convert. unquote undoes this by converting runs of UTF-8 between \x escapes, so escaped
 * bytes go into the GBK result untouched. parse_value tells the forms apart in a fixed order, so
 * quoted text, none, hex: and file: are never read as numbers or names.
 */
#include "format/source/source_values.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "format/gbk.h"
#include "format/source/source_files.h"

namespace wufu::source {

namespace {

// The value of a hex digit, or -1.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A control byte as \xNN; any other byte as it is.
void append_visible(std::string& out, unsigned char c) {
  // Control bytes and DEL become \xNN so the text stays on one visible line, while bytes from 0x80
  // up pass through and keep UTF-8 intact.
  if (c < 0x20 || c == 0x7F) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "\\x%02X", c);
    out += buf;
  } else {
    out += static_cast<char>(c);
  }
}

void escape_into(std::string& out, unsigned char c) {
  switch (c) {
    case '\\':
      out += "\\\\";
      break;
    case '"':
      out += "\\\"";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      append_visible(out, c);
  }
}

ReadError field_error(const SourceLine& l, const std::string& what) {
  return ReadError{value_position(l), "field \"" + shown(l.key) + "\": " + what};
}

Result<std::string> unquote(const SourceLine& l, const std::string& s) {
  std::string gbk;
  std::string run;  // UTF-8 not yet converted
  // Converts the pending UTF-8 before a raw byte is appended, so each \xNN byte lands after the
  // text that precedes it.
  auto flush = [&]() -> bool {
    if (run.empty()) return true;
    auto part = utf8_to_gbk(run);
    if (!part) return false;
    gbk += *part;
    run.clear();
    return true;
  };
  // Starts after the opening quote, which parse_value has already seen.
  std::size_t i = 1;
  for (; i < s.size() && s[i] != '"'; ++i) {
    if (s[i] != '\\') {
      run += s[i];
      continue;
    }
    // A backslash as the last character leaves i at s.size(), which the closing-quote check below
    // then refuses.
    if (++i >= s.size()) break;
    switch (s[i]) {
      case '\\':
        run += '\\';
        break;
      case '"':
        run += '"';
        break;
      case 'r':
        run += '\r';
        break;
      case 'n':
        run += '\n';
        break;
      case 't':
        run += '\t';
        break;
      case 'x': {
        // For a text ending in "\x4", i + 2 reaches s.size(), so the escape is refused before
        // reading past the end.
        if (i + 2 >= s.size() || hex_digit(s[i + 1]) < 0 || hex_digit(s[i + 2]) < 0) {
          return field_error(l, "\\x wants two hex digits");
        }
        if (!flush()) {
          return field_error(l, "the text holds a character that GBK cannot hold");
        }
        // The byte skips the UTF-8-to-GBK conversion, so \xB0 becomes the single byte 0xB0.
        gbk += static_cast<char>(hex_digit(s[i + 1]) * 16 + hex_digit(s[i + 2]));
        i += 2;
        break;
      }
      default:
        return field_error(l, "unknown escape \\" + shown(std::string(1, s[i])));
    }
  }
  // This holds only when the loop stopped on a quote that is the last character; text after the
  // closing quote, or no closing quote at all, fails here.
  if (i != s.size() - 1) {
    return field_error(l, "the quoted text does not end with its closing quote");
  }
  if (!flush()) {
    return field_error(l, "the text holds a character that GBK cannot hold");
  }
  return gbk;
}

}  // namespace

std::string hex32(std::uint64_t v) {
  char buf[24];
  // Pads to eight digits but prints wider values whole: 0x1 gives 0x00000001, and 0x123456789
  // gives 0x123456789.
  std::snprintf(buf, sizeof buf, "0x%08llX", static_cast<unsigned long long>(v));
  return buf;
}

std::string hex_bytes(ByteSpan b) {
  static const char* digits = "0123456789ABCDEF";
  std::string s;
  s.reserve(b.size() * 2);
  for (auto byte : b) {
    s += digits[byte >> 4];
    s += digits[byte & 15];
  }
  return s;
}

std::string quote(const std::string& gbk) {
  std::string out = "\"";
  if (auto utf8 = gbk_to_utf8(gbk)) {
    for (unsigned char c : *utf8) escape_into(out, c);
  } else {
    for (unsigned char c : gbk) {
      if (c >= 0x80) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", c);
        out += buf;
      } else {
        escape_into(out, c);
      }
    }
  }
  return out + "\"";
}

std::optional<std::vector<std::string>> as_lines(const std::string& gbk) {
  // Only a text with at least one CR LF is split; a single-line text is left to quote.
  if (gbk.find("\r\n") == std::string::npos) return std::nullopt;
  auto utf8 = gbk_to_utf8(gbk);
  if (!utf8) return std::nullopt;
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = utf8->find("\r\n", start);
    std::string line =
        utf8->substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (unsigned char c : line) {
      // A tab, a lone CR or LF, or any other control byte inside a line could not be written as a
      // | line, so the whole text falls back to quote.
      if (c < 0x20 || c == 0x7F) return std::nullopt;
    }
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

std::string shown(const std::string& text, std::size_t longest) {
  std::string out;
  std::size_t end = std::min(text.size(), longest);
  // Steps back over UTF-8 continuation bytes (10xxxxxx) so that the cut never splits a character;
  // the "..." below marks dropped text.
  while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  for (std::size_t i = 0; i < end; ++i) {
    append_visible(out, static_cast<unsigned char>(text[i]));
  }
  if (end < text.size()) out += "...";
  return out;
}

std::string written(const SourceValue& v) {
  switch (v.form) {
    case SourceValue::Form::number:
      return std::to_string(v.number);
    case SourceValue::Form::hex_number:
      return hex32(static_cast<std::uint64_t>(v.number));
    case SourceValue::Form::name:
      return v.text;
    case SourceValue::Form::text:
      return quote(v.text);
    case SourceValue::Form::bytes:
      break;
  }
  return v.bytes.empty() ? "none" : "hex:" + hex_bytes(v.bytes);
}

std::optional<std::int64_t> parse_number(const std::string& s, bool* hex) {
  const char* first = s.data();
  const char* last = s.data() + s.size();
  // A digit must follow 0x: "0x" alone falls through to the decimal reader and fails there.
  const bool is_hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
  if (is_hex) {
    // Up to 64 bits of hex, read as the bits of a signed number, as written.
    std::uint64_t u = 0;
    auto [end, ec] = std::from_chars(first + 2, last, u, 16);
    if (ec != std::errc() || end != last) return std::nullopt;
    if (hex) *hex = true;
    // 0xFFFFFFFFFFFFFFFF comes back as -1, because the bits are kept rather than the magnitude.
    return static_cast<std::int64_t>(u);
  }
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(first, last, v, 10);
  // from_chars stops at the first non-digit, so end != last refuses trailing text such as "12px";
  // from_chars also takes no leading '+'.
  if (s.empty() || ec != std::errc() || end != last) return std::nullopt;
  return v;
}

SourcePosition value_position(const SourceLine& l) {
  return {l.at.line, l.has_value ? l.value_column : l.at.column};
}

Result<SourceValue> parse_value(const SourceLine& l, const std::filesystem::path& source_dir) {
  // A line without a value is a text of | lines, joined by CR LF; if the line is not a field line,
  // it is an error instead.
  if (!l.has_value) {
    if (!l.is_field) return ReadError{l.at, "\"" + shown(l.key) + "\" needs a value"};
    std::string gbk;
    for (std::size_t i = 0; i < l.continuation.size(); ++i) {
      auto part = utf8_to_gbk(l.continuation[i]);
      if (!part) {
        return field_error(l, "a line holds a character that GBK cannot hold");
      }
      if (i != 0) gbk += "\r\n";
      gbk += *part;
    }
    return SourceValue::txt(std::move(gbk));
  }
  if (!l.continuation.empty()) {
    return field_error(l, "| lines follow a field that has a value");
  }
  const std::string& s = l.value;
  if (s[0] == '"') {
    auto t = unquote(l, s);
    if (!t) return t.error();
    return SourceValue::txt(std::move(t).value());
  }
  if (s == "none") return SourceValue::blob({});
  if (s.rfind("hex:", 0) == 0) {
    const std::string h = s.substr(4);
    if (h.size() % 2 != 0 || h.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
      return field_error(l, "hex: wants an even number of hex digits");
    }
    Bytes bytes;
    bytes.reserve(h.size() / 2);
    for (std::size_t i = 0; i < h.size(); i += 2) {
      bytes.push_back(static_cast<std::uint8_t>(hex_digit(h[i]) * 16 + hex_digit(h[i + 1])));
    }
    return SourceValue::blob(std::move(bytes));
  }
  if (s.rfind("file:", 0) == 0) {
    auto bytes = read_referenced_file(source_dir, std::string_view(s).substr(5));
    if (!bytes) return field_error(l, bytes.error().what);
    return SourceValue::blob(std::move(bytes).value());
  }
  bool hex = false;
  // A number written as 0x... keeps its hex form, so it is written back the same way; any other
  // word becomes a name.
  if (auto n = parse_number(s, &hex)) return hex ? SourceValue::hex(*n) : SourceValue::num(*n);
  return SourceValue::named(s);
}

}  // namespace wufu::source
