/*
 * Parses a source text into a description and writes it as a block, then reads that block back. A
 * block the reader would reject is reported instead of returned, and every error names the source
 * file.
 */
#include "format/source/source_form.h"

#include <utility>

namespace wufu::source {

Result<Bytes> build_block(const std::filesystem::path& source, const std::string& text,
                          FormatKinds kinds) {
  auto description = parse(text, kinds, source.parent_path());
  if (!description)
    return ReadError{description.error().at, source.string() + ": " + description.error().what};
  Bytes block = write_description(*description);
  auto back = read_description(block);
  if (!back) {
    return ReadError{
        {}, source.string() + ": the built block does not read back: " + back.error().what};
  }
  return block;
}

}  // namespace wufu::source
