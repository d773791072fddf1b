// The start routine: initialise, run the global initialiser, register the clean-up routine, load
// the start window, run the message loop, and end the process.
#pragma once

#include <QApplication>

#include <optional>
#include <string>
#include <vector>

#include "app/lifecycle.h"
#include "app/program_header.h"
#include "app/start_window.h"

namespace wufu {

// The toolkit's arguments, which it keeps for its whole life: the program's name and the
// platforms to try.
struct PlatformArguments {
  std::string name;
  std::string option = "-platform";
  std::string list;
  std::vector<char*> pointers;
  int count = 0;
};

// Starts the toolkit in `platform` on the first platform of the session that can show a window,
// as the program does; without one the process ends here with one line naming `program` and the
// displays tried, and status 1. `arguments` must outlive the toolkit.
void start_platform(std::optional<QApplication>& platform, PlatformArguments& arguments,
                    const std::string& program, const char* argv0);

// Runs the whole life of the process and gives its exit status: 0 after the window is closed,
// -1 after a fatal error report, 1 when there is no display to show anything on; --help and
// --version answer with 0, any other argument is refused with 2.
int run_program(int argc, char** argv, const ProgramHeader& header,
                const ProgramRoutines& routines);

}  // namespace wufu
