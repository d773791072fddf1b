#include "tools/preview/preview.h"

#include <QCryptographicHash>
#include <QFile>
#include <QPoint>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "app/kinds.h"
#include "controls/tab_control/tab_control.h"
#include "controls/window/window_widget.h"
#include "format/source/source_files.h"

namespace wufu {

namespace fs = std::filesystem;

namespace {

QString path_string(const fs::path& p) {
  return QFile::decodeName(QByteArray(p.c_str()));
}

// The files that the `file:` values of a source name, counting from the source's folder: found
// line by line, so that the pictures of a source that does not build are watched as well.
std::vector<fs::path> pictures_named(const fs::path& source, const std::string& text) {
  std::vector<fs::path> pictures;
  const fs::path dir = source.parent_path();
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto eq = line.find(" =");
    if (eq == std::string_view::npos) continue;
    std::string_view value = line.substr(eq + 2);
    if (value.starts_with(' ')) value.remove_prefix(1);
    constexpr std::string_view file_prefix = "file:";
    if (!value.starts_with(file_prefix) || value.size() == file_prefix.size()) continue;
    const fs::path picture =
        (dir / fs::u8path(value.substr(file_prefix.size()))).lexically_normal();
    if (std::find(pictures.begin(), pictures.end(), picture) == pictures.end()) {
      pictures.push_back(picture);
    }
  }
  return pictures;
}

// The current page of every tab control of the window, by the control's id.
std::map<ControlId, int> current_pages(const LoadedWindow& window) {
  std::map<ControlId, int> pages;
  const ControlLookup& controls = window.controls();
  for (std::size_t i = 1; i < controls.size(); ++i) {
    if (const auto* tabs = dynamic_cast<const TabControl*>(controls.control_at(i))) {
      pages.emplace(controls.record_at(i).id, tabs->current_page());
    }
  }
  return pages;
}

// Selects the kept pages in the new window's tab controls of the same ids; gives the first tab
// control's page and page count, or -1.
std::pair<int, int> keep_pages(const LoadedWindow& window, const std::map<ControlId, int>& pages) {
  std::pair<int, int> first{-1, 0};
  const ControlLookup& controls = window.controls();
  for (std::size_t i = 1; i < controls.size(); ++i) {
    auto* tabs = dynamic_cast<TabControl*>(controls.control_at(i));
    if (tabs == nullptr) continue;
    const auto kept = pages.find(controls.record_at(i).id);
    if (kept != pages.end() && kept->second >= 0 && kept->second != tabs->current_page()) {
      tabs->set_current_page(kept->second);
    }
    if (first.first < 0) first = {tabs->current_page(), tabs->page_count()};
  }
  return first;
}

}  // namespace

Preview::Preview(fs::path file, std::function<void(const std::string&)> report, int settle_ms)
    : file_(std::move(file)), report_(std::move(report)) {
  settle_.setSingleShot(true);
  settle_.setInterval(settle_ms);
  connect(&settle_, &QTimer::timeout, this, &Preview::look);
  connect(&watcher_, &QFileSystemWatcher::fileChanged, this, &Preview::changed);
  connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &Preview::changed);
}

Preview::~Preview() = default;

QWidget* Preview::window() const {
  if (!current_.loaded()) return nullptr;
  WindowWidget& shown = window_widget(*current_.start.window);
  return shown.is_open() ? &shown : nullptr;
}

Preview::Files Preview::read_files() const {
  Files f;
  QCryptographicHash hash(QCryptographicHash::Sha256);
  auto add = [&hash](std::string_view part) {
    hash.addData(QByteArrayView(part.data(), static_cast<qsizetype>(part.size())));
    hash.addData(QByteArrayView("\0", 1));
  };
  auto bytes = source::read_regular_file(file_);
  if (bytes) {
    f.readable = true;
    f.description = std::move(bytes).value();
    const std::string_view text(reinterpret_cast<const char*>(f.description.data()),
                                f.description.size());
    add(text);
    if (description_form(f.description) == DescriptionForm::source) {
      f.pictures = pictures_named(file_, std::string(text));
    }
  } else {
    f.error = bytes.error().what;
    add(f.error);
  }
  for (const fs::path& picture : f.pictures) {
    add(picture.string());
    auto picture_bytes = source::read_regular_file(picture);
    add(picture_bytes ? as_string(*picture_bytes) : std::string("(unreadable)"));
  }
  f.fingerprint = hash.result();
  return f;
}

bool Preview::start() {
  const Files f = read_files();
  take_files(f);
  return build(f);
}

void Preview::changed() {
  settle_.start();
}

void Preview::look() {
  const Files f = read_files();
  const bool same = f.fingerprint == fingerprint_;
  take_files(f);
  // A change elsewhere in the folders, or a save of the same bytes, builds nothing.
  if (same) return;
  emit looked_at(build(f));
}

void Preview::take_files(const Files& f) {
  fingerprint_ = f.fingerprint;
  files_ = {file_};
  files_.insert(files_.end(), f.pictures.begin(), f.pictures.end());
  watch();
}

void Preview::watch() {
  // Editors save by writing a new file and renaming it over the old one: the watch of a file
  // follows the file it was set on, so every file is watched afresh, and its folder tells when a
  // file comes into place.
  if (const QStringList old = watcher_.files(); !old.isEmpty()) watcher_.removePaths(old);
  QStringList files;
  std::set<QString> folders;
  for (const fs::path& file : files_) {
    std::error_code ec;
    if (fs::is_regular_file(file, ec)) files << path_string(file);
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (fs::is_directory(folder, ec)) folders.insert(path_string(folder));
  }
  if (!files.isEmpty()) watcher_.addPaths(files);
  QStringList gone;
  for (const QString& folder : watcher_.directories()) {
    if (folders.erase(folder) == 0) gone << folder;
  }
  if (!gone.isEmpty()) watcher_.removePaths(gone);
  if (!folders.empty()) watcher_.addPaths(QStringList(folders.begin(), folders.end()));
}

bool Preview::build(const Files& f) {
  const std::string name = file_.string();
  const bool had_window = window() != nullptr;
  DescriptionWindow next;
  if (f.readable) {
    next = open_description_bytes(file_, f.description, program_kinds());
  } else {
    next.reason = f.error;
  }
  if (!next.loaded()) {
    report_(next.error_line());
    report_(name + (had_window ? ": the last window that built stays"
                               : ": no window yet; waiting for a save that builds"));
    return false;
  }
  const auto [page, pages] = replace(std::move(next));
  std::string line = name + (had_window ? ": window rebuilt" : ": window shown");
  if (page >= 0) {
    line += " (page " + std::to_string(page + 1) + " of " + std::to_string(pages) + ")";
  }
  report_(line);
  return true;
}

std::pair<int, int> Preview::replace(DescriptionWindow next) {
  std::map<ControlId, int> pages;
  std::optional<QPoint> place;
  if (current_.loaded()) {
    pages = current_pages(*current_.start.window);
    constexpr Qt::WindowStates placed_by_state =
        Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen;
    const QWidget* shown = window();
    if (shown != nullptr && shown->isVisible() && (shown->windowState() & placed_by_state) == 0) {
      // The client area's place: the new window's frame is not known before the window
      // manager has framed it.
      place = shown->geometry().topLeft();
    }
  }
  WindowWidget& widget = window_widget(*next.start.window);
  const std::pair<int, int> first = keep_pages(*next.start.window, pages);
  if (place && (widget.windowState() & Qt::WindowMinimized) == 0 &&
      (widget.windowState() & Qt::WindowMaximized) == 0) {
    widget.setGeometry(QRect(*place, widget.size()));
  }
  // Closed by the user, the window stays hidden until the preview goes: the preview is over.
  connect(&widget, &WindowWidget::closed, this, &Preview::closed);
  // The old window goes once the new one stands in its place.
  current_ = std::move(next);
  return first;
}

}  // namespace wufu
