// Fuzzes the window builder and the kinds' create operations: any block that reads is loaded,
// window by window, offscreen through the program's kinds, and every page of each window is
// painted once. What is built must hang together: every control exists, none is nested deeper
// than the container depth limit, and each one's container is the window or another control;
// once the windows and the builder are gone, no widget is left (libFuzzer's own leak check, which
// the toolkit's caches set off at nearly every run, is left off for this target).
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

#include "app/kinds.h"
#include "controls/picture_box/picture_box.h"
#include "controls/tab_control/tab_control.h"
#include "controls/window/window_widget.h"
#include "format/control_id.h"
#include "format/description.h"
#include "loading/builder.h"
#include "pictures/picture_budget.h"
#include "platform/background_work.h"

using namespace wufu;

namespace {

// Pictures are fuzzed on their own (picture_fuzz); here a window's pictures share a budget of
// 256 KiB of pixels, so that a tiny file claiming a huge size is refused after its header and
// costs little.
constexpr std::int64_t window_picture_budget = std::int64_t{256} << 10;

// Windows loaded and pages painted per input, at most: a block may describe many of either.
constexpr std::size_t max_windows = 4;
constexpr int max_paints = 24;
// Frames an animated picture box is moved on per input, at most, whatever the number of frames
// its GIF holds and however its frame timer runs: each is one frame's decode.
constexpr int max_frames = 8;

void check_built(const LoadedWindow& window) {
  const ControlLookup& controls = window.controls();
  const QWidget* top = &wufu::window_widget(window);
  for (std::size_t i = 1; i < controls.size(); ++i) {
    if (id_is_menu_item(controls.record_at(i).id)) continue;
    const auto* widget = dynamic_cast<const QWidget*>(controls.control_at(i));
    if (widget == nullptr) std::abort();
    std::size_t depth = 0;
    for (; widget != nullptr && widget != top; widget = widget->parentWidget()) {
      if (++depth > max_container_depth) std::abort();
    }
    if (widget != top) std::abort();
  }
}

// Each animated picture box of the window shown a few frames on, as its frame timer would show
// them (past the end of a play and of the last one when the GIF is short), and painted.
void play_animations(const LoadedWindow& window, int& frames) {
  const ControlLookup& controls = window.controls();
  for (std::size_t i = 1; i < controls.size() && frames < max_frames; ++i) {
    auto* box = dynamic_cast<PictureBox*>(controls.control_at(i));
    if (box == nullptr || !box->animates()) continue;
    while (frames < max_frames && box->advance_animation()) {
      ++frames;
      QImage image(box->size().boundedTo(QSize(160, 120)), QImage::Format_RGB32);
      if (image.isNull()) continue;
      QPainter painter(&image);
      box->render(&painter, QPoint(), QRegion(image.rect()));
    }
  }
}

// Every page of each tab control, selected as a click on its tab selects it, painted once; a
// window without one is painted as it is.
void paint_pages(const LoadedWindow& window, int& paints) {
  QWidget* widget = &wufu::window_widget(window);
  QImage image(160, 120, QImage::Format_RGB32);
  auto paint = [&] {
    QApplication::sendPostedEvents();
    QPainter painter(&image);
    widget->render(&painter, QPoint(), QRegion(image.rect()));
    ++paints;
  };
  const ControlLookup& controls = window.controls();
  bool paged = false;
  for (std::size_t i = 1; i < controls.size() && paints < max_paints; ++i) {
    auto* tabs = dynamic_cast<TabControl*>(controls.control_at(i));
    if (tabs == nullptr) continue;
    paged = true;
    auto* strip = dynamic_cast<QTabBar*>(tabs->strip());
    for (int page = 0; page < tabs->page_count() && paints < max_paints; ++page) {
      if (strip != nullptr) {
        strip->setCurrentIndex(page);
      } else {
        tabs->set_current_page(page);
        tabs->show_current_page();
      }
      paint();
    }
  }
  if (!paged) paint();
}

QApplication& application() {
  static int argc = 1;
  static char name[] = "window_fuzz";
  static char* argv[] = {name, nullptr};
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // The toolkit's warnings about damaged pictures and outsized windows say nothing a run needs,
  // and writing them costs time at nearly every run.
  qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
  pictures::PictureBudget::set_window_limit(window_picture_budget);
  static QApplication app(argc, argv);
  return app;
}

// Every window of the description (the first few), loaded, checked and painted, then closed and
// let go; windows that fail to load go with the builder.
void load_and_paint(ByteSpan bytes) {
  auto read = read_description(bytes);
  if (!read) return;
  const auto description = std::make_shared<const WindowDescription>(std::move(read).value());
  int paints = 0;
  int frames = 0;
  WindowBuilder builder(description, program_kinds());
  const std::size_t windows = std::min(description->windows.size(), max_windows);
  for (std::size_t w = 0; w < windows; ++w) {
    auto loaded = builder.load(description->windows[w].id);
    if (!loaded) continue;  // what was made stays hidden until the builder goes
    check_built(**loaded);
    paint_pages(**loaded, paints);
    play_animations(**loaded, frames);
    wufu::window_widget(**loaded).close();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  application();
  load_and_paint(ByteSpan(data, size));
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Timers that are due run as the message loop would run them: the toolkit trims its font
  // cache on one, which would otherwise grow with every font a run asks for.
  QApplication::processEvents();
  if (!QApplication::allWidgets().isEmpty()) std::abort();  // a control or a window outlived it
  // No background work (the program icon's decode, a picture's) runs on into the next input, or
  // past the last one into the process's exit, where the toolkit's globals that it uses go.
  wait_for_background_work();
  return 0;
}
