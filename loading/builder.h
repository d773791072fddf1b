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

// One loaded window and all that its controls point into: the description (its records and
// property bytes), the window's control table and the window control, which owns the other
// controls (a widget's children). The members go in the reverse of their order: the window with
// its controls first, then the table they refer to, then the description last, so that nothing
// outlives what it points into. Closing the window does not destroy it; it goes with this object.
class LoadedWindow {
 public:
  // An empty window of `entry`, one of `description`'s windows, for the builder to fill.
  LoadedWindow(std::shared_ptr<const WindowDescription> description, const WindowEntry& entry);
  ~LoadedWindow();
  LoadedWindow(const LoadedWindow&) = delete;
  LoadedWindow& operator=(const LoadedWindow&) = delete;

  // The control made from record 0; there is one whenever the builder hands the object out.
  WindowControl& window_control() const { return *window_; }
  const ControlLookup& controls() const { return table_; }
  const WindowDescription& description() const { return *description_; }

  // The builder's side: the table it fills, and the window control it made, which this object
  // owns from then on.
  ControlTable& table() { return table_; }
  void adopt(std::unique_ptr<WindowControl> window) { window_ = std::move(window); }

 private:
  std::shared_ptr<const WindowDescription> description_;
  ControlTable table_;
  std::unique_ptr<WindowControl> window_;
};

class WindowBuilder {
 public:
  // The description is shared with every window loaded from it.
  WindowBuilder(std::shared_ptr<const WindowDescription> description, KindRegistry kinds);
  ~WindowBuilder();

  // Builds and shows the window `window_id`; a window that is already open is restored or
  // activated instead, and given again. On failure the reason says which record and what failed.
  // A window made before the failure stays hidden (and is kept until the builder goes).
  Result<std::shared_ptr<LoadedWindow>> load(ControlId window_id);

  // Whether a window loaded here still exists and has not been closed.
  bool any_window_open() const;

 private:
  std::shared_ptr<const WindowDescription> description_;
  KindRegistry kinds_;
  // The windows loaded here, as long as their holders keep them.
  std::map<ControlId, std::weak_ptr<LoadedWindow>> open_;
  std::vector<std::shared_ptr<LoadedWindow>> failed_;
};

}  // namespace wufu
