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
// program's fatal text on stderr and status 1; a bad command line gives the usage and status 2.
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
#include "pages/tab_control.h"
#include "tools/describe/source_files.h"
#include "tools/describe/source_form.h"
#include "window/description.h"
#include "window/gbk.h"

namespace {

using namespace wufu;
namespace fs = std::filesystem;

const char usage_text[] =
    "usage: snapshot [--description FILE] [OUT_DIR]\n"
    "  Renders every page of the window to OUT_DIR/page-N.png (default: the current folder).\n"
    "  --description FILE  a stored block or a description source in place of the embedded\n"
    "                      description\n";

int usage(int status) {
  std::fputs(usage_text, status == 0 ? stdout : stderr);
  return status;
}

// The one line of a description that does not come up: the program's fatal text, then where and
// why.
int fatal(const char* text, const std::string& why) {
  std::fprintf(stderr, "snapshot: %s (%s)\n", text, why.c_str());
  return 1;
}

// A description source is text: no control byte but tab and line ends. A stored block begins with
// a little-endian count, whose high bytes are control bytes in any block a program holds.
bool looks_like_source(ByteSpan bytes) {
  return !bytes.empty() && std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) {
    return b >= 0x20 || b == '\t' || b == '\n' || b == '\r';
  });
}

// The bytes of the description in FILE as the program would hold them: a block that reads as
// it is; a source built to its block. The error is the reason the description cannot be read.
Result<Bytes> description_block(const fs::path& file) {
  auto bytes = source::read_regular_file(file);
  if (!bytes) return bytes.error();
  auto as_block = read_description(*bytes);
  if (as_block) return std::move(bytes).value();
  if (!looks_like_source(*bytes)) {
    return ReadError{0, file.string() + ": offset " + std::to_string(as_block.error().offset) +
                            ": " + as_block.error().what};
  }
  auto parsed = source::parse(as_string(*bytes), program_kinds(), file.parent_path());
  if (!parsed) return ReadError{0, file.string() + ": " + parsed.error().what};
  return write_description(*parsed);
}

// The window's first tab control in record order, or nullptr.
TabControl* first_tab_control(const WindowControl& window) {
  const ControlLookup* controls = window.controls();
  if (controls == nullptr) return nullptr;
  for (std::size_t i = 1; i < controls->size(); ++i) {
    if (auto* tabs = dynamic_cast<TabControl*>(controls->control_at(i))) return tabs;
  }
  return nullptr;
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

  Bytes bytes;
  if (description_file) {
    auto block = description_block(*description_file);
    if (!block) return fatal(description_unreadable_text, block.error().what);
    bytes = std::move(block).value();
  } else {
    const ByteSpan embedded = program_header.description_bytes();
    bytes.assign(embedded.begin(), embedded.end());
  }
  StartWindow start = open_start_window(bytes, program_kinds());
  if (!start.loaded()) {
    return fatal(start.fatal_text,
                 "offset " + std::to_string(start.failure.offset) + ": " + start.failure.what);
  }

  auto* window = dynamic_cast<QWidget*>(start.window);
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
    QImage image(window->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    window->render(&painter);
    painter.end();
    const QString file = out.filePath(QStringLiteral("page-%1.png").arg(page + 1));
    if (!image.save(file)) {
      std::fprintf(stderr, "snapshot: cannot write %s\n", qPrintable(file));
      break;
    }
    std::printf("%s  %s\n", qPrintable(file), qPrintable(caption));
    ++written;
  }
  start.builder->window_destroyed(start.window);
  delete window;
  return written == pages ? 0 : 1;
}
