// The one path from a description file to its window that the snapshot tool and the live preview
// share: which bytes are taken for a stored block and which for a source, and what each kind of
// file gives: the window, describe's own error for a source that does not build, the program's
// fatal text for a block that does not read or a start window that cannot be built, and one plain
// line for a window too large to render, refused before anything is made.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>

#include "app/fatal_report.h"
#include "app/kinds.h"
#include "controls/window/window_widget.h"
#include "format/gbk.h"
#include "format/source/source_form.h"
#include "tests/support/window_fixture.h"
#include "tests/tools/tool_run.h"
#include "tools/preview/description_file.h"

namespace wufu {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::write_text;

const fs::path assets = WUFU_ASSETS_DIR;

Bytes bytes_of(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

std::string source_text() {
  return read_text(assets / "window.wufu");
}

// The source with its first `from` replaced by `to`.
std::string source_with(const std::string& from, const std::string& to) {
  std::string text = source_text();
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Bytes that are neither: fixed pseudo-random bytes.
std::string garbage() {
  std::mt19937 random(20200124);
  std::string bytes(4096, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

std::string block_text(const Bytes& block) {
  return std::string(block.begin(), block.end());
}

// A block of one window whose own record stores this size.
std::string block_of_window(int width, int height, ControlId window_id = testing::test_window_id) {
  WindowDescription d = testing::one_window({testing::window_record({}, width, height)});
  d.windows.front().id = window_id;
  return block_text(write_description(d));
}

const char* const stored_title = "2020Pelloria-Brindlecove-By:Tarnwick";
const std::string title_line = "title = \"2020Pelloria-Brindlecove-By:Tarnwick\"";

struct FormCase {
  const char* name;
  std::function<std::string()> bytes;
  DescriptionForm form;
  friend void PrintTo(const FormCase& c, std::ostream* os) { *os << c.name; }
};

class DescriptionFormOf : public ::testing::TestWithParam<FormCase> {};

TEST_P(DescriptionFormOf, TakesTheFileForWhatItIs) {
  EXPECT_EQ(description_form(bytes_of(GetParam().bytes())), GetParam().form);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DescriptionFormOf,
    ::testing::Values(
        FormCase{"stored_block", [] { return block_text(testing::stored_block()); },
                 DescriptionForm::block},
        FormCase{"block_cut_in_its_record_table",
                 [] { return block_text(testing::stored_block()).substr(0, 1000); },
                 DescriptionForm::block},
        FormCase{"block_cut_after_its_window_table_length",
                 [] { return block_text(testing::stored_block()).substr(0, 4); },
                 DescriptionForm::block},
        FormCase{"block_of_no_window", [] { return block_text(write_description({})); },
                 DescriptionForm::block},
        FormCase{"source", source_text, DescriptionForm::source},
        FormCase{
            "source_with_a_nul_in_a_quoted_text",
            [] { return source_with(title_line, std::string("title = \"2020\0Pelloria\"", 23)); },
            DescriptionForm::source},
        FormCase{"source_beginning_with_a_nul", [] { return std::string(1, '\0') + source_text(); },
                 DescriptionForm::source},
        // Reads as a block of no window with trailing bytes.
        FormCase{"nul_bytes_only", [] { return std::string(64, '\0'); }, DescriptionForm::block},
        FormCase{"source_with_a_byte_order_mark", [] { return "\xEF\xBB\xBF" + source_text(); },
                 DescriptionForm::source},
        FormCase{"garbage", garbage, DescriptionForm::source},
        FormCase{"empty_file", [] { return std::string(); }, DescriptionForm::source},
        FormCase{"one_byte", [] { return std::string(1, '\x08'); }, DescriptionForm::source}),
    [](const auto& info) { return std::string(info.param.name); });

// What each file gives.
struct OpenCase {
  const char* name;
  std::function<std::string()> bytes;
  bool loaded;
  const char* title;       // of the window loaded
  const char* fatal_text;  // nullptr: none
  bool source_fault;
  const char* error_has;  // the line that says why (after the file's name)
  friend void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }
};

class OpenDescriptionFile : public ::testing::TestWithParam<OpenCase> {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = fs::temp_directory_path() /
           ("wufu-description-file-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(assets / "pictures", dir_ / "pictures");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_P(OpenDescriptionFile, GivesTheWindowOrOneLineThatSaysWhy) {
  const OpenCase& c = GetParam();
  const fs::path file = dir_ / "window.wufu";
  write_text(file, c.bytes());
  const auto windows_before = QApplication::topLevelWidgets().size();
  DescriptionWindow w = open_description_file(file, program_kinds());
  ASSERT_EQ(w.loaded(), c.loaded) << w.error_line();
  if (c.loaded) {
    QWidget* window = &window_widget(*w.start.window);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QString(c.title));
    EXPECT_TRUE(w.error_line().empty());
    w = DescriptionWindow{};
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windows_before);
    return;
  }
  // Nothing of a window is left, and none was made for a window refused beforehand.
  EXPECT_EQ(QApplication::topLevelWidgets().size(), windows_before);
  EXPECT_EQ(w.source_fault, c.source_fault);
  const std::string reason = file.string() + ": " + c.error_has;
  EXPECT_EQ(w.reason.rfind(reason, 0), 0u) << w.reason;
  if (c.fatal_text == nullptr) {
    EXPECT_EQ(w.start.fatal_text, nullptr);
    EXPECT_EQ(w.error_line(), w.reason);
  } else {
    ASSERT_NE(w.start.fatal_text, nullptr);
    EXPECT_STREQ(w.start.fatal_text, c.fatal_text);
  }
  if (c.source_fault) {
    // describe's own line, as `describe build` gives it.
    auto built = source::build_block(file, c.bytes(), format_kinds);
    ASSERT_FALSE(built);
    EXPECT_EQ(w.error_line(), built.error().what);
  } else if (c.fatal_text != nullptr) {
    EXPECT_EQ(w.error_line(), std::string(c.fatal_text) + " (" + w.reason + ")");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenDescriptionFile,
    ::testing::Values(
        OpenCase{"source", source_text, true, stored_title, nullptr, false, ""},
        OpenCase{"stored_block", [] { return block_text(testing::stored_block()); }, true,
                 stored_title, nullptr, false, ""},
        OpenCase{
            "source_with_a_nul_in_a_quoted_text",
            [] { return source_with(title_line, std::string("title = \"2020\0Pelloria\"", 23)); },
            false, "", description_unreadable_text, true,
            "line 47: a raw control byte 0x00 at column 18"},
        OpenCase{"garbage", garbage, false, "", description_unreadable_text, true, "line 1: "},
        OpenCase{"empty_file", [] { return std::string(); }, false, "", description_unreadable_text,
                 true, "line 1: the source has no description section"},
        OpenCase{"block_cut_in_its_record_table",
                 [] { return block_text(testing::stored_block()).substr(0, 1000); }, false, "",
                 description_unreadable_text, false, "offset "},
        OpenCase{"block_without_the_start_window",
                 [] { return block_of_window(750, 461, testing::test_window_id + 1); }, false, "",
                 start_window_failed_text, false, "offset 0: the window id is not in the"},
        OpenCase{"window_too_wide", [] { return block_of_window(20000, 461); }, false, "", nullptr,
                 false,
                 "the window of 20000 x 461 pixels is too large to render (at most 8192 x 8192 "
                 "pixels)"},
        OpenCase{"window_too_high_at_the_largest_size",
                 [] { return block_of_window(640, 2147483647); }, false, "", nullptr, false,
                 "the window of 640 x 16777215 pixels is too large to render"},
        OpenCase{"window_at_the_limit", [] { return block_of_window(8192, 8192); }, true, "",
                 nullptr, false, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wufu
