// Fuzzes the description reader with every kind's property reader behind it, and the readable
// source form: whatever block reads must come back byte for byte through print and parse.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "format/description.h"
#include "format/font_description.h"
#include "format/kinds.h"
#include "format/source/source_form.h"

using namespace wufu;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const ByteSpan bytes(data, size);
  auto description = read_description(bytes);
  if (!description) return 0;
  if (write_description(*description) != Bytes(bytes.begin(), bytes.end())) std::abort();

  for (const auto& window : description->windows) {
    for (const auto& record : window.records) {
      (void)record.common.pointer_number();
      const FormatKind* kind = find_kind(format_kinds, record.common.kind_code());
      if (kind == nullptr) continue;
      auto properties = read_properties(*kind, record.property_block);
      if (!properties) continue;
      // What reads writes back in its own version's form and reads again the same.
      const Bytes written = write_properties(*properties);
      auto again = read_properties(*kind, written);
      if (!again || write_properties(*again) != written) std::abort();
      // A block that writes back as stored goes through the source form with the whole
      // description below; any other is tried here on its own.
      if (written == record.property_block) continue;
      auto from_source = properties_from_source(*kind, properties_to_source(*properties));
      if (!from_source || write_properties(*from_source) != written) std::abort();
    }
  }

  auto printed = source::print(*description, format_kinds, {}, {});
  if (!printed || !printed->files.empty()) std::abort();
  auto parsed = source::parse(printed->text, format_kinds, {});
  if (!parsed || write_description(*parsed) != Bytes(bytes.begin(), bytes.end())) std::abort();
  return 0;
}
