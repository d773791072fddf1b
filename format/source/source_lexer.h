// The first step of reading the source form, its lexer: the text as lines. Comments and blank
// lines go; each line is a section word or a "key = value" field with its indent and position,
// and the | lines under a field whose value is empty belong to that field.
#pragma once

#include <string>
#include <vector>

#include "format/result.h"

namespace wufu::source {

struct SourceLine {
  SourcePosition at;     // the line, and the column of its key
  int value_column = 0;  // the column of the value, when there is one
  int indent = 0;
  std::string key;
  std::string value;
  bool is_field = false;                  // a "key = value" line, not a section word
  bool has_value = false;                 // something after the " ="
  std::vector<std::string> continuation;  // the | lines that follow
};

// An error at `at` in a source; its text begins "line N: ".
ReadError line_error(const SourcePosition& at, const std::string& what);

// Splits a source text. A UTF-8 byte order mark at its start is skipped; a line that is not
// UTF-8, that holds a raw control byte other than tab (a CR before its line end aside), or a
// | line under no field, fails with "line N: ...".
Result<std::vector<SourceLine>> split_lines(const std::string& text);

}  // namespace wufu::source
