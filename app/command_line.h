// The program's command line: it takes no arguments; --help and --version answer and end the
// process, anything else is refused with one usage line.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace wufu {

enum class CommandLine {
  run,      // no arguments: show the window
  help,     // --help: the usage on standard output, status 0
  version,  // --version: the version on standard output, status 0
  refused,  // anything else: one usage line on standard error, status 2
};

// `arguments` are the arguments after the program's own name.
CommandLine read_command_line(std::span<const std::string_view> arguments);

// The name the program calls itself by in its messages: the last part of argv[0], or "wufu".
std::string program_name(const char* argv0);

// What --help prints: what the program is, that it takes no arguments, and the environment that
// decides where and how the window is shown.
std::string help_text(std::string_view program);
// What --version prints: one line with the program's version.
std::string version_text(std::string_view program);
// The one line on standard error for an argument the program does not take.
std::string refusal_line(std::string_view program, std::string_view argument);

// Answers the command line when it asks for something other than the window: prints help, the
// version or the refusal and gives the exit status (0 or 2). Returns -1 when the window is to be
// shown.
int answer_command_line(int argc, char** argv);

}  // namespace wufu
