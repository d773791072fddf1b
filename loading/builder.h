// The window builder: turns a window's records into the live window through the kinds' two
// operations, read property block and create control. It knows no kind by name.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "format/description.h"
#include "format/result.h"
#include "loading/control.h"
#include "loading/kind.h"

namespace wufu {

// A control nests at most this many containers deep below the window. One that its parent chain
// would put deeper stands on the window instead, as one whose parent names no control does, so
// that neither the builder nor the toolkit walks chains whose length only the description bounds.
constexpr std::size_t max_container_depth = 64;

// The controls of one loaded window, record by record (the control slots of its record table).
// Ids are looked up in a table made once; where ids repeat, the first record holding one counts.
class ControlTable : public ControlLookup {
 public:
  explicit ControlTable(const WindowEntry& entry);

  Control* control(ControlId id) const override;
  const Record* record(ControlId id) const override;
  std::size_t size() const override { return controls_.size(); }
  Control* control_at(std::size_t index) const override { return controls_[index]; }
  const Record& record_at(std::size_t index) const override { return entry_.records[index]; }
  Control* at(std::size_t index) const { return controls_[index]; }
  void set(std::size_t index, Control* control) { controls_[index] = control; }
  // The record index of an id, or -1 (also for the id 0, which names no record).
  std::ptrdiff_t index_of(ControlId id) const;

 private:
  const WindowEntry& entry_;
  std::vector<Control*> controls_;
  std::unordered_map<ControlId, std::size_t> index_;
};

class WindowBuilder {
 public:
  // The builder keeps a reference: the description must outlive it.
  WindowBuilder(const WindowDescription& description, KindRegistry kinds);
  WindowBuilder(WindowDescription&&, KindRegistry) = delete;
  ~WindowBuilder();

  // Builds and shows the window `window_id`; a window that is already open is restored or
  // activated instead. On failure the reason says which record and what failed. A window made
  // before the failure stays hidden (and is kept until the builder goes).
  Result<WindowControl*> load(ControlId window_id);

  bool any_window_open() const { return !open_.empty(); }
  // The platform reports a window's destruction here.
  void window_destroyed(const WindowControl* window);

 private:
  const WindowDescription& description_;
  KindRegistry kinds_;
  std::map<ControlId, WindowControl*> open_;
  std::vector<std::unique_ptr<Control>> failed_;
};

}  // namespace wufu
