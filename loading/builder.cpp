#include "loading/builder.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <vector>

namespace wufu {

namespace {

std::string record_name(const WindowEntry& entry, std::size_t i) {
  return "record " + std::to_string(i) + " (id 0x" +
         [](ControlId id) {
           char buf[16];
           std::snprintf(buf, sizeof buf, "%08X", id);
           return std::string(buf);
         }(entry.records[i].id) +
         ")";
}

ReadError load_error(const WindowEntry& entry, std::size_t i, const std::string& what) {
  return ReadError{RecordIndex{i}, record_name(entry, i) + ": " + what};
}

}  // namespace

ControlTable::ControlTable(const WindowEntry& entry)
    : entry_(entry), controls_(entry.records.size(), nullptr) {
  index_.reserve(entry.records.size());
  for (std::size_t i = 0; i < entry.records.size(); ++i) {
    if (entry.records[i].id != 0) index_.try_emplace(entry.records[i].id, i);
  }
}

std::ptrdiff_t ControlTable::index_of(ControlId id) const {
  const auto it = index_.find(id);
  return it == index_.end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
}

Control* ControlTable::control(ControlId id) const {
  auto i = index_of(id);
  return i < 0 ? nullptr : controls_[static_cast<std::size_t>(i)];
}

const Record* ControlTable::record(ControlId id) const {
  auto i = index_of(id);
  return i < 0 ? nullptr : &entry_.records[static_cast<std::size_t>(i)];
}

LoadedWindow::LoadedWindow(std::shared_ptr<const WindowDescription> description,
                           const WindowEntry& entry)
    : description_(std::move(description)), table_(entry) {}

LoadedWindow::~LoadedWindow() = default;

WindowBuilder::WindowBuilder(std::shared_ptr<const WindowDescription> description,
                             KindRegistry kinds)
    : description_(std::move(description)), kinds_(kinds) {}

WindowBuilder::~WindowBuilder() = default;

bool WindowBuilder::any_window_open() const {
  return std::any_of(open_.begin(), open_.end(), [](const auto& entry) {
    const std::shared_ptr<LoadedWindow> loaded = entry.second.lock();
    return loaded != nullptr && loaded->window_control().is_open();
  });
}

namespace {

// One load of one window: the steps in the order they run, over the window's control table.
class WindowLoad {
 public:
  WindowLoad(const std::shared_ptr<const WindowDescription>& description, const WindowEntry& entry,
             KindRegistry kinds)
      : entry_(entry),
        records_(entry.records),
        kinds_(kinds),
        loaded_(std::make_shared<LoadedWindow>(description, entry)),
        table_(&loaded_->table()),
        start_visible_(records_.size(), false),
        container_(records_.size(), 0),
        depth_(records_.size(), 0) {}

  // Makes the window from record 0; it exists, hidden, when this succeeds.
  Result<WindowControl*> make_window() {
    const FormatKind* kind = kind_of(0);
    if (kind == nullptr || !makes_window(*kind)) {
      return load_error(entry_, 0, "the kind code names no window kind");
    }
    auto properties = read_properties(*kind, records_[0].property_block);
    if (!properties) return load_error(entry_, 0, "property block: " + properties.error().what);
    window_ =
        create<WindowControl>(kinds_, *properties, CreateContext{nullptr, records_[0], *table_});
    if (window_ == nullptr) return load_error(entry_, 0, "the window could not be made");
    loaded_->adopt(std::unique_ptr<WindowControl>(window_));
    table_->set(0, window_);
    return window_;
  }

  // The controls, hidden, from the last record back to record 1; each keeps its visible flag as
  // its start-visible mark.
  std::optional<ReadError> create_controls() {
    for (std::size_t i = records_.size() - 1; i >= 1; --i) {
      if (is_menu_item(i)) continue;
      const Record& record = records_[i];
      const FormatKind* kind = kind_of(i);
      if (kind == nullptr || makes_window(*kind)) {
        return load_error(
            entry_, i, "kind code " + std::to_string(record.common.kind_code()) + " names no kind");
      }
      auto properties = read_properties(*kind, record.property_block);
      if (!properties) return load_error(entry_, i, "property block: " + properties.error().what);
      Control* control =
          create<Control>(kinds_, *properties, CreateContext{window_, record, *table_});
      if (control == nullptr) return load_error(entry_, i, "the control could not be made");
      table_->set(i, control);
      start_visible_[i] = record.common.visible();
    }
    return std::nullopt;
  }

  // Each control into its container, which its kind may tell to start some of its children
  // hidden (a paged container: all but the first page).
  void place_controls() {
    resolve_containers();
    for (std::size_t i = 1; i < records_.size(); ++i) {
      if (is_menu_item(i)) continue;
      const CommonFields& f = records_[i].common;
      table_->at(i)->move_into(container_[i] == 0 ? nullptr : table_->at(container_[i]), f.left,
                               f.top);
      const HiddenAtStart hidden = hidden_at_start(kinds_, *kind_of(i));
      if (hidden == nullptr) continue;
      for (ControlId child : hidden(records_[i])) {
        auto c = table_->index_of(child);
        if (c > 0) start_visible_[static_cast<std::size_t>(c)] = false;
      }
    }
  }

  // Stacking in record order among the controls of one container, the lowest record on top.
  void stack_controls() {
    // The last record placed so far in each container (by the container's record index); 0 none.
    std::vector<std::size_t> last_in(records_.size(), 0);
    for (std::size_t i = 1; i < records_.size(); ++i) {
      if (is_menu_item(i)) continue;
      std::size_t& above = last_in[container_[i]];
      if (above != 0) {
        table_->at(i)->stack_behind(*table_->at(above));
      } else {
        table_->at(i)->stack_on_top();
      }
      above = i;
    }
  }

  void set_pointers() {
    for (std::size_t i = 0; i < records_.size(); ++i) {
      if (!is_menu_item(i)) table_->at(i)->set_pointer(records_[i].common.pointer_data);
    }
  }

  // From the last record down to the window. No kind of this program acts on the notice (none
  // binds data), so it changes nothing here; it keeps its place for a kind that does.
  void send_bind_data_notices() {
    for (std::size_t i = records_.size(); i-- > 0;) {
      if (!is_menu_item(i)) table_->at(i)->bind_data_notice();
    }
  }

  // Start visibility, without activating; the window itself is still hidden.
  void apply_start_visibility() {
    for (std::size_t i = 1; i < records_.size(); ++i) {
      if (!is_menu_item(i)) table_->at(i)->set_shown(start_visible_[i]);
    }
  }

  void show_window() {
    if (records_[0].common.visible()) window_->show_window();
  }

  // From the last record down to the window; the focus stays where it was.
  void send_window_shown_notices() {
    const void* focus = window_->focus_token();
    for (std::size_t i = records_.size(); i-- > 0;) {
      if (!is_menu_item(i)) table_->at(i)->window_shown_notice();
    }
    if (window_->focus_token() != focus) window_->restore_focus(focus);
  }

  // The loaded window, which owns the window, its controls and the table they refer to, whether
  // the load succeeded or not.
  std::shared_ptr<LoadedWindow> hand_over() { return std::move(loaded_); }

 private:
  bool is_menu_item(std::size_t i) const { return id_is_menu_item(records_[i].id); }
  const FormatKind* kind_of(std::size_t i) const {
    return find_kind(format_kinds, records_[i].common.kind_code());
  }

  // The record index of a control's parent, or 0 when its parent id names no record of this
  // window (or names the window's own record).
  std::size_t parent_of(std::size_t i) const {
    const auto p = table_->index_of(records_[i].common.parent);
    return p <= 0 ? 0 : static_cast<std::size_t>(p);
  }

  // Every control's container: its parent, or the window (0) when the parent id names no
  // control of this window, names a menu item, or belongs to a chain of parents that runs into a
  // loop (a control would contain itself); and the window again where the chain of containers
  // would nest the control deeper than max_container_depth. Each chain is walked once.
  void resolve_containers() {
    const std::vector<Chain> chains = chain_ends();
    for (std::size_t i = 1; i < records_.size(); ++i) {
      const std::size_t p = parent_of(i);
      container_[i] = (p == 0 || is_menu_item(p) || chains[i] == Chain::loops) ? 0 : p;
    }
    // Depths from the window down; a walk up stops at the first control whose depth is known.
    std::vector<std::size_t> path;
    for (std::size_t i = 1; i < records_.size(); ++i) {
      for (std::size_t at = i; at != 0 && depth_[at] == 0; at = container_[at]) path.push_back(at);
      for (auto it = path.rbegin(); it != path.rend(); ++it) {
        const std::size_t c = container_[*it];
        depth_[*it] = depth_[c] + 1;
        if (depth_[*it] > max_container_depth) {
          container_[*it] = 0;
          depth_[*it] = 1;
        }
      }
      path.clear();
    }
  }

  // Where each record's chain of parent ids ends: at an id that names no record (or the
  // window's own record), or in a loop.
  enum class Chain : std::uint8_t { unknown, walking, ends, loops };
  std::vector<Chain> chain_ends() const {
    std::vector<Chain> chains(records_.size(), Chain::unknown);
    chains[0] = Chain::ends;
    std::vector<std::size_t> path;
    for (std::size_t i = 1; i < records_.size(); ++i) {
      std::size_t at = i;
      while (chains[at] == Chain::unknown) {
        chains[at] = Chain::walking;
        path.push_back(at);
        at = parent_of(at);
      }
      // Meeting the walk itself again closes a loop.
      const Chain end = chains[at] == Chain::walking ? Chain::loops : chains[at];
      for (std::size_t p : path) chains[p] = end;
      path.clear();
    }
    return chains;
  }

  const WindowEntry& entry_;
  const std::vector<Record>& records_;
  KindRegistry kinds_;
  std::shared_ptr<LoadedWindow> loaded_;
  ControlTable* table_;              // the loaded window's
  WindowControl* window_ = nullptr;  // owned by the loaded window once made
  std::vector<bool> start_visible_;
  std::vector<std::size_t> container_;  // record index of each control's container; 0 the window
  std::vector<std::size_t> depth_;      // containers from the window down to each control, itself
                                        // included; 0 for the window and before it is known
};

}  // namespace

Result<std::shared_ptr<LoadedWindow>> WindowBuilder::load(ControlId window_id) {
  const WindowEntry* entry = description_->find(window_id);
  if (entry == nullptr) return ReadError{ByteOffset{0}, "the window id is not in the description"};
  if (entry->records.empty())
    return ReadError{ByteOffset{0}, "the window has no record of its own"};

  // An open window is brought forward, not built again.
  if (auto it = open_.find(window_id); it != open_.end()) {
    if (std::shared_ptr<LoadedWindow> open = it->second.lock();
        open != nullptr && open->window_control().is_open()) {
      open->window_control().restore_or_activate();
      return open;
    }
  }

  // Menu items are skipped throughout; this program's windows have none.
  WindowLoad load(description_, *entry, kinds_);
  auto window = load.make_window();
  if (!window) return window.error();
  if (auto failed = load.create_controls()) {
    // The hidden window stays, with the table its controls may hold, until the builder goes.
    failed_.push_back(load.hand_over());
    return *failed;
  }
  load.place_controls();
  load.stack_controls();
  load.set_pointers();
  load.send_bind_data_notices();
  load.apply_start_visibility();
  // The window's creation events would be raised here; none is bound in this program.
  load.show_window();
  load.send_window_shown_notices();
  std::shared_ptr<LoadedWindow> loaded = load.hand_over();
  open_[window_id] = loaded;
  return loaded;
}

}  // namespace wufu
