// The describe tool against hostile input: every failure is one line and status 1, never a
// crash or a hang, and nothing it meant to write is left behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;

const fs::path assets = WUFU_ASSETS_DIR;
const fs::path describe = WUFU_DESCRIBE;
const fs::path stored_block = WUFU_STORED_BLOCK;

using wufu::testing::read_text;
using wufu::testing::write_text;

// Replaces the first `from` in the source with `to`.
void edit_source(const fs::path& dir, const std::string& from, const std::string& to) {
  // Edits the case's working copy under dir/src, never the assets. An ASSERT failure returns only
  // from this helper, though the failure is still recorded for the test.
  const fs::path source = dir / "src" / "window.wufu";
  std::string text = read_text(source);
  // Only the first occurrence changes, so a `from` that appears several times edits just the
  // earliest one.
  const auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  write_text(source, text);
}

struct Outcome {
  int status = -1;                 // the exit status; -1 when the tool did not exit by itself
  std::vector<std::string> lines;  // of its error output
};

// With `memory_limit_kib`, the tool runs with that limit on its address space.
Outcome run(const fs::path& dir, const std::vector<std::string>& args,
            std::size_t memory_limit_kib = 0) {
  // ulimit and exec are shell syntax, so the command is a shell string; the quotes keep a tool
  // path with spaces as one word.
  std::string command = "'" + describe.string() + "'";
  if (memory_limit_kib != 0) {
    // exec replaces the shell with the tool, so the limit, given in KiB, applies to the tool and
    // the status reported is the tool's own.
    command = "ulimit -v " + std::to_string(memory_limit_kib) + " && exec " + command;
  }
  const wufu::testing::ToolOutcome tool = wufu::testing::run_tool(dir, command, args);
  Outcome o;
  o.status = tool.status;
  std::istringstream errors(tool.errors);
  // getline adds no empty line for a trailing newline, so one message gives exactly one entry.
  for (std::string l; std::getline(errors, l);) o.lines.push_back(l);
  return o;
}

struct HostileCase {
  const char* name;
  std::function<void(const fs::path& dir)> setup;
  std::vector<std::string> args;  // "@" stands for the case's folder
  const char* message_has;
  std::vector<const char*> absent;  // paths in the case's folder that must not exist afterwards
};

class DescribeTool : public ::testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override {
    // The process id and case name keep parallel runs and cases apart. Removing the folder first
    // clears anything left by an interrupted run.
    dir_ = fs::temp_directory_path() /
           ("wufu-describe-" + std::to_string(::getpid()) + "-" + GetParam().name);
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "src");
    // Fresh copies of the source, its pictures and the stored block, so no case's edits touch the
    // assets or another case.
    fs::copy(assets / "window.wufu", dir_ / "src" / "window.wufu");
    fs::copy(assets / "pictures", dir_ / "src" / "pictures");
    fs::copy(stored_block, dir_ / "window.bin");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_P(DescribeTool, FailsWithOneMessageAndLeavesNothingBehind) {
  const HostileCase& c = GetParam();
  if (c.setup) c.setup(dir_);
  std::vector<std::string> args;
  for (std::string a : c.args) {
    // Only the first '@' in each argument is replaced.
    if (auto at = a.find('@'); at != std::string::npos) a.replace(at, 1, dir_.string());
    args.push_back(a);
  }
  const Outcome o = run(dir_, args);
  EXPECT_EQ(o.status, 1);
  // Exactly one line of error output. When this fails, the message shows the last line received.
  ASSERT_EQ(o.lines.size(), 1u) << (o.lines.empty() ? "no message" : o.lines.back());
  // rfind from position 0 tests for a prefix.
  EXPECT_EQ(o.lines[0].rfind("describe: ", 0), 0u) << o.lines[0];
  EXPECT_NE(o.lines[0].find(c.message_has), std::string::npos) << o.lines[0];
  for (const char* path : c.absent) EXPECT_FALSE(fs::exists(dir_ / path)) << path;
  // No temporary file of a write is left anywhere.
  for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
    // Any name starting with '.' counts as a temporary file left by an interrupted write.
    EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
  }
}

// Shared arguments: build the copied source into out.bin inside the case folder.
const std::string build_source[] = {"build", "@/src/window.wufu", "-o", "@/out.bin"};
std::vector<std::string> build_args() {
  return {std::begin(build_source), std::end(build_source)};
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, DescribeTool,
    ::testing::Values(
        HostileCase{
            "file_names_a_folder",
            [](const fs::path& d) { edit_source(d, "file:pictures/图片框1.jpg", "file:pictures"); },
            build_args(),
            "line 750: record 19 (图片框1), field \"picture\"",
            {"out.bin"}},
        HostileCase{"file_names_nothing",
                    [](const fs::path& d) { edit_source(d, "file:pictures/图片框1.jpg", "file:"); },
                    build_args(),
                    "file: names no file",
                    {"out.bin"}},
        HostileCase{"file_is_absolute",
                    [](const fs::path& d) {
                      // /dev/zero never ends, so the absolute path has to be refused before
                      // anything reads it.
                      edit_source(d, "file:pictures/图片框1.jpg", "file:/dev/zero");
                    },
                    build_args(),
                    "absolute path",
                    {"out.bin"}},
        HostileCase{"file_leaves_the_folder",
                    [](const fs::path& d) {
                      // Climbs out of the source folder with "..".
                      edit_source(d, "file:pictures/图片框1.jpg", "file:../../etc/passwd");
                    },
                    build_args(),
                    "leaves the source's folder",
                    {"out.bin"}},
        HostileCase{"file_links_out_of_the_folder",
                    [](const fs::path& d) {
                      // The link sits inside pictures but points outside, so the check must follow
                      // links and not just the written path.
                      fs::create_symlink("/dev/zero", d / "src" / "pictures" / "zero");
                      edit_source(d, "file:pictures/图片框1.jpg", "file:pictures/zero");
                    },
                    build_args(),
                    "leaves the source's folder",
                    {"out.bin"}},
        HostileCase{"file_is_a_fifo",
                    [](const fs::path& d) {
                      // A FIFO with no writer would block an open; mkfifo returns 0 on success.
                      ASSERT_EQ(::mkfifo((d / "src" / "pictures" / "fifo").c_str(), 0600), 0);
                      edit_source(d, "file:pictures/图片框1.jpg", "file:pictures/fifo");
                    },
                    build_args(),
                    "is a FIFO",
                    {"out.bin"}},
        HostileCase{"file_is_too_large",
                    [](const fs::path& d) {
                      // (64u << 20) + 1 = 67108865 bytes, one byte past the limit that the message
                      // names.
                      fs::resize_file(d / "src" / "pictures" / "图片框1.jpg", (64u << 20) + 1);
                    },
                    build_args(),
                    "larger than 64 MiB",
                    {"out.bin"}},
        HostileCase{"source_is_a_folder",
                    nullptr,
                    {"build", "@/src", "-o", "@/out.bin"},
                    "is a folder",
                    {"out.bin"}},
        HostileCase{"source_is_missing",
                    nullptr,
                    {"build", "@/none.wufu", "-o", "@/out.bin"},
                    "No such file or directory",
                    {"out.bin"}},
        HostileCase{"source_is_not_utf8",
                    [](const fs::path& d) {
                      // A lone 0xFF byte is never valid in UTF-8.
                      edit_source(d, "name = \"图片框8\"", "name = \"\xFF图片框8\"");
                    },
                    build_args(),
                    "line 52: the line is not valid UTF-8",
                    {"out.bin"}},
        HostileCase{"source_holds_a_raw_nul",
                    [](const fs::path& d) {
                      // The explicit length 20 keeps the embedded NUL and the text after it, where
                      // a C-string constructor would stop at the NUL.
                      edit_source(d, "name = \"图片框8\"", std::string("name = \"\0图片框8\"", 20));
                    },
                    build_args(),
                    "line 52: a raw control byte 0x00 at column 11; a quoted text writes it as "
                    "\\x00",
                    {"out.bin"}},
        HostileCase{"source_holds_a_raw_escape_byte",
                    [](const fs::path& d) {
                      // The literal is split so that "72" is not read as more hex digits of the
                      // \x1B escape.
                      edit_source(d, "  left = 472\n",
                                  "  left = 4\x1B"
                                  "72\n");
                    },
                    build_args(),
                    "a raw control byte 0x1B at column 11",
                    {"out.bin"}},
        HostileCase{"block_is_a_folder",
                    nullptr,
                    {"dump", "@/src", "-o", "@/dump/window.wufu"},
                    "is a folder",
                    {"dump"}},
        HostileCase{"output_is_a_folder",
                    nullptr,
                    {"build", "@/src/window.wufu", "-o", "@/src"},
                    "is a folder",
                    {}},
        HostileCase{"output_device_is_full",
                    nullptr,
                    {"build", "@/src/window.wufu", "-o", "/dev/full"},
                    "No space left on device",
                    {}},
        HostileCase{"output_folder_is_a_file",
                    [](const fs::path& d) { write_text(d / "plain", "x"); },
                    {"dump", "@/window.bin", "-o", "@/plain/dump/window.wufu"},
                    "Not a directory",
                    {"plain/dump"}},
        HostileCase{"dump_source_cannot_be_written",
                    [](const fs::path& d) { fs::create_directories(d / "dump" / "window.wufu"); },
                    {"dump", "@/window.bin", "-o", "@/dump/window.wufu"},
                    "is a folder",
                    {"dump/pictures"}},
        HostileCase{"dump_files_outside_the_source_folder",
                    nullptr,
                    {"dump", "@/window.bin", "-o", "@/dump/window.wufu", "--files", "@/elsewhere"},
                    "must lie inside",
                    {"dump", "elsewhere"}}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

// The source is given a UTF-8 byte order mark; the build must still give the stored block byte for
// byte.
TEST(DescribeToolInput, AByteOrderMarkIsNotPartOfTheSource) {
  const fs::path dir =
      fs::temp_directory_path() / ("wufu-describe-bom-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::copy(assets / "pictures", dir / "pictures");
  write_text(dir / "window.wufu", "\xEF\xBB\xBF" + read_text(assets / "window.wufu"));
  const Outcome o =
      run(dir, {"build", (dir / "window.wufu").string(), "-o", (dir / "window.bin").string()});
  EXPECT_EQ(o.status, 0) << (o.lines.empty() ? "" : o.lines[0]);
  EXPECT_EQ(read_text(dir / "window.bin"), read_text(stored_block));
  fs::remove_all(dir);
}

TEST(DescribeToolInput, DumpBuildsBackToTheSameBlock) {
  const fs::path dir =
      fs::temp_directory_path() / ("wufu-describe-dump-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Dumping the stored block must reproduce the asset source exactly, and building that dump must
  // give back the block, so both directions are checked.
  Outcome o = run(dir, {"dump", stored_block.string(), "-o", (dir / "window.wufu").string()});
  ASSERT_EQ(o.status, 0) << (o.lines.empty() ? "" : o.lines[0]);
  EXPECT_EQ(read_text(dir / "window.wufu"), read_text(assets / "window.wufu"));
  o = run(dir, {"build", (dir / "window.wufu").string(), "-o", (dir / "window.bin").string()});
  ASSERT_EQ(o.status, 0) << (o.lines.empty() ? "" : o.lines[0]);
  EXPECT_EQ(read_text(dir / "window.bin"), read_text(stored_block));
  fs::remove_all(dir);
}

// Fields that read but take no effect here are named, one warning line each, and the block is
// built all the same; the stored description names none.
TEST(DescribeToolWarnings, NameEachFieldWithoutACounterpartOnce) {
  const fs::path dir =
      fs::temp_directory_path() / ("wufu-describe-warnings-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "src");
  fs::copy(assets / "pictures", dir / "src" / "pictures");
  const fs::path source = dir / "src" / "window.wufu";
  const std::vector<std::string> build = {"build", source.string(), "-o",
                                          (dir / "out.bin").string()};

  fs::copy(assets / "window.wufu", source);
  // The unedited source builds with no output at all, so every later line comes from the edits.
  Outcome o = run(dir, build);
  EXPECT_EQ(o.status, 0);
  // The streamed lines[0] is evaluated only when the expectation fails, that is, when lines is
  // non-empty.
  EXPECT_TRUE(o.lines.empty()) << o.lines[0];

  struct Case {
    std::string help_file;
    std::vector<std::string> fields;  // named by the warnings, in this order
  };
  // With a .chm help file the help topic is warned about as well; with .html it is not. Warnings
  // come in the listed order.
  for (const Case& c : {Case{"help.chm", {"keep title active", "background music", "help topic"}},
                        Case{"help.html", {"keep title active", "background music"}}}) {
    edit_source(dir, "keep title active = 0", "keep title active = 1");
    edit_source(dir, "background music = none", "background music = hex:524946460400000057415645");
    edit_source(dir, "play mode = 0", "play mode = 1");
    edit_source(dir, "f1 opens help = 0", "f1 opens help = 1");
    edit_source(dir, "help topic = 0", "help topic = 5");
    edit_source(dir, "help file = \"\"", "help file = \"" + c.help_file + "\"");
    // Removing the old output means the existence check below proves that this run wrote it.
    fs::remove(dir / "out.bin");
    o = run(dir, build);
    EXPECT_EQ(o.status, 0) << c.help_file;
    ASSERT_EQ(o.lines.size(), c.fields.size()) << c.help_file;
    for (std::size_t i = 0; i < c.fields.size(); ++i) {
      const std::string& line = o.lines[i];
      EXPECT_EQ(line.rfind("describe: warning: " + source.string() +
                               ": window 0x52010001: " + c.fields[i] + ": ",
                           0),
                0u)
          << line;
    }
    // The background music warning, second in both cases, must mention the play mode set above.
    EXPECT_NE(o.lines[1].find("play mode 1"), std::string::npos) << o.lines[1];
    EXPECT_TRUE(fs::exists(dir / "out.bin"));
    // Restores the pristine source, because edit_source looks for the "= 0" texts that this case
    // already replaced.
    fs::remove(source);
    fs::copy(assets / "window.wufu", source);
  }
  fs::remove_all(dir);
}

// The address sanitizer reserves terabytes of address space, so a limit on it cannot hold there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool address_space_limits_hold = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool address_space_limits_hold = false;
#else
constexpr bool address_space_limits_hold = true;
#endif
#else
constexpr bool address_space_limits_hold = true;
#endif

TEST(DescribeToolInput, ABlockThatClaimsMillionsOfWindowsFailsInAGibibyte) {
  const fs::path dir =
      fs::temp_directory_path() / ("wufu-describe-claims-" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  // 64 MiB of window ids and slots, and no room for a single window entry.
  const std::uint32_t windows = (std::uint32_t{64} << 20) / 8 - 1;
  std::string block(4 + std::size_t{windows} * 8, '\x01');
  const std::uint32_t length = windows * 8;
  // Writes the table length little-endian into the first four bytes.
  for (int i = 0; i < 4; ++i) block[i] = static_cast<char>(length >> (8 * i));
  write_text(dir / "window.bin", block);
  const Outcome o = run(
      dir, {"dump", (dir / "window.bin").string(), "-o", (dir / "dump" / "window.wufu").string()},
      address_space_limits_hold ? 1048576 : 0);
  EXPECT_EQ(o.status, 1);
  ASSERT_EQ(o.lines.size(), 1u);
  EXPECT_NE(o.lines[0].find("window 0, reserved word"), std::string::npos) << o.lines[0];
  // A failed dump must not leave its output folder behind.
  EXPECT_FALSE(fs::exists(dir / "dump"));
  fs::remove_all(dir);
}

}  // namespace
