// wufu-preview: the live preview of a window description for its author.
//
//   wufu-preview FILE
//
// Shows the window of FILE, a description source (as `describe build` builds it) or a stored
// block, exactly as the program brings up its own, on the desktop it runs on. Whenever FILE or a
// picture it names changes on disk, the window is built again and replaces the one shown, on the
// same page and at the same place. A save that does not build is reported on standard error
// (describe's own error for a source) and the last window that built stays. Closing the window
// ends the preview with status 0.
#include <QApplication>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/start.h"
#include "tools/preview/description_file.h"
#include "tools/preview/preview.h"

namespace {

namespace fs = std::filesystem;

const char usage_text[] =
    "usage: wufu-preview FILE\n"
    "  Shows the window of FILE, a description source or a stored block, as the program would\n"
    "  show it, and builds it again whenever FILE or a picture it names changes. Closing the\n"
    "  window ends the preview.\n";

int usage(int status) {
  return wufu::print_usage(usage_text, status);
}

void report(const std::string& line) {
  wufu::print_error_line("wufu-preview", line);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    return usage(0);
  }
  if (argc != 2 || std::string_view(argv[1]).starts_with("-")) return usage(2);

  const fs::path file = argv[1];

  wufu::PlatformArguments arguments;
  std::optional<QApplication> platform;
  wufu::start_platform(platform, arguments, "wufu-preview", argv[0]);
  QApplication::setQuitOnLastWindowClosed(false);  // a window replaced is no end

  int status = 0;
  {
    wufu::Preview preview(file, report);
    QObject::connect(&preview, &wufu::Preview::closed, [] { QCoreApplication::exit(0); });
    preview.start();
    status = QApplication::exec();
  }
  platform.reset();
  return status;
}
