// The command line: no arguments show the window, --help and --version answer, anything else is
// refused with one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace wufu {
namespace {

// An argument list and the verdict read_command_line must give for it.
struct Case {
  std::vector<std::string_view> arguments;
  CommandLine expected;
};

class ReadCommandLine : public ::testing::TestWithParam<Case> {};

TEST_P(ReadCommandLine, TakesNoArgumentsButHelpAndVersion) {
  EXPECT_EQ(read_command_line(GetParam().arguments), GetParam().expected);
}

// Only a lone, exact --help or --version is accepted. Other case, a short form, an empty string, a
// second argument and the toolkit's own options are all refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadCommandLine,
    ::testing::Values(Case{{}, CommandLine::run}, Case{{"--help"}, CommandLine::help},
                      Case{{"--version"}, CommandLine::version}, Case{{"-h"}, CommandLine::refused},
                      Case{{"--HELP"}, CommandLine::refused}, Case{{""}, CommandLine::refused},
                      Case{{"--help", "--version"}, CommandLine::refused},
                      Case{{"--version", "x"}, CommandLine::refused},
                      // The toolkit's own options are arguments like any other.
                      Case{{"-platform", "wayland"}, CommandLine::refused},
                      Case{{"file.txt"}, CommandLine::refused}));

TEST(CommandLine, ProgramNameIsTheLastPartOfItsPath) {
  EXPECT_EQ(program_name("/usr/bin/wufu"), "wufu");
  EXPECT_EQ(program_name("wufu_probe"), "wufu_probe");
  // An empty, null or slash-ending path has no last part, so the fixed name is given instead.
  EXPECT_EQ(program_name(""), "wufu");
  EXPECT_EQ(program_name(nullptr), "wufu");
  EXPECT_EQ(program_name("dir/"), "wufu");
}

TEST(CommandLine, TheRefusalIsOneLineNamingTheArgumentAndTheUsage) {
  const std::string line = refusal_line("wufu", "--frobnicate");
  // find returning size() - 1 means the only newline is the last character: exactly one line,
  // ended.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  EXPECT_NE(line.find("'--frobnicate'"), std::string::npos);
  EXPECT_NE(line.find("usage: wufu [--help | --version]"), std::string::npos);
}

TEST(CommandLine, HelpSaysWhatTheProgramIsAndWhichEnvironmentMatters) {
  const std::string help = help_text("wufu");
  // rfind from position 0 can match only at the start, so this checks that the text opens with the
  // usage line.
  EXPECT_EQ(help.rfind("Usage: wufu", 0), 0u);
  for (const char* word : {"集五福", "no\narguments", "--version", "DISPLAY", "WAYLAND_DISPLAY",
                           "QT_QPA_PLATFORM", "xvfb-run -a wufu"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

TEST(CommandLine, VersionIsOneLine) {
  const std::string version = version_text("wufu");
  EXPECT_EQ(version.rfind("wufu ", 0), 0u);
  EXPECT_EQ(version.find('\n'), version.size() - 1);
  // Longer than the bare name, space and newline, so some version text follows the name.
  EXPECT_GT(version.size(), std::string("wufu \n").size());
}

}  // namespace
}  // namespace wufu
