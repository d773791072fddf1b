/*
 * Finds kinds by code or name with a linear search, where the first match wins. It reads a
 * property block through the layout of the kind's alternative.
 */
#include "format/kinds.h"

namespace wufu {

const FormatKind* find_kind(FormatKinds kinds, std::uint16_t code) {
  for (const FormatKind& k : kinds) {
    if (k.code == code) return &k;
  }
  return nullptr;
}

const FormatKind* find_kind_named(FormatKinds kinds, std::string_view name) {
  for (const FormatKind& k : kinds) {
    if (k.name == name) return &k;
  }
  return nullptr;
}

Result<PropertyBlock> read_properties(const FormatKind& kind, ByteSpan block) {
  // An alternative outside kind_lines gives make_block's "no kind" error.
  return kinds_detail::make_block(
      kind.alternative, [&](const auto& layout) { return layout::read_block(layout, block); });
}

}  // namespace wufu
