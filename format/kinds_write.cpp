// The directions only the tools take: writing a block, and the source form's lines. Apart from
// format/kinds.cpp so that the program, which only reads, does not carry them.
#include "format/kinds.h"

namespace wufu {

namespace {

template <class Write>
auto with_layout(const PropertyBlock& properties, const Write& write) {
  return std::visit(
      [&](const auto& p) { return write(kind_line_of<std::decay_t<decltype(p)>>().layout(), p); },
      properties);
}

}  // namespace

Bytes write_properties(const PropertyBlock& properties) {
  return with_layout(
      properties, [](const auto& layout, const auto& p) { return layout::write_block(layout, p); });
}

SourceEntries properties_to_source(const PropertyBlock& properties) {
  return with_layout(
      properties, [](const auto& layout, const auto& p) { return layout::to_source(layout, p); });
}

Result<PropertyBlock> properties_from_source(const FormatKind& kind, const SourceEntries& entries) {
  return kinds_detail::make_block(
      kind.alternative, [&](const auto& layout) { return layout::from_source(layout, entries); });
}

}  // namespace wufu
