// Bringing the start window up from the stored bytes: the part of start-up between the block and
// a loaded window. The program's start routine uses it, and so do the tests of damaged blocks,
// so that both see the same outcome.
#pragma once

#include <functional>
#include <memory>

#include "format/byte_cursor.h"
#include "format/control_id.h"
#include "format/description.h"
#include "format/result.h"
#include "loading/builder.h"
#include "loading/kind.h"

namespace wufu {

constexpr ControlId start_window_id = 0x52010001;

// What start-up made of the bytes: the loaded start window, or the text of the fatal error report
// that ends the process.
// Each part holds what it needs of the others, so the parts go in any order: the window with
// `window`, wherever its holder ends.
struct StartWindow {
  std::shared_ptr<const WindowDescription> description;
  std::unique_ptr<WindowBuilder> builder;
  std::shared_ptr<LoadedWindow> window;  // shown when loaded
  const char* fatal_text = nullptr;      // set exactly when there is no window
  ReadError failure;  // then where and why the read or the load failed (never shown to the user)

  bool loaded() const { return window != nullptr; }
};

// Reads the window description from `bytes`; then runs `before_load` (the global initialiser and
// the registration of the clean-up routine), then loads the start window through `kinds`. A
// description that cannot be read gives description_unreadable_text and runs nothing more; a
// start window that cannot be built gives start_window_failed_text, with nothing left of it.
StartWindow open_start_window(ByteSpan bytes, KindRegistry kinds,
                              const std::function<void()>& before_load = {});

}  // namespace wufu
