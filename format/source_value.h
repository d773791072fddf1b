// A property value in the description's readable source form, before it is formatted as text
// or after it has been parsed from text. The property layouts produce and consume these; the
// describe tool turns them into lines.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "format/byte_cursor.h"

namespace wufu {

struct SourceValue {
  enum class Form {
    number,      // decimal
    hex_number,  // written as 0x...; read as any number
    text,        // GBK bytes, written in UTF-8
    bytes,       // a blob: none, hex, or a file beside the source
    name,        // the name of a value of an enumeration, in `text`, written as a bare word
  };
  Form form = Form::number;
  std::int64_t number = 0;
  std::string text;  // GBK
  Bytes bytes;
  std::string file_hint;         // for bytes: the field's key, when it may go into a file
  bool named_by_record = false;  // the file is the record's own picture: named after it alone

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

using SourceEntries = std::vector<std::pair<std::string, SourceValue>>;

}  // namespace wufu
