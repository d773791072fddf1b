// Reading a description from its source form, section by section.
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "format/gbk.h"
#include "format/record_layout.h"
#include "format/source/source_form.h"
#include "format/source/source_lexer.h"
#include "format/source/source_values.h"

namespace wufu::source {

namespace fs = std::filesystem;

namespace {

using Line = SourceLine;

class Parser {
 public:
  Parser(FormatKinds kinds, fs::path source_dir) : kinds_(kinds), dir_(std::move(source_dir)) {}

  Result<WindowDescription> parse(const std::string& text) {
    auto lines = split_lines(text);
    if (!lines) return lines.error();
    lines_ = std::move(lines).value();
    WindowDescription d;
    std::size_t i = 0;
    WindowEntry* window = nullptr;
    bool seen_description = false;
    while (i < lines_.size()) {
      const Line& l = lines_[i];
      if (l.indent != 0)
        return error(l, "a section (description, window or record) is wanted here");
      if (l.key == "description" && !l.has_value) {
        if (seen_description) return error(l, "a second description section");
        seen_description = true;
        for (++i; i < lines_.size() && lines_[i].indent > 0; ++i) {
          const Line& k = lines_[i];
          if (k.key != "trailing bytes") return error(k, "not a field of the description");
          auto v = value(k);
          if (!v) return v.error();
          if (v->form != Value::Form::bytes) return error(k, "bytes are wanted here");
          d.trailing = v->bytes;
        }
        continue;
      }
      if (!seen_description) return error(l, "the source begins with the description section");
      auto words = split_words(l.key);
      if (words.size() == 2 && words[0] == "window" && !l.has_value) {
        auto id = parse_number(words[1]);
        if (!id || *id < 0 || *id > 0xFFFFFFFF) return error(l, "a window id is wanted here");
        d.windows.emplace_back();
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
        record_index_ = window->records.size();
        auto e = record_fields(r, ++i);
        if (e) return *e;
        window->records.push_back(std::move(r));
        continue;
      }
      return error(l, "unknown section \"" + shown(l.key) + "\"");
    }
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

  ReadError error(const Line& l, const std::string& what) const {
    std::string where = "line " + std::to_string(l.number) + ": ";
    if (record_name_) where += *record_name_ + ", ";
    return ReadError{static_cast<std::size_t>(l.number), where + what};
  }
  ReadError field_error(const Line& l, const std::string& key, const std::string& what) const {
    return error(l, "field \"" + shown(key) + "\": " + what);
  }

  // A value, or the error that names its line, record and field.
  Result<Value> value(const Line& l) {
    auto v = parse_value(l, dir_);
    if (!v) return error(l, v.error().what);
    return v;
  }

  // Fields of the current section at indent 2, as a map from key to line.
  std::optional<ReadError> section_fields(std::size_t& i, std::map<std::string, const Line*>& out,
                                          const std::set<std::string>& known) {
    for (; i < lines_.size() && lines_[i].indent == 2 && lines_[i].key != "properties"; ++i) {
      const Line& l = lines_[i];
      if (known.count(l.key) == 0) return error(l, "unknown field \"" + shown(l.key) + "\"");
      if (out.count(l.key) != 0) return error(l, "field \"" + shown(l.key) + "\" given twice");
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
    auto v = value(*it->second);
    if (!v) return v.error();
    out = std::move(v).value();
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
                                       const Line& section, bool required) {
    Bytes b;
    if (auto e = bytes_field(m, key, b, section, required)) return e;
    if (m.count(key) == 0) return std::nullopt;
    if (b.size() != N) {
      return field_error(*m.at(key), key, "wants exactly " + std::to_string(N) + " bytes");
    }
    std::copy(b.begin(), b.end(), out.begin());
    return std::nullopt;
  }

  std::optional<ReadError> window_fields(WindowEntry& w, std::size_t& i) {
    const Line& section = lines_[i - 1];
    record_name_.reset();
    std::map<std::string, const Line*> m;
    if (auto e = section_fields(i, m,
                                {"slot", "reserved word 1", "reserved word 2", "reserved text 1",
                                 "reserved text 2", "record table"})) {
      return e;
    }
    if (i < lines_.size() && lines_[i].indent != 0) return error(lines_[i], "not a window field");
    std::optional<ReadError> e;
    if ((e = number_field(m, "slot", w.slot, section, false)) ||
        (e = number_field(m, "reserved word 1", w.reserved_word_1, section, false)) ||
        (e = number_field(m, "reserved word 2", w.reserved_word_2, section, false)) ||
        (e = text_field(m, "reserved text 1", w.reserved_text_1, section, false)) ||
        (e = text_field(m, "reserved text 2", w.reserved_text_2, section, false))) {
      return e;
    }
    if (m.count("record table") != 0) {
      Bytes table;
      if ((e = bytes_field(m, "record table", table, section, true))) return e;
      w.stored_table = std::move(table);
    }
    return std::nullopt;
  }

  // The kind: a kind name of the registry, or the whole kind word as a number.
  std::optional<ReadError> kind_field(const std::map<std::string, const Line*>& m,
                                      const std::string& key, std::uint32_t& out,
                                      const Line& section) {
    auto it = m.find(key);
    if (it == m.end()) return field_error(section, key, "missing");
    auto v = value(*it->second);
    if (!v) return v.error();
    if (v->form == Value::Form::number && v->number >= 0 && v->number <= 0xFFFFFFFF) {
      out = static_cast<std::uint32_t>(v->number);
      return std::nullopt;
    }
    if (const FormatKind* k = find_kind_named(kinds_, v->word)) {
      out = 0x00010000u | k->code;
      return std::nullopt;
    }
    return field_error(*it->second, key, "no kind named " + shown(v->word));
  }

  // A list of words, or none. `item` takes one word, and says what it wanted when the word is
  // not that.
  template <class Item>
  std::optional<ReadError> list_field(const std::map<std::string, const Line*>& m,
                                      const std::string& key, const Line& section, bool required,
                                      Item item) {
    auto it = m.find(key);
    if (it == m.end()) {
      if (required) return field_error(section, key, "missing");
      return std::nullopt;
    }
    if (it->second->value == "none") return std::nullopt;
    for (const auto& w : split_words(it->second->value)) {
      if (const char* wanted = item(w)) {
        return field_error(*it->second, key, "\"" + shown(w) + "\" is not " + wanted);
      }
    }
    return std::nullopt;
  }

  static bool is_u32(const std::optional<std::int64_t>& n) {
    return n && *n >= 0 && *n <= 0xFFFFFFFF;
  }

  // One common field, as its layout declares it.
  std::optional<ReadError> common_field(const std::map<std::string, const Line*>& m,
                                        const layout::CommonField& field, CommonFields& f,
                                        const Line& section) {
    using E = std::optional<ReadError>;
    const std::string key = field.key;
    const bool required = field.presence == layout::Presence::required;
    const char* const fine = nullptr;
    const auto read = layout::Overloaded{
        [&](std::uint32_t CommonFields::*p) -> E {
          if (field.shown == layout::Shown::kind) return kind_field(m, key, f.*p, section);
          return number_field(m, key, f.*p, section, required);
        },
        [&](std::int32_t CommonFields::*p) -> E {
          return number_field(m, key, f.*p, section, required);
        },
        [&](std::string CommonFields::*p) -> E {
          return text_field(m, key, f.*p, section, required);
        },
        [&](std::array<std::uint8_t, 16> CommonFields::*p) -> E {
          return fixed_field(m, key, f.*p, section, required);
        },
        [&](std::array<std::uint8_t, 20> CommonFields::*p) -> E {
          return fixed_field(m, key, f.*p, section, required);
        },
        [&](std::vector<ControlId> CommonFields::*p) -> E {
          return list_field(m, key, section, required, [&](const std::string& w) {
            const auto id = parse_number(w);
            if (!is_u32(id)) return "a control id";
            (f.*p).push_back(static_cast<ControlId>(*id));
            return fine;
          });
        },
        [&](std::vector<EventBinding> CommonFields::*p) -> E {
          return list_field(m, key, section, required, [&](const std::string& w) {
            const auto colon = w.find(':');
            const auto event = parse_number(w.substr(0, colon));
            const auto handler =
                parse_number(colon == std::string::npos ? std::string() : w.substr(colon + 1));
            if (!is_u32(event) || !is_u32(handler)) return "event:handler";
            (f.*p).push_back(
                {static_cast<std::uint32_t>(*event), static_cast<std::uint32_t>(*handler)});
            return fine;
          });
        },
        [&](Bytes CommonFields::*p) -> E { return bytes_field(m, key, f.*p, section, required); },
    };
    return std::visit(read, field.member);
  }

  std::optional<ReadError> record_fields(Record& r, std::size_t& i) {
    const Line& section = lines_[i - 1];
    record_name_ = "record " + std::to_string(record_index_);
    static const std::set<std::string> keys = [] {
      std::set<std::string> k;
      for (const auto& field : layout::common_fields) k.insert(field.key);
      return k;
    }();
    std::map<std::string, const Line*> m;
    if (auto e = section_fields(i, m, keys)) return e;
    CommonFields& f = r.common;
    // The name first, so that messages about the other fields name the record by it.
    for (const auto& field : layout::common_fields) {
      if (field.member != layout::CommonMember(&CommonFields::name)) continue;
      if (auto e = common_field(m, field, f, section)) return e;
    }
    if (auto utf8 = gbk_to_utf8(f.name); utf8 && !utf8->empty()) {
      record_name_ = "record " + std::to_string(record_index_) + " (" + *utf8 + ")";
    }
    for (const auto& field : layout::common_fields) {
      if (field.member == layout::CommonMember(&CommonFields::name)) continue;
      if (auto e = common_field(m, field, f, section)) return e;
    }
    const FormatKind* kind = f.library() == 1 ? find_kind(kinds_, f.kind_code()) : nullptr;
    // The property block.
    if (i < lines_.size() && lines_[i].indent == 2 && lines_[i].key == "properties") {
      const Line& p = lines_[i++];
      if (p.has_value) {
        auto v = value(p);
        if (!v) return v.error();
        if (v->form != Value::Form::bytes) return field_error(p, "properties", "bytes are wanted");
        r.property_block = v->bytes;
      } else {
        if (kind == nullptr)
          return error(p, "a kind this tool does not know needs properties = hex:...");
        SourceEntries entries;
        entry_lines_.clear();
        const Line* first = nullptr;
        for (; i < lines_.size() && lines_[i].indent >= 4; ++i) {
          const Line& l = lines_[i];
          if (first == nullptr) first = &l;
          auto v = value(l);
          if (!v) return v.error();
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
              sv = SourceValue::named(v->word);
              break;
          }
          entries.push_back({l.key, std::move(sv)});
          entry_lines_[l.key] = &l;
        }
        auto properties = properties_from_source(*kind, entries);
        if (!properties) {
          const Line& at = line_of_error(properties.error().what, first != nullptr ? *first : p);
          return error(at, shown(properties.error().what, std::string::npos));
        }
        r.property_block = write_properties(*properties);
      }
    }
    if (i < lines_.size() && lines_[i].indent != 0)
      return error(lines_[i], "not a field of this record");
    return std::nullopt;
  }

  // The line of the field that a property error names, so that the message points at it.
  const Line& line_of_error(const std::string& what, const Line& fallback) {
    const auto open = what.find('"');
    const auto close = open == std::string::npos ? open : what.find('"', open + 1);
    if (close != std::string::npos) {
      auto it = entry_lines_.find(what.substr(open + 1, close - open - 1));
      if (it != entry_lines_.end()) return *it->second;
    }
    return fallback;
  }

  FormatKinds kinds_;
  fs::path dir_;
  std::vector<Line> lines_;
  std::optional<std::string> record_name_;
  std::size_t record_index_ = 0;
  std::map<std::string, const Line*> entry_lines_;
};

}  // namespace

Result<WindowDescription> parse(const std::string& text, FormatKinds kinds,
                                const fs::path& source_dir) {
  return Parser(kinds, source_dir).parse(text);
}

}  // namespace wufu::source
