// A property value in the description's readable source form: what the printer writes on a line
// and what the parser reads from one. The property layouts produce and consume these entries.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "format/byte_cursor.h"
#include "format/result.h"

namespace wufu {

struct SourceValue {
  enum class Form {
    number,      // decimal
    hex_number,  // written as 0x...
    text,        // GBK bytes, written in UTF-8
    bytes,       // a blob: none, hex, or a file beside the source
    name,        // a bare word, in `text`: the name of a value of an enumeration, a kind's name
  };
  Form form = Form::number;
  std::int64_t number = 0;
  std::string text;  // GBK for a text; the word itself for a name
  Bytes bytes;
  std::string file_hint;         // for bytes: the field's key, when it may go into a file
  bool named_by_record = false;  // the file is the record's own picture: named after it alone

  bool is_number() const { return form == Form::number || form == Form::hex_number; }

  static SourceValue num(std::int64_t n) { return {Form::number, n, {}, {}, {}, false}; }
  static SourceValue hex(std::int64_t n) { return {Form::hex_number, n, {}, {}, {}, false}; }
  static SourceValue named(std::string name) {
    return {Form::name, 0, std::move(name), {}, {}, false};
  }
  static SourceValue txt(std::string gbk) { return {Form::text, 0, std::move(gbk), {}, {}, false}; }
  static SourceValue blob(Bytes b, std::string hint = {}, bool named_by_record = false) {
    return {Form::bytes, 0, {}, std::move(b), std::move(hint), named_by_record};
  }
};

// One field of a property block in the source form: its key, its value, and where the source
// gives it (nowhere for the entries made from a stored block).
struct SourceEntry {
  std::string key;
  SourceValue value;
  Position at;
};

using SourceEntries = std::vector<SourceEntry>;

}  // namespace wufu
