// The five kinds of control as the description format knows them: one line each, with its code,
// its name and its property struct, whose one layout reads, writes and prints its block. The
// property block of a record is a PropertyBlock: the struct of its kind, and no other.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>

#include "format/byte_cursor.h"
#include "format/group_box_properties.h"
#include "format/label_properties.h"
#include "format/picture_box_properties.h"
#include "format/property_layout.h"
#include "format/result.h"
#include "format/source_value.h"
#include "format/tab_control_properties.h"
#include "format/window_properties.h"

namespace wufu {

// One kind: its code and name, its property struct P and the layout of P's block.
template <class P, const layout::Layout<P>& (*layout_of)()>
struct KindLine {
  using Properties = P;
  static const layout::Layout<P>& layout() { return layout_of(); }
  std::uint16_t code;
  std::string_view name;
};

// The kinds, one line each. Adding a kind is adding its line.
inline constexpr std::tuple kind_lines{
    KindLine<WindowProperties, &window_layout>{window_kind_code, "窗口"},
    KindLine<PictureBoxProperties, &picture_box_layout>{picture_box_kind_code, "图片框"},
    KindLine<GroupBoxProperties, &group_box_layout>{group_box_kind_code, "分组框"},
    KindLine<LabelProperties, &label_layout>{label_kind_code, "标签"},
    KindLine<TabControlProperties, &tab_control_layout>{tab_control_kind_code, "选择夹"},
};

namespace kinds_detail {
using Lines = std::remove_cv_t<decltype(kind_lines)>;
template <class Tuple>
struct Alternatives;
template <class... L>
struct Alternatives<std::tuple<L...>> {
  using type = std::variant<typename L::Properties...>;
};
}  // namespace kinds_detail

// A record's property block, read: the property struct of the record's kind.
using PropertyBlock = kinds_detail::Alternatives<kinds_detail::Lines>::type;

inline constexpr std::size_t kind_count = std::tuple_size_v<kinds_detail::Lines>;

// The place in kind_lines of the kind whose property struct is P; a P of no kind does not compile.
template <class P>
constexpr std::size_t kind_index() {
  constexpr std::size_t index = []<std::size_t... I>(std::index_sequence<I...>) {
    std::size_t found = kind_count;
    (..., (std::is_same_v<P, std::variant_alternative_t<I, PropertyBlock>> ? (found = I) : 0));
    return found;
  }
  (std::make_index_sequence<kind_count>());
  static_assert(index < kind_count, "P is the property struct of no kind");
  return index;
}

// The line of the kind whose property struct is P.
template <class P>
constexpr const auto& kind_line_of() {
  return std::get<kind_index<P>()>(kind_lines);
}

// A kind at run time: its code, its name, and which alternative of PropertyBlock is its struct.
struct FormatKind {
  std::uint16_t code;
  std::string_view name;
  std::size_t alternative;
};

inline constexpr std::array<FormatKind, kind_count> format_kinds =
    []<std::size_t... I>(std::index_sequence<I...>) {
  return std::array<FormatKind, kind_count>{
      FormatKind{std::get<I>(kind_lines).code, std::get<I>(kind_lines).name, I}...};
}
(std::make_index_sequence<kind_count>());

// No two kinds share a code or a name.
static_assert([] {
  for (std::size_t i = 0; i < kind_count; ++i) {
    for (std::size_t j = i + 1; j < kind_count; ++j) {
      if (format_kinds[i].code == format_kinds[j].code) return false;
      if (format_kinds[i].name == format_kinds[j].name) return false;
    }
  }
  return true;
}());

namespace kinds_detail {
// The properties of the kind at `alternative`, from `make(layout)`, which gives a Result of the
// struct of the layout it is given.
template <class Make>
Result<PropertyBlock> make_block(std::size_t alternative, const Make& make) {
  std::optional<Result<PropertyBlock>> made;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (..., (alternative == I ? (void)made.emplace([&]() -> Result<PropertyBlock> {
       auto r = make(std::get<I>(kind_lines).layout());
       if (!r) return r.error();
       return PropertyBlock(std::in_place_index<I>, std::move(r).value());
     }())
                            : void()));
  }
  (std::make_index_sequence<kind_count>());
  if (!made) return ReadError{{}, "no kind of this format"};
  return std::move(*made);
}
}  // namespace kinds_detail

// A set of the kinds (all of them, or fewer).
using FormatKinds = std::span<const FormatKind>;

// The kind of this code, or nullptr.
const FormatKind* find_kind(FormatKinds kinds, std::uint16_t code);
// The kind of this name, or nullptr.
const FormatKind* find_kind_named(FormatKinds kinds, std::string_view name);

// The kind's property block read into its struct.
Result<PropertyBlock> read_properties(const FormatKind& kind, ByteSpan block);
// The block of the properties, as read_properties reads them back.
Bytes write_properties(const PropertyBlock& properties);
// The properties as the lines of the source form, and back into the kind's struct.
SourceEntries properties_to_source(const PropertyBlock& properties);
Result<PropertyBlock> properties_from_source(const FormatKind& kind, const SourceEntries& entries);

}  // namespace wufu
