/*
 * Converts a window description to a line-based text source and back. Printer walks each window
 * and its records and writes indented "key = value" lines: quoted or "|"-continued texts, hex
 * numbers, and byte blobs either as inline hex or as files it collects for the caller to write.
 * Parser first splits the text into Line entries (indent, key, value, following "|" lines), then
 * walks the sections: a single description section first, then windows, each followed by its
 * records. Each value is sorted into a Value form and checked per field. Errors carry the line
 * number and a record label, and the most recent one is kept in last_ so helpers that return only
 * an optional can pass it on.
 */
#include "tools/describe/source_form.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "pictures/picture_kind.h"
#include "tools/describe/source_files.h"
#include "window/gbk.h"

namespace wufu::source {

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- printing

std::string hex32(std::uint64_t v) {
  // Twenty-four bytes hold "0x", up to sixteen digits and the terminator, so even a full 64-bit
  // value fits; values under 2^32 always show eight uppercase digits, e.g. 255 gives "0x000000FF".
  char buf[24];
  std::snprintf(buf, sizeof buf, "0x%08llX", static_cast<unsigned long long>(v));
  return buf;
}

// Two uppercase digits per byte, high nibble first, e.g. {0x0A, 0xFF} gives "0AFF"; the parser's
// hex: reader accepts either case.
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

// An empty span counts as all zero, so an empty reserved field is left out of the source just like
// a zeroed one.
bool all_zero(ByteSpan b) {
  return std::all_of(b.begin(), b.end(), [](std::uint8_t x) { return x == 0; });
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
      if (c < 0x20 || c == 0x7F) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", c);
        out += buf;
      } else {
        out += static_cast<char>(c);
      }
  }
}

// A GBK text as a quoted UTF-8 text; bytes that do not convert exactly are written as \xHH.
std::string quote(const std::string& gbk) {
  std::string out = "\"";
  // When the text converts, unquote later turns the UTF-8 back into GBK; when it does not, each
  // high byte becomes \xHH, which unquote copies into the GBK text unconverted, so the stored
  // bytes come back either way.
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

// A text of several CR LF separated lines without other control characters is written one line
// of the source per line of the text.
std::optional<std::vector<std::string>> as_lines(const std::string& gbk) {
  // A text with no CR LF always goes through quote, even when it is long.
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
      // Any other control character, such as a lone LF or a tab, would not survive the "|" form,
      // so the caller falls back to quoting.
      if (c < 0x20 || c == 0x7F) return std::nullopt;
    }
    // "a\r\nb" gives {"a", "b"} and "a\r\n" gives {"a", ""}; the parser joins the "|" lines with
    // CR LF, which rebuilds the same text.
    lines.push_back(std::move(line));
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return lines;
}

// The extension comes from the blob's contents, not from the field it belongs to; anything not
// recognised is written as .bin, and both PCX kinds share .pcx.
const char* extension_for(ByteSpan b) {
  switch (pictures::recognise_picture(b)) {
    case pictures::PictureKind::bmp:
      return ".bmp";
    case pictures::PictureKind::jpeg:
      return ".jpg";
    case pictures::PictureKind::png:
      return ".png";
    case pictures::PictureKind::icon:
      return ".ico";
    case pictures::PictureKind::cursor:
      return ".cur";
    case pictures::PictureKind::gif:
      return ".gif";
    case pictures::PictureKind::pcx8:
    case pictures::PictureKind::pcx1:
      return ".pcx";
    default:
      return ".bin";
  }
}

// Whether a record's name can be the stem of a file name that reads back from its `file:` line:
// printable, no folder separator or other character that file systems or shells treat specially,
// not hidden, no space at either end, and short enough.
bool usable_file_stem(const std::string& utf8) {
  // The 120 limit counts UTF-8 bytes, not characters.
  if (utf8.empty() || utf8.size() > 120) return false;
  if (utf8.front() == '.' || utf8.front() == '-' || utf8.front() == ' ' || utf8.back() == ' ') {
    return false;
  }
  for (unsigned char c : utf8) {
    if (c < 0x20 || c == 0x7F) return false;
    if (std::strchr("/\\:*?\"<>|#", c) != nullptr) return false;
  }
  return true;
}

// Builds the whole source in out_ while gathering the files that blobs are moved into; the public
// print() below makes a new Printer for each description.
class Printer {
 public:
  Printer(KindRegistry kinds, fs::path files_dir, fs::path files_relative)
      : kinds_(kinds),
        files_dir_(std::move(files_dir)),
        files_relative_(std::move(files_relative)) {}

  Result<PrintedSource> print(const WindowDescription& d) {
    // These lines start with "#", so the parser skips them as comments.
    out_ << "# The window description of wufu, in its source form; tools/describe builds the\n"
            "# stored block from it.\n";
    out_ << "description\n";
    // The trailing bytes line is written only when there are trailing bytes; the parser leaves
    // them empty when the line is absent.
    if (!d.trailing.empty()) line(2, "trailing bytes", blob(d.trailing, {}));
    for (const auto& w : d.windows) {
      // The blank line before each section only aids reading; the parser drops blank lines.
      out_ << "\nwindow " << hex32(w.id) << "\n";
      line(2, "slot", hex32(w.slot));
      line(2, "reserved word 1", hex32(w.reserved_word_1));
      line(2, "reserved word 2", hex32(w.reserved_word_2));
      line(2, "reserved text 1", quote(w.reserved_text_1));
      line(2, "reserved text 2", quote(w.reserved_text_2));
      if (w.stored_table) {
        out_ << "  # The records below are not laid out back to back; the table is kept whole.\n";
        // A blob without a file stem is always written inline as hex or none.
        line(2, "record table", blob(*w.stored_table, {}));
      }
      for (const auto& r : w.records) record(r);
    }
    return PrintedSource{out_.str(), std::move(files_)};
  }

 private:
  void line(int indent, const std::string& key, const std::string& value) {
    // The parser splits at the first " =" and drops one space after it, so this layout reads back
    // as the same key and value.
    out_ << std::string(indent, ' ') << key << " = " << value << "\n";
  }

  std::string blob(const Bytes& b, const std::string& file_stem) {
    // "none" reads back as an empty byte value.
    if (b.empty()) return "none";
    // Without a stem, or when no files folder was given, the bytes go inline.
    if (file_stem.empty() || files_dir_.empty()) return "hex:" + hex_bytes(b);
    std::string name = file_stem + extension_for(b);
    // File names are unique across the whole description: stem "logo" with PNG bytes gives
    // "logo.png", then "logo-2.png", "logo-3.png" and so on.
    for (int n = 2; used_.count(name) != 0; ++n) {
      name = file_stem + "-" + std::to_string(n) + extension_for(b);
    }
    used_.insert(name);
    // The file is queued under the files folder, while the source line names it relative to the
    // source's folder; generic_string writes forward slashes.
    files_.push_back({files_dir_ / fs::u8path(name), b});
    return "file:" + (files_relative_ / fs::u8path(name)).generic_string();
  }

  // The stem of a file written for a record's blob: the record's name, with the field's key
  // unless the field is the record's picture. A name that would not make a plain file name, or
  // one that would not read back from its `file:` line, gives way to the key.
  std::string file_stem(const Record& r, const std::string& key, bool is_picture) {
    std::string base;
    // Example: a record named "logo" gives "logo" for its picture and "logo-back-picture" for a
    // field keyed "back picture"; an unusable or unconvertible name leaves just "back-picture".
    if (auto utf8 = gbk_to_utf8(r.common.name); utf8 && usable_file_stem(*utf8)) base = *utf8;
    std::string k = key;
    std::replace(k.begin(), k.end(), ' ', '-');
    if (base.empty()) return k;
    return is_picture ? base : base + "-" + k;
  }

  void text_line(int indent, const std::string& key, const std::string& gbk) {
    if (auto lines = as_lines(gbk)) {
      // Nothing follows the " =", so the parser marks the field as having no value and collects
      // the "|" lines under it.
      out_ << std::string(indent, ' ') << key << " =\n";
      for (const auto& l : *lines) {
        // An empty line is written as a bare "|"; the parser drops one space after "|" only when
        // there is one, so both forms read back exactly.
        out_ << std::string(indent + 2, ' ') << (l.empty() ? "|" : "| " + l) << "\n";
      }
    } else {
      line(indent, key, quote(gbk));
    }
  }

  // A record's lines.
  void record(const Record& r) {
    const CommonFields& f = r.common;
    out_ << "\nrecord " << hex32(r.id) << "\n";
    // The kind is printed by name only when library() is 1 and the registry knows the code;
    // otherwise the whole kind word is printed as hex, which the parser also accepts.
    const Kind* kind = f.library() == 1 ? find_kind(kinds_, f.kind_code()) : nullptr;
    line(2, "kind", kind != nullptr ? std::string(kind->name) : hex32(f.kind));
    // Fields left out when zero or empty are optional for the parser; name, kind, left, top,
    // width, height and state are always printed because the parser requires them.
    if (f.event_source != 0) line(2, "event source", hex32(f.event_source));
    if (!all_zero(f.reserved_16)) line(2, "reserved 16", "hex:" + hex_bytes(f.reserved_16));
    text_line(2, "name", f.name);
    if (!f.comment.empty()) text_line(2, "comment", f.comment);
    if (f.control_slot != 0) line(2, "control slot", hex32(f.control_slot));
    line(2, "left", std::to_string(f.left));
    line(2, "top", std::to_string(f.top));
    line(2, "width", std::to_string(f.width));
    line(2, "height", std::to_string(f.height));
    if (f.pointer_slot != 0) line(2, "pointer slot", hex32(f.pointer_slot));
    line(2, "parent", hex32(f.parent));
    std::string children;
    for (ControlId c : f.children)
      children += (children.empty() ? "" : " ") + (c == 0 ? "0" : hex32(c));
    line(2, "children", children.empty() ? "none" : children);
    // Pointer data gets no file stem, so it stays inline as hex or none.
    line(2, "pointer data", blob(f.pointer_data, {}));
    if (!f.tag.empty()) text_line(2, "tag", f.tag);
    if (f.reserved_word != 0) line(2, "reserved word", hex32(f.reserved_word));
    line(2, "state", std::to_string(f.state));
    if (f.tab_order != 0) line(2, "tab order", std::to_string(f.tab_order));
    if (!f.events.empty()) {
      std::string events;
      for (const auto& e : f.events) {
        // Each event prints as decimal event number, colon, hex handler, e.g. "3:0x00001234"; the
        // parser splits each word at its first colon.
        events += (events.empty() ? "" : " ") + std::to_string(e.event) + ":" + hex32(e.handler);
      }
      line(2, "events", events);
    }
    if (!all_zero(f.reserved_20)) line(2, "reserved 20", "hex:" + hex_bytes(f.reserved_20));
    // An empty block prints no properties line, and the parser then leaves the block empty.
    if (r.property_block.empty()) return;

    // The property block in fields when its kind gives back exactly the stored bytes, else whole.
    if (kind != nullptr) {
      auto properties = kind->codec.read(r.property_block);
      // Printing fields is only done when writing them back rebuilds the stored block byte for
      // byte; otherwise the source would build a different block than the one read.
      if (properties && kind->codec.write(*properties) == r.property_block) {
        out_ << "  properties\n";
        for (const auto& [key, v] : kind->codec.to_source(*properties)) {
          switch (v.form) {
            case SourceValue::Form::number:
              line(4, key, std::to_string(v.number));
              break;
            case SourceValue::Form::hex_number:
              line(4, key, hex32(static_cast<std::uint64_t>(v.number)));
              break;
            case SourceValue::Form::text:
              text_line(4, key, v.text);
              break;
            case SourceValue::Form::bytes:
              line(4, key,
                   blob(v.bytes,
                        v.file_hint.empty() ? "" : file_stem(r, v.file_hint, v.named_by_record)));
              break;
          }
        }
        return;
      }
    }
    // The fallback line at indent 2 carries the block whole; the parser reads a valued properties
    // line as raw bytes.
    line(2, "properties", "hex:" + hex_bytes(r.property_block));
  }

  KindRegistry kinds_;
  fs::path files_dir_;
  fs::path files_relative_;  // the files' folder as the source names it
  std::ostringstream out_;
  // Every file name handed out so far, checked by blob to keep names unique.
  std::set<std::string> used_;
  // The files to be written next to the source, handed back in PrintedSource.
  std::vector<PrintedSource::File> files_;
};

// ---------------------------------------------------------------- parsing

struct Value {
  // A value that is not a "|" text, quoted text, none, hex:, file: or number stays a word, e.g. a
  // kind name or a list of ids.
  enum class Form { number, text, bytes, word } form = Form::word;
  std::int64_t number = 0;
  // Set when the number was written with 0x, so a property entry can be passed on as a hex value.
  bool hex = false;
  std::string text;  // GBK
  Bytes bytes;
  // Holds the raw value for every single-line value, whatever its form.
  std::string word;  // the raw value, for lists and kind names
};

struct Line {
  // The 1-based line of the source, used in error messages.
  int number = 0;
  // Count of leading spaces only; a tab stays part of the key.
  int indent = 0;
  std::string key;
  std::string value;
  // With is_field true and has_value false the line is "key =" and its value comes from the "|"
  // lines below it.
  bool is_field = false;                  // a "key = value" line, not a section word
  bool has_value = false;                 // something after the " ="
  std::vector<std::string> continuation;  // the | lines that follow
};

bool valid_utf8(const std::string& line) {
  return is_utf8(line);
}

// Text of the source as a message quotes it: control characters as \xHH, and cut short.
std::string shown(const std::string& text, std::size_t longest = 60) {
  std::string out;
  std::size_t end = std::min(text.size(), longest);
  // Backs off over UTF-8 continuation bytes (10xxxxxx) so the cut never splits a character; e.g. a
  // 70-byte ASCII text shows its first 60 bytes followed by "...".
  while (end < text.size() && end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
    --end;
  }
  for (std::size_t i = 0; i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
    }
  }
  if (end < text.size()) out += "...";
  return out;
}

std::optional<std::int64_t> parse_number(const std::string& s, bool* hex = nullptr) {
  if (s.empty()) return std::nullopt;
  try {
    std::size_t used = 0;
    std::int64_t v = 0;
    // "0x" alone is only two characters, so it falls through to the decimal branch, where the x is
    // rejected.
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
      if (s.find_first_not_of("0123456789abcdefABCDEF", 2) != std::string::npos)
        return std::nullopt;
      // Hex values up to 2^64-1 are accepted and cast to a signed value, so those above the signed
      // maximum come back negative and the callers' "< 0" checks reject them.
      v = static_cast<std::int64_t>(std::stoull(s.substr(2), &used, 16));
      if (hex) *hex = true;
      used += 2;
    } else {
      // Only digits and '-' are allowed, so "+5" and " 5" are rejected; stoll throws for "-" or an
      // out-of-range value, and the catch turns that into no number.
      if (s.find_first_not_of("-0123456789") != std::string::npos) return std::nullopt;
      v = std::stoll(s, &used, 10);
    }
    // Rejects partial parses, e.g. "1-2" where stoll stops after the "1".
    if (used != s.size()) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}

class Parser {
 public:
  Parser(KindRegistry kinds, fs::path source_dir) : kinds_(kinds), dir_(std::move(source_dir)) {}

  Result<WindowDescription> parse(const std::string& text) {
    // Splitting fills lines_ once; everything after works on those Line entries.
    if (auto e = split(text)) return *e;
    WindowDescription d;
    std::size_t i = 0;
    WindowEntry* window = nullptr;
    bool seen_description = false;
    while (i < lines_.size()) {
      const Line& l = lines_[i];
      if (l.indent != 0)
        return error(l, "a section (description, window or record) is wanted here");
      // "description" must stand alone: a "description = ..." line falls through to the
      // unknown-section error.
      if (l.key == "description" && !l.has_value) {
        if (seen_description) return error(l, "a second description section");
        seen_description = true;
        // Every indented line up to the next section belongs to the description, and "trailing
        // bytes" is its only field.
        for (++i; i < lines_.size() && lines_[i].indent > 0; ++i) {
          const Line& k = lines_[i];
          if (k.key != "trailing bytes") return error(k, "not a field of the description");
          auto v = value(k);
          if (!v) return last_;
          if (v->form != Value::Form::bytes) return error(k, "bytes are wanted here");
          d.trailing = v->bytes;
        }
        continue;
      }
      // Any other section before the description is rejected, so the description always comes
      // first.
      if (!seen_description) return error(l, "the source begins with the description section");
      auto words = split_words(l.key);
      if (words.size() == 2 && words[0] == "window" && !l.has_value) {
        auto id = parse_number(words[1]);
        if (!id || *id < 0 || *id > 0xFFFFFFFF) return error(l, "a window id is wanted here");
        d.windows.emplace_back();
        // The pointer is taken again right after each emplace_back, since growing the vector can
        // move earlier windows; records always attach to the latest window.
        window = &d.windows.back();
        window->id = static_cast<ControlId>(*id);
        auto e = window_fields(*window, ++i);
        if (e) return *e;
        continue;
      }
      if (words.size() == 2 && words[0] == "record" && !l.has_value) {
        if (window == nullptr) return error(l, "a record before any window");
        auto id = parse_number(words[1]);
        if (!id || *id < 0 || *id > 0xFFFFFFFF) return error(l, "a record id is wanted here");
        Record r;
        r.id = static_cast<ControlId>(*id);
        // The index within the current window, shown in messages as "record N".
        record_index_ = window->records.size();
        auto e = record_fields(r, ++i);
        if (e) return *e;
        // The record joins its window only after all its fields parsed.
        window->records.push_back(std::move(r));
        continue;
      }
      return error(l, "unknown section \"" + shown(l.key) + "\"");
    }
    // A source that is empty or holds only comments and blank lines has no lines at all, so the
    // loop never runs.
    if (!seen_description) return ReadError{0, "line 1: the source has no description section"};
    return d;
  }

 private:
  static std::vector<std::string> split_words(const std::string& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
  }

  ReadError error(const Line& l, const std::string& what) {
    std::string where = "line " + std::to_string(l.number) + ": ";
    if (record_name_) where += *record_name_ + ", ";
    last_ = ReadError{static_cast<std::size_t>(l.number), where + what};
    return last_;
  }
  ReadError field_error(const Line& l, const std::string& key, const std::string& what) {
    return error(l, "field \"" + shown(key) + "\": " + what);
  }

  std::optional<ReadError> split(const std::string& text) {
    // A byte order mark, as some editors write at the start of UTF-8, is not part of the text.
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    // getline splits on LF only; the CR of a CR LF line is dropped below.
    std::istringstream in(text.rfind(bom, 0) == 0 ? text.substr(bom.size()) : text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
      ++number;
      // The UTF-8 check runs on the line as read, before its CR is removed.
      if (!valid_utf8(raw)) {
        Line l;
        l.number = number;
        return error(l, "the line is not valid UTF-8");
      }
      if (!raw.empty() && raw.back() == '\r') raw.pop_back();
      const auto first = raw.find_first_not_of(' ');
      // Blank lines and lines whose first non-space is "#" are dropped; a "#" later in a line is
      // kept.
      if (first == std::string::npos || raw[first] == '#') continue;
      const std::string body = raw.substr(first);
      if (body[0] == '|') {
        // A "|" line attaches to the previous kept line, which must have no value; when that line
        // is a bare section word, value() reports that it needs a value.
        if (lines_.empty() || lines_.back().has_value) {
          Line l;
          l.number = number;
          return error(l, "a | line belongs under a field whose value is empty");
        }
        // One space after "|" is dropped if present: "| a" and "|a" both give "a", while "|  a"
        // gives " a".
        lines_.back().continuation.push_back(body.size() > 1 && body[1] == ' ' ? body.substr(2)
                                                                               : body.substr(1));
        continue;
      }
      Line l;
      l.number = number;
      l.indent = static_cast<int>(first);
      // "left = 10" gives key "left" and value "10"; "name =" gives key "name", an empty value,
      // and is_field true with has_value false.
      const auto eq = body.find(" =");
      if (eq == std::string::npos) {
        l.key = body;
      } else {
        l.key = body.substr(0, eq);
        std::string v = body.substr(eq + 2);
        // Only one space is removed, so "x =  5" keeps " 5", which is no number and ends up as a
        // word.
        if (!v.empty() && v[0] == ' ') v.erase(0, 1);
        l.value = std::move(v);
        l.is_field = true;
        l.has_value = !l.value.empty();
      }
      lines_.push_back(std::move(l));
    }
    return std::nullopt;
  }

  std::optional<Value> value(const Line& l) {
    Value v;
    // A field with no value is a text built from its "|" lines; with no "|" lines it is an empty
    // text.
    if (!l.has_value) {
      if (!l.is_field) {
        error(l, "\"" + shown(l.key) + "\" needs a value");
        return std::nullopt;
      }
      std::string gbk;
      for (std::size_t i = 0; i < l.continuation.size(); ++i) {
        // Each line is converted separately and the lines are joined with CR LF, matching as_lines
        // on the printing side.
        auto part = utf8_to_gbk(l.continuation[i]);
        if (!part) {
          field_error(l, l.key, "a line holds a character that GBK cannot hold");
          return std::nullopt;
        }
        if (i != 0) gbk += "\r\n";
        gbk += *part;
      }
      v.form = Value::Form::text;
      v.text = std::move(gbk);
      return v;
    }
    if (!l.continuation.empty()) {
      field_error(l, l.key, "| lines follow a field that has a value");
      return std::nullopt;
    }
    const std::string& s = l.value;
    v.word = s;
    // has_value guarantees s is not empty here.
    if (s[0] == '"') {
      auto t = unquote(l, s);
      if (!t) return std::nullopt;
      v.form = Value::Form::text;
      v.text = std::move(*t);
      return v;
    }
    if (s == "none") {
      v.form = Value::Form::bytes;
      return v;
    }
    if (s.rfind("hex:", 0) == 0) {
      const std::string h = s.substr(4);
      if (h.size() % 2 != 0 || h.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        field_error(l, l.key, "hex: wants an even number of hex digits");
        return std::nullopt;
      }
      v.form = Value::Form::bytes;
      v.bytes.reserve(h.size() / 2);
      for (std::size_t i = 0; i < h.size(); i += 2) {
        v.bytes.push_back(static_cast<std::uint8_t>(std::stoi(h.substr(i, 2), nullptr, 16)));
      }
      return v;
    }
    if (s.rfind("file:", 0) == 0) {
      // The path after "file:" is read relative to the source's folder, and any failure message
      // from the read becomes the field's error.
      auto bytes = read_referenced_file(dir_, std::string_view(s).substr(5));
      if (!bytes) {
        field_error(l, l.key, bytes.error().what);
        return std::nullopt;
      }
      v.form = Value::Form::bytes;
      v.bytes = std::move(bytes).value();
      return v;
    }
    // Numbers are tried last, so "none" and the prefixed forms are never mistaken for one.
    if (auto n = parse_number(s, &v.hex)) {
      v.form = Value::Form::number;
      v.number = *n;
      return v;
    }
    v.form = Value::Form::word;
    return v;
  }

  std::optional<std::string> unquote(const Line& l, const std::string& s) {
    std::string gbk;
    // UTF-8 is gathered in run so that multibyte characters convert together.
    std::string run;  // UTF-8 not yet converted
    auto flush = [&]() -> bool {
      if (run.empty()) return true;
      auto part = utf8_to_gbk(run);
      if (!part) return false;
      gbk += *part;
      run.clear();
      return true;
    };
    std::size_t i = 1;
    for (; i < s.size() && s[i] != '"'; ++i) {
      if (s[i] != '\\') {
        run += s[i];
        continue;
      }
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
          if (i + 2 >= s.size() || !std::isxdigit(static_cast<unsigned char>(s[i + 1])) ||
              !std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
            field_error(l, l.key, "\\x wants two hex digits");
            return std::nullopt;
          }
          // The run is flushed before each \x byte so the raw byte lands after the text that
          // precedes it.
          if (!flush()) {
            field_error(l, l.key, "the text holds a character that GBK cannot hold");
            return std::nullopt;
          }
          gbk += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
          i += 2;
          break;
        }
        default:
          field_error(l, l.key, std::string("unknown escape \\") + s[i]);
          return std::nullopt;
      }
    }
    // The loop stops at the first unescaped quote, which must be the last character: "\"ab\"x"
    // stops at index 3 of 5 and fails, and a missing closing quote or a trailing backslash fails
    // the same way.
    if (i != s.size() - 1) {
      field_error(l, l.key, "the quoted text does not end with its closing quote");
      return std::nullopt;
    }
    if (!flush()) {
      field_error(l, l.key, "the text holds a character that GBK cannot hold");
      return std::nullopt;
    }
    return gbk;
  }

  // Fields of the current section at indent 2, as a map from key to line.
  std::optional<ReadError> section_fields(std::size_t& i, std::map<std::string, const Line*>& out,
                                          const std::set<std::string>& known) {
    // Stops at the first line not at indent 2, or at a properties line, leaving i there for the
    // caller.
    for (; i < lines_.size() && lines_[i].indent == 2 && lines_[i].key != "properties"; ++i) {
      const Line& l = lines_[i];
      if (known.count(l.key) == 0) return error(l, "unknown field \"" + shown(l.key) + "\"");
      if (out.count(l.key) != 0) return error(l, "field \"" + shown(l.key) + "\" given twice");
      // The pointers stay valid because lines_ no longer changes once split has run.
      out[l.key] = &l;
    }
    return std::nullopt;
  }

  // The value of a field of one form; `out` stays empty when an optional field is absent.
  std::optional<ReadError> field_value(const std::map<std::string, const Line*>& m,
                                       const std::string& key, const Line& section, bool required,
                                       Value::Form form, const char* wanted,
                                       std::optional<Value>& out) {
    auto it = m.find(key);
    if (it == m.end()) {
      if (required) return field_error(section, key, "missing");
      return std::nullopt;
    }
    out = value(*it->second);
    // value() has already recorded the error in last_.
    if (!out) return last_;
    if (out->form != form) return field_error(*it->second, key, std::string(wanted) + " is wanted");
    return std::nullopt;
  }

  template <class T>
  std::optional<ReadError> number_field(const std::map<std::string, const Line*>& m,
                                        const std::string& key, T& out, const Line& section,
                                        bool required) {
    std::optional<Value> v;
    if (auto e = field_value(m, key, section, required, Value::Form::number, "a number", v))
      return e;
    if (!v) return std::nullopt;
    const auto lo = static_cast<std::int64_t>(std::numeric_limits<T>::min());
    const auto hi = static_cast<std::int64_t>(std::numeric_limits<T>::max());
    // The range is the target type's, so for an unsigned 16-bit field -1 and 70000 are both out of
    // range.
    if (v->number < lo || v->number > hi) {
      return field_error(*m.at(key), key, std::to_string(v->number) + " is out of range");
    }
    out = static_cast<T>(v->number);
    return std::nullopt;
  }

  std::optional<ReadError> text_field(const std::map<std::string, const Line*>& m,
                                      const std::string& key, std::string& out, const Line& section,
                                      bool required) {
    std::optional<Value> v;
    if (auto e = field_value(m, key, section, required, Value::Form::text, "a quoted text", v)) {
      return e;
    }
    if (v) out = v->text;
    return std::nullopt;
  }

  std::optional<ReadError> bytes_field(const std::map<std::string, const Line*>& m,
                                       const std::string& key, Bytes& out, const Line& section,
                                       bool required) {
    std::optional<Value> v;
    if (auto e = field_value(m, key, section, required, Value::Form::bytes, "bytes", v)) return e;
    if (v) out = v->bytes;
    return std::nullopt;
  }

  template <std::size_t N>
  std::optional<ReadError> fixed_field(const std::map<std::string, const Line*>& m,
                                       const std::string& key, std::array<std::uint8_t, N>& out,
                                       const Line& section) {
    Bytes b;
    if (auto e = bytes_field(m, key, b, section, false)) return e;
    // An absent field leaves the array unchanged; a present one must hold exactly N bytes, so
    // "none" gives zero bytes and fails unless N is 0.
    if (m.count(key) == 0) return std::nullopt;
    if (b.size() != N) {
      return field_error(*m.at(key), key, "wants exactly " + std::to_string(N) + " bytes");
    }
    std::copy(b.begin(), b.end(), out.begin());
    return std::nullopt;
  }

  std::optional<ReadError> window_fields(WindowEntry& w, std::size_t& i) {
    const Line& section = lines_[i - 1];
    // Cleared so errors in a window do not name the last record read.
    record_name_.reset();
    std::map<std::string, const Line*> m;
    if (auto e = section_fields(i, m,
                                {"slot", "reserved word 1", "reserved word 2", "reserved text 1",
                                 "reserved text 2", "record table"})) {
      return e;
    }
    // Anything still indented after the window's fields, such as an indent-4 line or a properties
    // line, is not allowed under a window.
    if (i < lines_.size() && lines_[i].indent != 0) return error(lines_[i], "not a window field");
    std::optional<ReadError> e;
    // The || chain stops at the first failing field, so that field's error is the one reported.
    if ((e = number_field(m, "slot", w.slot, section, false)) ||
        (e = number_field(m, "reserved word 1", w.reserved_word_1, section, false)) ||
        (e = number_field(m, "reserved word 2", w.reserved_word_2, section, false)) ||
        (e = text_field(m, "reserved text 1", w.reserved_text_1, section, false)) ||
        (e = text_field(m, "reserved text 2", w.reserved_text_2, section, false))) {
      return e;
    }
    if (m.count("record table") != 0) {
      Bytes table;
      // Required is true here since the field is known to be present.
      if ((e = bytes_field(m, "record table", table, section, true))) return e;
      w.stored_table = std::move(table);
    }
    return std::nullopt;
  }

  std::optional<ReadError> record_fields(Record& r, std::size_t& i) {
    const Line& section = lines_[i - 1];
    // The label gets the record's name as soon as the name has parsed, so every later error names
    // it.
    record_name_ = "record " + std::to_string(record_index_);
    std::map<std::string, const Line*> m;
    if (auto e =
            section_fields(i, m, {"kind",     "event source", "reserved 16",  "name",
                                  "comment",  "control slot", "left",         "top",
                                  "width",    "height",       "pointer slot", "parent",
                                  "children", "pointer data", "tag",          "reserved word",
                                  "state",    "tab order",    "events",       "reserved 20"})) {
      return e;
    }
    CommonFields& f = r.common;
    std::optional<ReadError> e;
    if ((e = text_field(m, "name", f.name, section, true))) return e;
    if (auto utf8 = gbk_to_utf8(f.name); utf8 && !utf8->empty()) {
      record_name_ = "record " + std::to_string(record_index_) + " (" + *utf8 + ")";
    }
    // kind: a kind name of the registry, or the whole kind word as a number
    auto kind_line = m.find("kind");
    if (kind_line == m.end()) return field_error(section, "kind", "missing");
    const Kind* kind = nullptr;
    {
      auto v = value(*kind_line->second);
      if (!v) return last_;
      // A numeric kind is stored as given; it is looked up in the registry only when library() is
      // 1, so an unknown code leaves kind null.
      if (v->form == Value::Form::number && v->number >= 0 && v->number <= 0xFFFFFFFF) {
        f.kind = static_cast<std::uint32_t>(v->number);
        if (f.library() == 1) kind = find_kind(kinds_, f.kind_code());
      } else {
        for (const Kind& k : kinds_) {
          // Kind names are matched against the raw value word; when several kinds share a name,
          // the last one wins.
          if (k.name == v->word) kind = &k;
        }
        if (kind == nullptr)
          return field_error(*kind_line->second, "kind", "no kind named " + shown(v->word));
        // A kind given by name always gets the word 0x00010000 | code.
        f.kind = 0x00010000u | kind->code;
      }
    }
    if ((e = number_field(m, "event source", f.event_source, section, false)) ||
        (e = fixed_field(m, "reserved 16", f.reserved_16, section)) ||
        (e = text_field(m, "comment", f.comment, section, false)) ||
        (e = number_field(m, "control slot", f.control_slot, section, false)) ||
        (e = number_field(m, "left", f.left, section, true)) ||
        (e = number_field(m, "top", f.top, section, true)) ||
        (e = number_field(m, "width", f.width, section, true)) ||
        (e = number_field(m, "height", f.height, section, true)) ||
        (e = number_field(m, "pointer slot", f.pointer_slot, section, false)) ||
        (e = number_field(m, "parent", f.parent, section, false)) ||
        (e = bytes_field(m, "pointer data", f.pointer_data, section, false)) ||
        (e = text_field(m, "tag", f.tag, section, false)) ||
        (e = number_field(m, "reserved word", f.reserved_word, section, false)) ||
        (e = number_field(m, "state", f.state, section, true)) ||
        (e = number_field(m, "tab order", f.tab_order, section, false)) ||
        (e = fixed_field(m, "reserved 20", f.reserved_20, section))) {
      return e;
    }
    // "none" means no children, matching what Printer writes for an empty list; each id may be 0.
    if (auto it = m.find("children"); it != m.end() && it->second->value != "none") {
      for (const auto& w : split_words(it->second->value)) {
        auto id = parse_number(w);
        if (!id || *id < 0 || *id > 0xFFFFFFFF) {
          return field_error(*it->second, "children", "\"" + shown(w) + "\" is not a control id");
        }
        f.children.push_back(static_cast<ControlId>(*id));
      }
    }
    if (auto it = m.find("events"); it != m.end() && it->second->value != "none") {
      for (const auto& w : split_words(it->second->value)) {
        const auto colon = w.find(':');
        auto event = parse_number(w.substr(0, colon));
        // A word with no colon has no handler and is rejected.
        auto handler =
            colon == std::string::npos ? std::nullopt : parse_number(w.substr(colon + 1));
        if (!event || !handler || *event < 0 || *event > 0xFFFFFFFF || *handler < 0 ||
            *handler > 0xFFFFFFFF) {
          return field_error(*it->second, "events", "\"" + shown(w) + "\" is not event:handler");
        }
        f.events.push_back(
            {static_cast<std::uint32_t>(*event), static_cast<std::uint32_t>(*handler)});
      }
    }
    // The property block.
    if (i < lines_.size() && lines_[i].indent == 2 && lines_[i].key == "properties") {
      const Line& p = lines_[i++];
      // A valued properties line gives the block as raw bytes (hex:, file: or none), whether or
      // not the kind is known.
      if (p.has_value) {
        auto v = value(p);
        if (!v) return last_;
        if (v->form != Value::Form::bytes) return field_error(p, "properties", "bytes are wanted");
        r.property_block = v->bytes;
      } else {
        if (kind == nullptr)
          return error(p, "a kind this tool does not know needs properties = hex:...");
        SourceEntries entries;
        entry_lines_.clear();
        const Line* first = nullptr;
        // Every line indented by 4 or more up to the next shallower line is one property entry;
        // plain words are rejected because the codec takes only numbers, texts and bytes.
        for (; i < lines_.size() && lines_[i].indent >= 4; ++i) {
          const Line& l = lines_[i];
          if (first == nullptr) first = &l;
          auto v = value(l);
          if (!v) return last_;
          SourceValue sv;
          switch (v->form) {
            case Value::Form::number:
              sv = v->hex ? SourceValue::hex(v->number) : SourceValue::num(v->number);
              break;
            case Value::Form::text:
              sv = SourceValue::txt(v->text);
              break;
            case Value::Form::bytes:
              sv = SourceValue::blob(v->bytes);
              break;
            case Value::Form::word:
              return field_error(l, l.key, "\"" + shown(v->word) + "\" is not a value");
          }
          entries.push_back({l.key, std::move(sv)});
          entry_lines_[l.key] = &l;
        }
        auto properties = kind->codec.from_source(entries);
        if (!properties) {
          // The codec's message is tied to the entry it quotes if it can be found, else to the
          // first entry, or to the properties line when there are no entries.
          const Line& at = line_of_error(properties.error().what, first != nullptr ? *first : p);
          return error(at, shown(properties.error().what, std::string::npos));
        }
        r.property_block = kind->codec.write(*properties);
      }
    }
    // Any leftover indented line, such as a field after the properties or a second properties
    // line, is rejected.
    if (i < lines_.size() && lines_[i].indent != 0)
      return error(lines_[i], "not a field of this record");
    return std::nullopt;
  }

  // The line of the field that a property error names, so that the message points at it.
  const Line& line_of_error(const std::string& what, const Line& fallback) {
    // Uses the first double-quoted part of the message as a key, e.g. a message quoting "width"
    // points at the width entry; with duplicate keys the last such line is used.
    const auto open = what.find('"');
    const auto close = open == std::string::npos ? open : what.find('"', open + 1);
    if (close != std::string::npos) {
      auto it = entry_lines_.find(what.substr(open + 1, close - open - 1));
      if (it != entry_lines_.end()) return *it->second;
    }
    return fallback;
  }

  KindRegistry kinds_;
  fs::path dir_;
  std::vector<Line> lines_;
  // The most recent error, returned by helpers after value() has set it.
  ReadError last_;
  std::optional<std::string> record_name_;
  std::size_t record_index_ = 0;
  // Property entry lines of the current record, cleared for each record.
  std::map<std::string, const Line*> entry_lines_;
};

}  // namespace

Result<PrintedSource> print(const WindowDescription& description, KindRegistry kinds,
                            const fs::path& source_dir, const fs::path& files_dir) {
  // With no files folder, relative stays empty and the Printer writes every blob inline.
  fs::path relative;
  if (!files_dir.empty()) {
    // The source names its files by paths inside its own folder tree, and only such paths build.
    std::error_code ec;
    // An empty source folder stands for the current directory.
    const fs::path from = fs::absolute(source_dir.empty() ? fs::path(".") : source_dir, ec);
    const fs::path to = ec ? fs::path() : fs::absolute(files_dir, ec);
    if (ec) return ReadError{0, files_dir.string() + ": " + ec.message()};
    // E.g. source "proj" with files "proj/files" gives "files", and the same folder gives ".";
    // "other" gives "../other" and is rejected.
    relative = to.lexically_normal().lexically_relative(from.lexically_normal());
    // lexically_relative returns an empty path when the two paths cannot be related, such as
    // different roots, so that case is rejected too.
    if (relative.empty() || relative.has_root_path() || *relative.begin() == "..") {
      return ReadError{0, files_dir.string() +
                              ": the files' folder must lie inside the folder of "
                              "the source"};
    }
  }
  return Printer(kinds, files_dir, relative).print(description);
}

Result<WindowDescription> parse(const std::string& text, KindRegistry kinds,
                                const fs::path& source_dir) {
  // A new Parser per call, so lines_ and the error state always start empty.
  return Parser(kinds, source_dir).parse(text);
}

}  // namespace wufu::source
