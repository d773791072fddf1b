// The create side of the kinds: for each kind of the format's table (format/kinds.h), the
// operation that makes its control from its property struct, and which of a record's children
// start hidden.
#pragma once

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "format/description.h"
#include "format/kinds.h"
#include "loading/control.h"

namespace wufu {

// Everything a create operation gets besides the properties.
struct CreateContext {
  WindowControl* window = nullptr;  // the parent window; nullptr when the window itself is made
  const Record& record;             // place, size, disabled and tab-stop states, child list
  // The window's controls, complete after all are created; it outlives the window and its
  // controls.
  const ControlLookup& controls;
};

// The ids among a record's children that do not start visible; a paged container hides every
// page but its first.
using HiddenAtStart = std::vector<ControlId> (*)(const Record& record);

// What the create operation of the kind with property struct P makes: the window kind makes the
// window, every other kind a control.
template <class P>
using Made = std::conditional_t<std::is_same_v<P, WindowProperties>, WindowControl, Control>;

// The create side of one kind: its create operation, which takes the kind's own struct, and its
// hidden-at-start rule (nullptr: every child keeps its visible flag).
template <class P>
struct KindCreate {
  Made<P>* (*create)(const P& properties, const CreateContext& context) = nullptr;
  HiddenAtStart hidden_at_start = nullptr;
};

namespace kinds_detail {
template <class Block>
struct Creates;
template <class... P>
struct Creates<std::variant<P...>> {
  using type = std::tuple<KindCreate<P>...>;
};
}  // namespace kinds_detail

// A program's kinds: one KindCreate for each kind of the format's table, in its order. Leaving a
// kind out, or giving a kind the create of another, does not compile.
using KindRegistry = kinds_detail::Creates<PropertyBlock>::type;

// The hidden-at-start rule of the kind.
inline HiddenAtStart hidden_at_start(const KindRegistry& kinds, const FormatKind& kind) {
  HiddenAtStart rule = nullptr;
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (..., (kind.alternative == I ? (void)(rule = std::get<I>(kinds).hidden_at_start) : void()));
  }
  (std::make_index_sequence<kind_count>());
  return rule;
}

// Whether the kind makes the window (true) or a control.
inline bool makes_window(const FormatKind& kind) {
  return kind.alternative == kind_index<WindowProperties>();
}

// The window or the control of these properties, made by their kind's create operation; nullptr
// when the properties are not of the kind asked for, or the operation made nothing.
template <class Wanted>
Wanted* create(const KindRegistry& kinds, const PropertyBlock& properties,
               const CreateContext& context) {
  return std::visit(
      [&](const auto& p) -> Wanted* {
        using P = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<Made<P>, Wanted>) {
          const auto& kind = std::get<KindCreate<P>>(kinds);
          return kind.create != nullptr ? kind.create(p, context) : nullptr;
        } else {
          return nullptr;
        }
      },
      properties);
}

}  // namespace wufu
