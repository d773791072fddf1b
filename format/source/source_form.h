// The readable source form of a window description: UTF-8 text, one field a line, pictures and
// icons as files beside the source. Printing a description and parsing the print give back the
// same description, and the same bytes when it is written.
//
//   # comment
//   description
//     trailing bytes = hex:...            (only when the block goes on after its last window)
//   window 0x52010001
//     slot = 0x024BB8E0
//     ...
//   record 0x16010014
//     kind = 标签
//     name = "标签10"
//     ...
//     properties                          (the property block; absent when the block is empty)
//       format version = 2
//       text =
//         | first line                    (lines of a text joined by CR LF)
//         | second line
//
// Values: numbers (decimal or 0x hex), "quoted text" (escapes \\ \" \r \n \t and \xHH for a
// raw GBK byte), none / hex:... / file:relative-path for bytes, and for a property block that
// its kind cannot give back exactly, `properties = hex:...`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "format/description.h"
#include "format/kinds.h"
#include "format/result.h"

namespace wufu::source {

// A printed description: the source text, and the files its `file:` values name.
struct PrintedSource {
  struct File {
    std::filesystem::path path;  // inside the files' folder
    Bytes bytes;
  };
  std::string text;
  std::vector<File> files;
};

// Prints a description. Blobs meant as files go into `files_dir`, which must lie inside
// `source_dir`, and are named relative to `source_dir`; with an empty `files_dir` they are
// printed inline. Nothing is written: the caller writes the text and the files.
Result<PrintedSource> print(const WindowDescription& description, FormatKinds kinds,
                            const std::filesystem::path& source_dir,
                            const std::filesystem::path& files_dir);

// Parses a source text; file references count from `source_dir`. Errors name the line, the
// record and the field.
Result<WindowDescription> parse(const std::string& text, FormatKinds kinds,
                                const std::filesystem::path& source_dir);

// The stored block of the source text read from the file `source`, as `describe build` makes it:
// parsed with its `file:` values counting from the file's folder, written, and read back, so that
// a block the program could not read is never given. Errors begin with the file's name.
Result<Bytes> build_block(const std::filesystem::path& source, const std::string& text,
                          FormatKinds kinds);

}  // namespace wufu::source
