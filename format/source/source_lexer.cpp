#include "format/source/source_lexer.h"

#include <cstdio>
#include <sstream>
#include <string_view>

#include "format/gbk.h"

namespace wufu::source {

namespace {

// Every byte below 0x20 but tab, and DEL; the printer writes each of them as an escape.
const std::string control_bytes = [] {
  std::string bytes;
  for (int c = 0; c < 0x20; ++c) {
    if (c != '\t') bytes += static_cast<char>(c);
  }
  return bytes + '\x7F';
}();

}  // namespace

ReadError line_error(const SourcePosition& at, const std::string& what) {
  return ReadError{at, "line " + std::to_string(at.line) + ": " + what};
}

Result<std::vector<SourceLine>> split_lines(const std::string& text) {
  std::vector<SourceLine> lines;
  auto error = [](int number, std::size_t column, const std::string& what) {
    return line_error({number, static_cast<int>(column)}, what);
  };
  // A byte order mark, as some editors write at the start of UTF-8, is not part of the text.
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  std::istringstream in(text.rfind(bom, 0) == 0 ? text.substr(bom.size()) : text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    if (!is_utf8(raw)) {
      return error(number, 1, "the line is not valid UTF-8");
    }
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    // A source is text: a control byte other than tab comes from a file that is not one, or
    // from a bad save. Within a quoted text it is written as an escape.
    if (const auto at = raw.find_first_of(control_bytes); at != std::string::npos) {
      char what[96];
      std::snprintf(what, sizeof what,
                    "a raw control byte 0x%02X at column %zu; a quoted text writes it as \\x%02X",
                    static_cast<unsigned char>(raw[at]), at + 1,
                    static_cast<unsigned char>(raw[at]));
      return error(number, at + 1, what);
    }
    const auto first = raw.find_first_not_of(' ');
    if (first == std::string::npos || raw[first] == '#') continue;
    const std::string body = raw.substr(first);
    if (body[0] == '|') {
      if (lines.empty() || lines.back().has_value) {
        return error(number, first + 1, "a | line belongs under a field whose value is empty");
      }
      lines.back().continuation.push_back(body.size() > 1 && body[1] == ' ' ? body.substr(2)
                                                                            : body.substr(1));
      continue;
    }
    SourceLine l;
    l.at = {number, static_cast<int>(first) + 1};
    l.indent = static_cast<int>(first);
    const auto eq = body.find(" =");
    if (eq == std::string::npos) {
      l.key = body;
    } else {
      l.key = body.substr(0, eq);
      std::string v = body.substr(eq + 2);
      std::size_t value_at = first + eq + 2;
      if (!v.empty() && v[0] == ' ') {
        v.erase(0, 1);
        ++value_at;
      }
      l.value_column = static_cast<int>(value_at) + 1;
      l.value = std::move(v);
      l.is_field = true;
      l.has_value = !l.value.empty();
    }
    lines.push_back(std::move(l));
  }
  return lines;
}

}  // namespace wufu::source
