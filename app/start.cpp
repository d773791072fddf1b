#include "app/start.h"

#include <QApplication>
#include <QIcon>
#include <QObject>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/command_line.h"
#include "app/display_check.h"
#include "app/fatal_report.h"
#include "app/first_paint_release.h"
#include "app/kinds.h"
#include "controls/window/program_icon.h"
#include "controls/window/window_widget.h"
#include "translations/program_language.h"

namespace wufu {

void start_platform(std::optional<QApplication>& platform, PlatformArguments& arguments,
                    const std::string& program, const char* argv0) {
  const DisplayEnvironment env = DisplayEnvironment::of_process();
  // A GTK platform theme loads GTK, whose accessibility bridge would offer screen readers a
  // second, empty application of this process beside the window's own; no GTK widget is shown.
  ::setenv("NO_AT_BRIDGE", "1", 0);
  arguments.name = argv0 != nullptr ? argv0 : program;
  arguments.list = platforms_to_try(env);
  arguments.pointers = {arguments.name.data()};
  if (!arguments.list.empty()) {
    arguments.pointers.push_back(arguments.option.data());
    arguments.pointers.push_back(arguments.list.data());
  }
  arguments.count = static_cast<int>(arguments.pointers.size());
  arguments.pointers.push_back(nullptr);
  const std::vector<std::string> tried = platforms_in(arguments.list, env);
  const DisplayCheck check(no_display_line(program, env, tried),
                           tried.empty() ? std::string() : tried.front());
  platform.emplace(arguments.count, arguments.pointers.data());
}

namespace {

// The process's current directory becomes the executable's own directory, wherever it was
// started from.
void enter_executable_directory() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) std::filesystem::current_path(exe.parent_path(), ec);
}

}  // namespace

int run_program(int argc, char** argv, const ProgramHeader& header,
                const ProgramRoutines& routines) {
  if (const int answered = answer_command_line(argc, argv); answered >= 0) return answered;
  const std::string program = program_name(argc > 0 ? argv[0] : nullptr);

  Lifecycle life;
  PlatformArguments platform_arguments;
  std::optional<QApplication> platform;
  StartWindow start;
  // The start window with its controls and the description they point into.
  auto release = [&] { start = StartWindow{}; };

  try {
    // 1. Initialise. The component services and the hidden owner window have no counterpart
    // here; the rest keeps its order.
    enter_executable_directory();
    // The desktop entry that names the program, its icon and its windows (X11 and Wayland).
    QGuiApplication::setDesktopFileName(QStringLiteral(WUFU_APPLICATION_ID));
    start_platform(platform, platform_arguments, program, argc > 0 ? argv[0] : nullptr);
    install_program_translator();  // the program's own texts in the user's language
    QApplication::setQuitOnLastWindowClosed(false);  // the loop-entered rule decides instead
    QApplication::setWindowIcon(program_icon());
    // Then the description is read; 2. the global-variable initialiser runs; 3. the clean-up
    // routine is registered; 4. the start window is loaded. What its controls hand to the
    // background (the pictures of its other pages) waits until it has first painted.
    BackgroundHold until_painted = hold_background_work();
    start = open_start_window(header.description_bytes(), program_kinds(), [&] {
      routines.initialise_globals();
      life.cleanup().add(routines.clean_up);
    });
    if (!start.loaded()) fatal_error_report(start.fatal_text);
    WindowWidget& shown = window_widget(*start.window);
    new FirstPaintRelease(shown, std::move(until_painted));
    // A closed window stays, hidden, until it is released below.
    QObject::connect(&shown, &WindowWidget::closed, [&] {
      if (life.quit_wanted(start.builder->any_window_open())) QCoreApplication::exit(0);
    });

    // 5. The message loop; it returns at once when no window is open.
    life.enter_loop();
    int status = 0;
    if (start.builder->any_window_open()) status = QApplication::exec();

    // 6. Normal exit: release the description, run the clean-up list, release the platform.
    release();
    life.cleanup().run();
    platform.reset();
    return status;
  } catch (const FatalExit&) {
    // The clean-up list is emptied without being run.
    life.cleanup().clear();
    release();
    platform.reset();
    return -1;
  }
}

}  // namespace wufu
