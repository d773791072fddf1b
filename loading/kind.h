// A control kind: its code and name, its property block codec, and its create operation.
#pragma once

#include <any>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "format/byte_cursor.h"
#include "format/description.h"
#include "format/property_layout.h"
#include "format/result.h"
#include "format/source_value.h"
#include "loading/control.h"

namespace wufu {

// A kind's property block in the four directions, type-erased over its property struct.
struct PropertyCodec {
  Result<std::any> (*read)(ByteSpan block);
  Bytes (*write)(const std::any& properties);
  SourceEntries (*to_source)(const std::any& properties);
  Result<std::any> (*from_source)(const SourceEntries& entries);
};

// Derives a codec from a kind's layout; `layout_of` returns the kind's one Layout<P>.
template <class P, const layout::Layout<P>& (*layout_of)()>
constexpr PropertyCodec codec_for() {
  return PropertyCodec{
      [](ByteSpan block) -> Result<std::any> {
        auto r = layout::read_block(layout_of(), block);
        if (!r) return r.error();
        return std::any(std::move(r).value());
      },
      [](const std::any& p) {
        return layout::write_block(layout_of(), std::any_cast<const P&>(p));
      },
      [](const std::any& p) { return layout::to_source(layout_of(), std::any_cast<const P&>(p)); },
      [](const SourceEntries& e) -> Result<std::any> {
        auto r = layout::from_source(layout_of(), e);
        if (!r) return r.error();
        return std::any(std::move(r).value());
      },
  };
}

// Everything a create operation gets besides the properties.
struct CreateContext {
  WindowControl* window = nullptr;  // the parent window; nullptr when the window itself is made
  const Record& record;             // place, size, disabled and tab-stop states, child list
  // The window's controls, complete after all are created; it outlives the window and its
  // controls.
  const ControlLookup& controls;
};

// The kind's operations, type-erased over its property struct (the codec reads a block into the
// struct these take). make_kind below fills them from typed functions.
using CreateControl = Control* (*)(const std::any& properties, const CreateContext& context);
using CreateWindow = WindowControl* (*)(const std::any& properties, const CreateContext& context);
// The ids among a record's children that do not start visible; a paged container hides every
// page but its first.
using HiddenAtStart = std::vector<ControlId> (*)(const Record& record);

struct Kind {
  std::uint16_t code;
  std::string_view name;
  PropertyCodec codec;
  CreateControl create = nullptr;           // controls
  CreateWindow create_window = nullptr;     // the window kind
  HiddenAtStart hidden_at_start = nullptr;  // nullptr: every child keeps its visible flag
};

// A kind from its property struct P, the layout of P's block and its create operation, which takes
// a `const P&` and returns a Control* (a control kind) or a WindowControl* (the window kind).
template <class P, const layout::Layout<P>& (*layout_of)(), auto create>
Kind make_kind(std::uint16_t code, std::string_view name, HiddenAtStart hidden = nullptr) {
  using Made = std::invoke_result_t<decltype(create), const P&, const CreateContext&>;
  Kind kind{code, name, codec_for<P, layout_of>(), nullptr, nullptr, hidden};
  if constexpr (std::is_same_v<Made, WindowControl*>) {
    kind.create_window = [](const std::any& p, const CreateContext& c) -> WindowControl* {
      const P* properties = std::any_cast<P>(&p);
      return properties != nullptr ? create(*properties, c) : nullptr;
    };
  } else {
    static_assert(std::is_same_v<Made, Control*>, "a create operation returns the control");
    kind.create = [](const std::any& p, const CreateContext& c) -> Control* {
      const P* properties = std::any_cast<P>(&p);
      return properties != nullptr ? create(*properties, c) : nullptr;
    };
  }
  return kind;
}

using KindRegistry = std::span<const Kind>;

inline const Kind* find_kind(KindRegistry kinds, std::uint16_t code) {
  for (const Kind& k : kinds) {
    if (k.code == code) return &k;
  }
  return nullptr;
}

}  // namespace wufu
