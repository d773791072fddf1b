// The first step of reading the source form: its text as lines. Comments and blank lines go;
// each line is a section word or a "key = value" field with its indent, and the | lines under a
// field whose value is empty belong to that field.
#pragma once

#include <string>
#include <vector>

#include "format/result.h"

namespace wufu::source {

struct SourceLine {
  int number = 0;  // counted from 1
  int indent = 0;
  std::string key;
  std::string value;
  bool is_field = false;                  // a "key = value" line, not a section word
  bool has_value = false;                 // something after the " ="
  std::vector<std::string> continuation;  // the | lines that follow
};

// Splits a source text. A UTF-8 byte order mark at its start is skipped; a line that is not
// UTF-8, that holds a raw control byte other than tab (a CR before its line end aside), or a
// | line under no field, fails with "line N: ...".
Result<std::vector<SourceLine>> split_lines(const std::string& text);

}  // namespace wufu::source
