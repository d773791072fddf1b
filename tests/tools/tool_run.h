// Running one of the project's command-line tools from a test, and the files it reads and writes.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace wufu::testing {

inline std::string read_text(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void write_text(const std::filesystem::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f << text;
}

struct ToolOutcome {
  int status = -1;  // the exit status; -1 when the tool did not exit by itself
  std::string errors;
};

// Runs `command` (a shell command that names the tool, already quoted) with `args`, its standard
// output discarded and its error output kept; `dir` holds the error output while it runs.
inline ToolOutcome run_tool(const std::filesystem::path& dir, std::string command,
                            const std::vector<std::string>& args) {
  for (const auto& a : args) command += " '" + a + "'";
  const std::filesystem::path err = dir / "stderr.txt";
  command += " >/dev/null 2>'" + err.string() + "' </dev/null";
  const int raw = std::system(command.c_str());
  ToolOutcome o;
  if (raw != -1 && WIFEXITED(raw)) o.status = WEXITSTATUS(raw);
  o.errors = read_text(err);
  std::filesystem::remove(err);
  return o;
}

}  // namespace wufu::testing
