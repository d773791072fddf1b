// The second step of reading the source form: its lines as a tree of sections. The description
// holds its fields and windows, a window its fields and records, a record its fields and its
// properties; every field keeps its key, its value as written and its position. Only the nesting
// is checked here; the keys and values are read from the tree.
#pragma once

#include <optional>
#include <vector>

#include "format/control_id.h"
#include "format/result.h"
#include "format/source/source_lexer.h"

namespace wufu::source {

// The property block of a record: `properties = value` whole, or its fields under a bare
// `properties` line.
struct PropertiesNode {
  SourceLine line;
  std::vector<SourceLine> fields;
};

// A window or record section with its id and fields. `misplaced` is the first line under the
// section that belongs to none of its parts; it is reported by the reader, which names the
// section better.
struct SectionNode {
  SourceLine line;
  ControlId id = 0;
  std::vector<SourceLine> fields;
  std::optional<SourceLine> misplaced;
};

struct RecordNode : SectionNode {
  std::optional<PropertiesNode> properties;
};

struct WindowNode : SectionNode {
  std::vector<RecordNode> records;
};

struct DescriptionNode {
  SourceLine line;
  std::vector<SourceLine> fields;
  std::vector<WindowNode> windows;
};

// The tree of a source text's lines (see split_lines).
Result<DescriptionNode> parse_tree(std::vector<SourceLine> lines);

}  // namespace wufu::source
