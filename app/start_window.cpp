#include "app/start_window.h"

#include <utility>

#include "app/fatal_report.h"

namespace wufu {

StartWindow open_start_window(ByteSpan bytes, KindRegistry kinds,
                              const std::function<void()>& before_load) {
  StartWindow start;
  auto read = read_description(bytes);
  if (!read) {
    start.fatal_text = description_unreadable_text;
    start.failure = read.error();
    return start;
  }
  // No record binds an event handler, so no handler offset needs turning into a routine.
  start.description = std::make_shared<const WindowDescription>(std::move(read).value());

  if (before_load) before_load();

  start.builder = std::make_unique<WindowBuilder>(start.description, kinds);
  auto loaded = start.builder->load(start_window_id);
  if (!loaded) {
    start.failure = loaded.error();
    // What was made before the failure stayed hidden with the builder, and goes with it.
    start.builder.reset();
    start.description.reset();
    start.fatal_text = start_window_failed_text;
    return start;
  }
  start.window = std::move(loaded).value();
  return start;
}

}  // namespace wufu
