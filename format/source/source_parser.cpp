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
#include "format/source/source_tree.h"
#include "format/source/source_values.h"

namespace wufu::source {

namespace fs = std::filesystem;

namespace {

using Line = SourceLine;

// Turns a source text into a WindowDescription: split_lines gives lines, parse_tree gives
// sections, and then each section's fields are read. record_name_ and record_index_ are shared
// state for error messages. window_fields clears the name, and record_fields sets it, so every
// error names the record being read, if any.
class Parser {
 public:
  Parser(FormatKinds kinds, fs::path source_dir) : kinds_(kinds), dir_(std::move(source_dir)) {}

  Result<WindowDescription> parse(const std::string& text) {
    auto lines = split_lines(text);
    if (!lines) return lines.error();
    auto tree = parse_tree(std::move(lines).value());
    if (!tree) return tree.error();
    WindowDescription d;
    // Only "trailing bytes" belongs at this level. Repeats are not refused here; a later one
    // replaces an earlier one.
    for (const Line& k : tree->fields) {
      if (k.key != "trailing bytes") return error(k, "not a field of the description");
      auto v = value(k);
      if (!v) return v.error();
      if (v->form != SourceValue::Form::bytes) return error(k, "bytes are wanted here");
      d.trailing = v->bytes;
    }
    d.windows.reserve(tree->windows.size());
    for (const WindowNode& node : tree->windows) {
      WindowEntry& w = d.windows.emplace_back();
      w.id = node.id;
      if (auto e = window_fields(node, w)) return *e;
      w.records.reserve(node.records.size());
      for (const RecordNode& record : node.records) {
        Record r;
        r.id = record.id;
        // This is set to the record's coming index before its fields are read, so the first
        // record's errors say "record 0".
        record_index_ = w.records.size();
        if (auto e = record_fields(record, r)) return *e;
        w.records.push_back(std::move(r));
      }
    }
    return d;
  }

 private:
  static std::vector<std::string> split_words(const std::string& s) {
    std::vector<std::string> words;
    std::istringstream in(s);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
  }

  // An error at `at`, naming the record being read.
  ReadError error(const SourcePosition& at, const std::string& what) const {
    return line_error(at, record_name_ ? *record_name_ + ", " + what : what);
  }
  ReadError error(const Line& l, const std::string& what) const { return error(l.at, what); }
  ReadError field_error(const Line& l, const std::string& key, const std::string& what) const {
    return error(l, "field \"" + shown(key) + "\": " + what);
  }

  // A value, or the error that names its line, record and field.
  Result<SourceValue> value(const Line& l) {
    auto v = parse_value(l, dir_);
    if (!v) {
      const auto* at = std::get_if<SourcePosition>(&v.error().at);
      // A value's own error may carry a position inside the value; otherwise the error stands at
      // the line's key.
      return error(at != nullptr ? *at : l.at, v.error().what);
    }
    return v;
  }

  // A section's fields as a map from key to line; each key known, and given once.
  std::optional<ReadError> section_fields(const std::vector<Line>& fields,
                                          std::map<std::string, const Line*>& out,
                                          const std::set<std::string>& known) {
    // The map points into `fields`, so it is valid only while the node lives. An unknown key is
    // refused before a repeated one.
    for (const Line& l : fields) {
      if (known.count(l.key) == 0) return error(l, "unknown field \"" + shown(l.key) + "\"");
      if (out.count(l.key) != 0) return error(l, "field \"" + shown(l.key) + "\" given twice");
      out[l.key] = &l;
    }
    return std::nullopt;
  }

  // The value of a field of one form; `out` stays empty when an optional field is absent.
  std::optional<ReadError> field_value(const std::map<std::string, const Line*>& m,
                                       const std::string& key, const Line& section, bool required,
                                       SourceValue::Form form, const char* wanted,
                                       std::optional<SourceValue>& out) {
    auto it = m.find(key);
    if (it == m.end()) {
      // An absent required field is reported at the section's line, because there is no line of
      // its own.
      if (required) return field_error(section, key, "missing");
      return std::nullopt;
    }
    auto v = value(*it->second);
    if (!v) return v.error();
    out = std::move(v).value();
    // A number is accepted in any form that is_number() takes; every other form must match
    // exactly.
    const bool is_form = form == SourceValue::Form::number ? out->is_number() : out->form == form;
    if (!is_form) return field_error(*it->second, key, std::string(wanted) + " is wanted");
    return std::nullopt;
  }

  template <class T>
  std::optional<ReadError> number_field(const std::map<std::string, const Line*>& m,
                                        const std::string& key, T& out, const Line& section,
                                        bool required) {
    std::optional<SourceValue> v;
    if (auto e = field_value(m, key, section, required, SourceValue::Form::number, "a number", v))
      return e;
    if (!v) return std::nullopt;
    // The range is checked in int64. For a uint32_t field, -1 gives "-1 is out of range". An
    // absent field leaves `out` holding its earlier value.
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
    std::optional<SourceValue> v;
    if (auto e =
            field_value(m, key, section, required, SourceValue::Form::text, "a quoted text", v)) {
      return e;
    }
    if (v) out = v->text;
    return std::nullopt;
  }

  std::optional<ReadError> bytes_field(const std::map<std::string, const Line*>& m,
                                       const std::string& key, Bytes& out, const Line& section,
                                       bool required) {
    std::optional<SourceValue> v;
    if (auto e = field_value(m, key, section, required, SourceValue::Form::bytes, "bytes", v))
      return e;
    if (v) out = v->bytes;
    return std::nullopt;
  }

  template <std::size_t N>
  std::optional<ReadError> fixed_field(const std::map<std::string, const Line*>& m,
                                       const std::string& key, std::array<std::uint8_t, N>& out,
                                       const Line& section, bool required) {
    Bytes b;
    if (auto e = bytes_field(m, key, b, section, required)) return e;
    // An absent optional field and empty bytes both leave `b` empty, so the map tells them apart.
    // An absent field leaves `out` as it was, while a wrong length, such as 15 for N = 16, is
    // refused.
    if (m.count(key) == 0) return std::nullopt;
    if (b.size() != N) {
      return field_error(*m.at(key), key, "wants exactly " + std::to_string(N) + " bytes");
    }
    std::copy(b.begin(), b.end(), out.begin());
    return std::nullopt;
  }

  std::optional<ReadError> window_fields(const WindowNode& node, WindowEntry& w) {
    const Line& section = node.line;
    record_name_.reset();
    std::map<std::string, const Line*> m;
    if (auto e = section_fields(node.fields, m,
                                {"slot", "reserved word 1", "reserved word 2", "reserved text 1",
                                 "reserved text 2", "record table"})) {
      return e;
    }
    // A misplaced line is reported only after the unknown and repeated keys have been checked.
    if (node.misplaced) return error(*node.misplaced, "not a window field");
    std::optional<ReadError> e;
    // The || chain stops at the first error, so the order of these reads decides which error is
    // reported.
    if ((e = number_field(m, "slot", w.slot, section, false)) ||
        (e = number_field(m, "reserved word 1", w.reserved_word_1, section, false)) ||
        (e = number_field(m, "reserved word 2", w.reserved_word_2, section, false)) ||
        (e = text_field(m, "reserved text 1", w.reserved_text_1, section, false)) ||
        (e = text_field(m, "reserved text 2", w.reserved_text_2, section, false))) {
      return e;
    }
    // stored_table is assigned only when the field is present.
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
    // A kind field is required whatever its layout presence says.
    if (it == m.end()) return field_error(section, key, "missing");
    auto v = value(*it->second);
    if (!v) return v.error();
    // A number is taken as the whole kind word. A name found in the registry gives 0x00010000 |
    // code, so code 0x14 gives 0x00010014.
    if (v->is_number() && v->number >= 0 && v->number <= 0xFFFFFFFF) {
      out = static_cast<std::uint32_t>(v->number);
      return std::nullopt;
    }
    const std::string word = v->form == SourceValue::Form::name ? v->text : std::string();
    if (const FormatKind* k = find_kind_named(kinds_, word)) {
      out = 0x00010000u | k->code;
      return std::nullopt;
    }
    return field_error(*it->second, key, "no kind named " + shown(it->second->value));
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
    // "none" is an empty list and adds nothing.
    if (it->second->value == "none") return std::nullopt;
    for (const auto& w : split_words(it->second->value)) {
      // `item` returns null for an accepted word. The first refused word ends the list, and the
      // words before it stay pushed into the member.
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
    // A typed null, so that every return of an item lambda has the same type, const char*.
    const char* const fine = nullptr;
    // One overload for each member-pointer type. std::visit calls the one that matches the
    // alternative held in field.member.
    const auto read = layout::Overloaded{
        [&](std::uint32_t CommonFields::*p) -> E {
          // A uint32_t shown as a kind goes through kind_field, which ignores `required`.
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
            // "5:0x40" gives event 5 and handler 0x40. A word without a colon gives the handler an
            // empty text to parse.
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

  std::optional<ReadError> record_fields(const RecordNode& node, Record& r) {
    const Line& section = node.line;
    record_name_ = "record " + std::to_string(record_index_);
    // The set of known keys is built once, from the common field layout.
    static const std::set<std::string> keys = [] {
      std::set<std::string> k;
      for (const auto& field : layout::common_fields) k.insert(field.key);
      return k;
    }();
    std::map<std::string, const Line*> m;
    if (auto e = section_fields(node.fields, m, keys)) return e;
    CommonFields& f = r.common;
    // The name first, so that messages about the other fields name the record by it.
    for (const auto& field : layout::common_fields) {
      if (field.member != layout::CommonMember(&CommonFields::name)) continue;
      if (auto e = common_field(m, field, f, section)) return e;
    }
    // When the name converts from GBK to UTF-8 and is not empty, messages say e.g. "record 2
    // (标签10)".
    if (auto utf8 = gbk_to_utf8(f.name); utf8 && !utf8->empty()) {
      record_name_ = "record " + std::to_string(record_index_) + " (" + *utf8 + ")";
    }
    // The other fields are read in layout order, and the first error stops the loop.
    for (const auto& field : layout::common_fields) {
      if (field.member == layout::CommonMember(&CommonFields::name)) continue;
      if (auto e = common_field(m, field, f, section)) return e;
    }
    // The property block comes after the common fields, because its writer is chosen by the kind
    // code read there.
    if (node.properties) {
      auto block = property_block(*node.properties, f);
      if (!block) return block.error();
      r.property_block = std::move(block).value();
    }
    if (node.misplaced) return error(*node.misplaced, "not a field of this record");
    return std::nullopt;
  }

  // The property block: given whole, or written by the record's kind from its fields. An error
  // of the kind's fields stands at the field it names, or, for a field that is missing, at the
  // first field.
  Result<Bytes> property_block(const PropertiesNode& node, const CommonFields& f) {
    const Line& p = node.line;
    // A value on the properties line itself is the whole block, given as bytes.
    if (p.has_value) {
      auto v = value(p);
      if (!v) return v.error();
      if (v->form != SourceValue::Form::bytes)
        return field_error(p, "properties", "bytes are wanted");
      return std::move(v->bytes);
    }
    // Only a library-1 kind is looked up in the registry. Any other kind, or a code the registry
    // lacks, needs the block given whole.
    const FormatKind* kind = f.library() == 1 ? find_kind(kinds_, f.kind_code()) : nullptr;
    if (kind == nullptr)
      return error(p, "a kind this tool does not know needs properties = hex:...");
    SourceEntries entries;
    entries.reserve(node.fields.size());
    for (const Line& l : node.fields) {
      auto v = value(l);
      if (!v) return v.error();
      // Each entry keeps its position, so that the kind's errors can point at the field.
      entries.push_back({l.key, std::move(v).value(), l.at});
    }
    auto properties = properties_from_source(*kind, entries);
    if (!properties) {
      const ReadError& e = properties.error();
      const auto* at = std::get_if<SourcePosition>(&e.at);
      const SourcePosition fallback = node.fields.empty() ? p.at : node.fields.front().at;
      return error(at != nullptr ? *at : fallback, shown(e.what, std::string::npos));
    }
    return write_properties(*properties);
  }

  FormatKinds kinds_;
  fs::path dir_;
  std::optional<std::string> record_name_;
  std::size_t record_index_ = 0;
};

}  // namespace

Result<WindowDescription> parse(const std::string& text, FormatKinds kinds,
                                const fs::path& source_dir) {
  // A new Parser for each call, so record_name_ and record_index_ do not carry over between texts.
  return Parser(kinds, source_dir).parse(text);
}

}  // namespace wufu::source
