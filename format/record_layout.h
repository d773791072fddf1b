// The layout of the fields every control record begins with, declared once in stored order. The
// record reader and writer (format/description.cpp) and the source form's printer and parser
// (format/source) all walk this one table, so that a common field is named, ordered and typed
// in one place only.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "format/description.h"

namespace wufu::layout {

// How the source form writes a word: in decimal, in hex, or (the kind word) as the kind's name
// when the kind is known.
enum class Shown { decimal, hex, kind };

// Whether the source form must give a field (`required`), always prints it but may leave it
// out, standing for zero or nothing (`always`), or prints it only when it is not zero or empty
// (`when_set`).
enum class Presence { required, always, when_set };

// The field kinds, by the member they fill:
//   u32 word, i32 word (signed words), NUL-terminated GBK text, a fixed reserved run of 16 or 20
//   bytes, an id list (u32 count, then u32 ids), an event table (u32 count, then u32 event
//   number and u32 handler offset pairs), and counted bytes (u32 count, then the bytes).
using CommonMember =
    std::variant<std::uint32_t CommonFields::*, std::int32_t CommonFields::*,
                 std::string CommonFields::*, std::array<std::uint8_t, 16> CommonFields::*,
                 std::array<std::uint8_t, 20> CommonFields::*,
                 std::vector<ControlId> CommonFields::*, std::vector<EventBinding> CommonFields::*,
                 Bytes CommonFields::*>;

struct CommonField {
  const char* key;     // the field's name in the source form
  const char* stored;  // the field's name in read errors
  CommonMember member;
  Presence presence;
  Shown shown = Shown::decimal;  // words only
};

inline const CommonField common_fields[] = {
    {"kind", "kind", &CommonFields::kind, Presence::required, Shown::kind},
    {"event source", "event source id", &CommonFields::event_source, Presence::when_set,
     Shown::hex},
    {"reserved 16", "reserved", &CommonFields::reserved_16, Presence::when_set},
    {"name", "name", &CommonFields::name, Presence::required},
    {"comment", "comment", &CommonFields::comment, Presence::when_set},
    {"control slot", "control slot", &CommonFields::control_slot, Presence::when_set, Shown::hex},
    {"left", "left", &CommonFields::left, Presence::required},
    {"top", "top", &CommonFields::top, Presence::required},
    {"width", "width", &CommonFields::width, Presence::required},
    {"height", "height", &CommonFields::height, Presence::required},
    {"pointer slot", "pointer slot", &CommonFields::pointer_slot, Presence::when_set, Shown::hex},
    {"parent", "parent id", &CommonFields::parent, Presence::always, Shown::hex},
    {"children", "child list", &CommonFields::children, Presence::always},
    {"pointer data", "pointer data", &CommonFields::pointer_data, Presence::always},
    {"tag", "tag text", &CommonFields::tag, Presence::when_set},
    {"reserved word", "reserved", &CommonFields::reserved_word, Presence::when_set, Shown::hex},
    {"state", "state flags", &CommonFields::state, Presence::required},
    {"tab order", "tab order", &CommonFields::tab_order, Presence::when_set},
    {"events", "event table", &CommonFields::events, Presence::when_set},
    {"reserved 20", "reserved", &CommonFields::reserved_20, Presence::when_set},
};

// Visits a field's member with one handler per field kind.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Whether a field holds its empty value: zero, no bytes, no items, all-zero reserved bytes.
inline bool is_empty(const CommonFields& f, const CommonField& field) {
  return std::visit(
      [&](auto member) {
        const auto& v = f.*member;
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_integral_v<V>) {
          return v == 0;
        } else if constexpr (std::is_same_v<V, std::array<std::uint8_t, 16>> ||
                             std::is_same_v<V, std::array<std::uint8_t, 20>>) {
          for (auto b : v) {
            if (b != 0) return false;
          }
          return true;
        } else {
          return v.empty();
        }
      },
      field.member);
}

}  // namespace wufu::layout
