/*
 * Turns the process's arguments into one of four outcomes and answers every outcome but the window
 * itself. answer_command_line gathers the arguments after the name, with null entries read as
 * empty, and takes the name from argv[0]. It classifies them with read_command_line, then prints
 * help or the version to standard output, or the refusal line to standard error, and gives the
 * exit status. It returns -1 when the caller is to go on and show the window. Help and refusal
 * texts pass through translated, so they come out in the user's language where a translation
 * exists.
 */
#include "app/command_line.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <vector>

#include "translations/program_language.h"

namespace wufu {

namespace {

// The exit status of a refused command line, and the fallback after the switch below.
constexpr int refused_status = 2;

}  // namespace

// Only a single argument can ask for help or the version: "--help --help", or any single unknown
// argument, is refused.
CommandLine read_command_line(std::span<const std::string_view> arguments) {
  if (arguments.empty()) return CommandLine::run;
  if (arguments.size() == 1) {
    if (arguments[0] == "--help") return CommandLine::help;
    if (arguments[0] == "--version") return CommandLine::version;
  }
  return CommandLine::refused;
}

// Keeps what follows the last '/': "/usr/bin/wufu" gives "wufu". A trailing slash such as "bin/"
// leaves an empty part, and that falls back to "wufu" as a null or empty argv0 does.
std::string program_name(const char* argv0) {
  if (argv0 == nullptr || *argv0 == '\0') return "wufu";
  const std::string_view path(argv0);
  const auto slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return name.empty() ? std::string("wufu") : std::string(name);
}

std::string help_text(std::string_view program) {
  //: The answer to --help. %1 is the program's name. Keep the options, the environment
  //: variables, their values and the command xvfb-run as they are.
  const char* const text = QT_TRANSLATE_NOOP(
      "CommandLine",
      "Usage: %1 [--help | --version]\n"
      "\n"
      "Shows the window about the 2020 \"collect the five blessing cards\" (集五福) campaign:\n"
      "nine pages of texts and pictures to point a phone's scanner at. The program takes no\n"
      "arguments; it ends when its window is closed (the close button, the window menu or\n"
      "Esc). Ctrl+Tab and Ctrl+PageDown go to the next page, Ctrl+Shift+Tab and Ctrl+PageUp\n"
      "to the previous one.\n"
      "\n"
      "Options:\n"
      "  --help       show this help and exit\n"
      "  --version    show the version and exit\n"
      "\n"
      "Environment:\n"
      "  DISPLAY             the X display to show the window on\n"
      "  WAYLAND_DISPLAY     the Wayland compositor to show the window on; used when there\n"
      "                      is no X display or the session is a Wayland one\n"
      "  QT_QPA_PLATFORM     the Qt platform to use (xcb, wayland, offscreen, ...), in place\n"
      "                      of the one the session names\n"
      "  QT_SCALE_FACTOR     scales the whole window, for high-resolution screens\n"
      "  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1\n"
      "                      offers the window to screen readers even where the desktop\n"
      "                      does not announce one\n"
      "  LANGUAGE, LC_ALL, LC_MESSAGES, LANG\n"
      "                      the language of these texts, in this order of precedence:\n"
      "                      Chinese (zh_CN, zh_TW, ...) or English\n"
      "\n"
      "Without a display it says so in one line and ends with status 1; run it under a\n"
      "virtual display with: xvfb-run -a %1\n");
  // arg fills every %1 in the text, so the usage line and the xvfb-run line both get the name.
  return translated("CommandLine", text).arg(QString::fromUtf8(program)).toStdString();
}

std::string version_text(std::string_view program) {
  // For program "wufu" this gives "wufu", a space, WUFU_VERSION and a newline.
  return std::string(program) + " " + WUFU_VERSION + "\n";
}

std::string refusal_line(std::string_view program, std::string_view argument) {
  //: The one line for an argument the program does not take. %1 is the program's name, %2 the
  //: argument as given.
  const char* const text =
      QT_TRANSLATE_NOOP("CommandLine", "%1: unknown argument '%2'; usage: %1 [--help | --version]");
  // The newline stays outside the translated text, so every translation still ends the line.
  return translated("CommandLine", text)
             .arg(QString::fromUtf8(program), QString::fromUtf8(argument))
             .toStdString() +
         "\n";
}

int answer_command_line(int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i] != nullptr ? argv[i] : "");
  const std::string program = program_name(argc > 0 ? argv[0] : nullptr);
  switch (read_command_line(arguments)) {
    case CommandLine::run:
      return -1;
    case CommandLine::help:
      std::fputs(help_text(program).c_str(), stdout);
      // A failed flush, such as a closed standard output, turns the answer into status 1.
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::version:
      std::fputs(version_text(program).c_str(), stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    case CommandLine::refused: {
      // The first argument that is not taken alone is the one named: "--help x" names "x".
      std::string_view named = arguments[0];
      // "--version --help" names "--help", and "x --help" names "x".
      if ((named == "--help" || named == "--version") && arguments.size() > 1) named = arguments[1];
      std::fputs(refusal_line(program, named).c_str(), stderr);
      return refused_status;
    }
  }
  // Reached only for a value outside the four cases above.
  return refused_status;
}

}  // namespace wufu
