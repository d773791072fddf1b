// snapshot: renders each page of a window description to a PNG file, headless.
//
//   snapshot [--description FILE] [OUT_DIR]
//
// Without --description it renders the embedded description; with it, FILE, either a stored
// block or a description source (which is built to a block first, as `describe build` does, its
// `file:` values counting from the source's folder). It writes OUT_DIR/page-1.png, page-2.png,
// ... (default: the current folder), one for each tab of the window's first tab control, or
// page-1.png alone for a window without one. The window is brought up from the bytes exactly as
// the program brings up its start window, and each page is selected as a click on its tab selects
// it. A description that cannot be read or whose start window cannot be built gives the
// program's fatal text on stderr and status 1, and so does a window larger than the tools render
// (one line with its size and the limit); a bad command line gives the usage and status 2. A
// shaped window's picture is transparent outside its shape.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTabBar>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "app/fatal_report.h"
#include "app/kinds.h"
#include "app/program_header.h"
#include "app/start_window.h"
#include "controls/tab_control/tab_control.h"
#include "controls/window/window_widget.h"
#include "format/description.h"
#include "format/gbk.h"
#include "tools/preview/description_file.h"

namespace {

using namespace wufu;
namespace fs = std::filesystem;

const char usage_text[] =
    "usage: snapshot [--description FILE] [OUT_DIR]\n"
    "  Renders every page of the window to OUT_DIR/page-N.png (default: the current folder).\n"
    "  --description FILE  a stored block or a description source in place of the embedded\n"
    "                      description\n";

int usage(int status) {
  return print_usage(usage_text, status);
}

// The one line of a description that does not come up: the program's fatal text, then where and
// why.
int fatal(const char* text, const std::string& why) {
  print_error_line("snapshot", std::string(text) + " (" + why + ")");
  return 1;
}

// A window the tool does not render: one line, status 1.
int refused(const std::string& why) {
  print_error_line("snapshot", why);
  return 1;
}

// The window's first tab control in record order, or nullptr.
TabControl* first_tab_control(const LoadedWindow& window) {
  const ControlLookup& controls = window.controls();
  for (std::size_t i = 1; i < controls.size(); ++i) {
    if (auto* tabs = dynamic_cast<TabControl*>(controls.control_at(i))) return tabs;
  }
  return nullptr;
}

// The window's client area as it paints it. A shaped window paints only inside its shape; the
// rest of the picture stays transparent.
QImage window_picture(QWidget& window) {
  const QRegion shape = window.mask();
  if (shape.isEmpty()) {
    QImage image(window.size(), QImage::Format_RGB32);
    QPainter painter(&image);
    window.render(&painter);
    return image;
  }
  QImage image(window.size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  window.render(&painter, QPoint(), shape);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  std::optional<fs::path> description_file;
  std::optional<QString> out_dir;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") return usage(0);
    if (a == "--description") {
      if (i + 1 >= argc || description_file) return usage(2);
      description_file = fs::path(argv[++i]);
    } else if (a.starts_with("-") || out_dir) {
      return usage(2);
    } else {
      out_dir = QString::fromLocal8Bit(argv[i]);
    }
  }

  QApplication app(argc, argv);
  const QDir out(out_dir.value_or(QDir::currentPath()));
  if (!out.exists() && !QDir().mkpath(out.path())) {
    std::fprintf(stderr, "snapshot: cannot make %s\n", qPrintable(out.path()));
    return 1;
  }

  StartWindow start;
  if (description_file) {
    // The same path from the file to the window as the live preview's.
    DescriptionWindow opened = open_description_file(*description_file, program_kinds());
    if (!opened.loaded()) {
      if (opened.start.fatal_text == nullptr) return refused(opened.reason);
      return fatal(opened.start.fatal_text, opened.reason);
    }
    start = std::move(opened.start);
  } else {
    start = open_start_window(program_header.description_bytes(), program_kinds());
    if (!start.loaded()) {
      return fatal(start.fatal_text, located(start.failure));
    }
  }

  // The window goes with `start`, before the toolkit.
  QWidget* window = &window_widget(*start.window);
  if (window->width() > max_window_side || window->height() > max_window_side) {
    // Where the window's own rules make it larger than it is stored (the screen's size).
    return refused(too_large_to_render(window->width(), window->height()));
  }
  TabControl* tabs = first_tab_control(*start.window);
  auto* strip = tabs != nullptr ? dynamic_cast<QTabBar*>(tabs->strip()) : nullptr;
  const int pages = tabs != nullptr ? std::max(tabs->page_count(), 1) : 1;
  int written = 0;
  for (int page = 0; page < pages; ++page) {
    QString caption;
    if (strip != nullptr) {
      strip->setCurrentIndex(page);
      caption = strip->tabText(page);
    } else if (tabs != nullptr) {
      tabs->set_current_page(page);
      tabs->show_current_page();
      const auto& captions = tabs->properties().captions;
      if (static_cast<std::size_t>(page) < captions.size()) {
        caption = from_gbk(captions[static_cast<std::size_t>(page)]);
      }
    }
    QApplication::processEvents();
    const QImage image = window_picture(*window);
    const QString file = out.filePath(QStringLiteral("page-%1.png").arg(page + 1));
    if (!image.save(file)) {
      std::fprintf(stderr, "snapshot: cannot write %s\n", qPrintable(file));
      break;
    }
    std::printf("%s  %s\n", qPrintable(file), qPrintable(caption));
    ++written;
  }
  return written == pages ? 0 : 1;
}
