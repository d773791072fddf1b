/*
 * Groups the lexer's lines into the description tree by indent, in one pass over a shared index i.
 * Indent-0 lines open the description, window or record sections, and indent-2 lines are their
 * fields. A record's indent-2 `properties` line gathers the indent-4 lines under it. The
 * description must come first and only once, and each record joins the last window before it.
 */
#include "format/source/source_tree.h"

#include <sstream>
#include <string>

#include "format/source/source_values.h"

namespace wufu::source {

namespace {

// The id of a section line such as "window 0x52010001", as written; nothing when the line is not
// a section `word` with one word after it.
std::optional<std::string> section_id_word(const SourceLine& l, const char* word) {
  // A line with a value is a field, never a section header.
  if (l.has_value) return std::nullopt;
  std::istringstream in(l.key);
  std::string first, id, more;
  // Exactly two words are needed, so "window 0x1 x" and a bare "window" are both refused.
  if (!(in >> first >> id) || (in >> more) || first != word) return std::nullopt;
  return id;
}

std::optional<ControlId> control_id(const std::string& word) {
  const auto n = parse_number(word);
  // Ids must fit 32 bits: 0xFFFFFFFF passes, while 0x100000000 and negative numbers do not.
  if (!n || *n < 0 || *n > 0xFFFFFFFF) return std::nullopt;
  return static_cast<ControlId>(*n);
}

}  // namespace

Result<DescriptionNode> parse_tree(std::vector<SourceLine> lines) {
  DescriptionNode d;
  bool seen_description = false;
  std::size_t i = 0;
  auto take_while = [&](auto&& belongs, std::vector<SourceLine>& into) {
    for (; i < lines.size() && belongs(lines[i]); ++i) into.push_back(std::move(lines[i]));
  };
  // A window's or record's line and its fields at indent 2.
  auto open_section = [&](SectionNode& s, ControlId id) {
    s.id = id;
    s.line = lines[i++];
    // Stops at `properties` so that a record can take it next; under a window, that line becomes
    // the misplaced one.
    take_while([](const SourceLine& k) { return k.indent == 2 && k.key != "properties"; },
               s.fields);
  };
  // What is left under the section: its first line kept as misplaced, the rest passed over.
  auto close_section = [&](SectionNode& s) {
    // Only the first stray line is kept; the rest, up to the next indent-0 line, are skipped.
    if (i < lines.size() && lines[i].indent != 0) s.misplaced = lines[i];
    while (i < lines.size() && lines[i].indent != 0) ++i;
  };
  while (i < lines.size()) {
    const SourceLine& l = lines[i];
    if (l.indent != 0) {
      return line_error(l.at, "a section (description, window or record) is wanted here");
    }
    if (l.key == "description" && !l.has_value) {
      if (seen_description) return line_error(l.at, "a second description section");
      seen_description = true;
      d.line = lines[i++];
      take_while([](const SourceLine& k) { return k.indent > 0; }, d.fields);
      continue;
    }
    if (!seen_description) {
      return line_error(l.at, "the source begins with the description section");
    }
    if (const auto word = section_id_word(l, "window")) {
      const auto id = control_id(*word);
      if (!id) return line_error(l.at, "a window id is wanted here");
      WindowNode w;
      open_section(w, *id);
      close_section(w);
      d.windows.push_back(std::move(w));
      continue;
    }
    if (const auto word = section_id_word(l, "record")) {
      if (d.windows.empty()) return line_error(l.at, "a record before any window");
      const auto id = control_id(*word);
      if (!id) return line_error(l.at, "a record id is wanted here");
      RecordNode r;
      open_section(r, *id);
      if (i < lines.size() && lines[i].indent == 2 && lines[i].key == "properties") {
        PropertiesNode p;
        p.line = lines[i++];
        // A `properties = value` line keeps the block whole and takes no deeper lines, so any that
        // follow become misplaced.
        if (!p.line.has_value) {
          take_while([](const SourceLine& k) { return k.indent >= 4; }, p.fields);
        }
        r.properties = std::move(p);
      }
      close_section(r);
      d.windows.back().records.push_back(std::move(r));
      continue;
    }
    return line_error(l.at, "unknown section \"" + shown(l.key) + "\"");
  }
  if (!seen_description) {
    return line_error({1, 1}, "the source has no description section");
  }
  return d;
}

}  // namespace wufu::source
