// The snapshot tool as authors use it: any description, a stored block or a source, renders to
// the same pages as the program's own embedded block; one that cannot be read or built ends with
// the program's fatal text and status 1, leaving no picture behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QImage>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "app/fatal_report.h"
#include "tests/support/window_fixture.h"
#include "tests/tools/tool_run.h"
#include "texts/label_properties.h"

namespace {

namespace fs = std::filesystem;

const fs::path assets = WUFU_ASSETS_DIR;
const fs::path snapshot = WUFU_SNAPSHOT;
const fs::path stored_block = WUFU_STORED_BLOCK;

using wufu::testing::read_text;
using wufu::testing::write_text;
using Outcome = wufu::testing::ToolOutcome;

// Runs the tool with `args`, writing its pages into `out` when it is given.
Outcome run(const fs::path& dir, std::vector<std::string> args, const fs::path& out) {
  if (!out.empty()) args.push_back(out.string());
  return wufu::testing::run_tool(dir, "'" + snapshot.string() + "'", args);
}

class SnapshotTool : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = fs::temp_directory_path() /
           ("wufu-snapshot-" + std::to_string(::getpid()) + "-" + info->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "src");
    fs::copy(assets / "window.wufu", dir_ / "src" / "window.wufu");
    fs::copy(assets / "pictures", dir_ / "src" / "pictures");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(SnapshotTool, AnyFormOfTheDescriptionRendersTheEmbeddedPages) {
  const Outcome embedded = run(dir_, {}, dir_ / "embedded");
  ASSERT_EQ(embedded.status, 0) << embedded.errors;
  struct Form {
    const char* name;
    fs::path file;
  };
  for (const Form& form :
       {Form{"source", dir_ / "src" / "window.wufu"}, Form{"block", stored_block}}) {
    SCOPED_TRACE(form.name);
    const fs::path out = dir_ / form.name;
    const Outcome o = run(dir_, {"--description", form.file.string()}, out);
    ASSERT_EQ(o.status, 0) << o.errors;
    for (int page = 1; page <= 9; ++page) {
      const std::string name = "page-" + std::to_string(page) + ".png";
      const QImage expected(QString::fromStdString((dir_ / "embedded" / name).string()));
      const QImage got(QString::fromStdString((out / name).string()));
      ASSERT_FALSE(expected.isNull()) << name;
      EXPECT_EQ(got.size(), expected.size()) << name;
      EXPECT_TRUE(got.convertToFormat(QImage::Format_RGB32) ==
                  expected.convertToFormat(QImage::Format_RGB32))
          << name << " differs";
    }
    EXPECT_FALSE(fs::exists(out / "page-10.png"));
  }
}

struct FailingCase {
  const char* name;
  std::function<fs::path(const fs::path& dir)> description;  // makes the file, gives its path
  const char* fatal_text;
  const char* reason_has;
  friend void PrintTo(const FailingCase& c, std::ostream* os) { *os << c.name; }
};

class SnapshotFailure : public SnapshotTool, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(SnapshotFailure, GivesTheFatalTextAndStatusOne) {
  const FailingCase& c = GetParam();
  const fs::path file = c.description(dir_);
  const Outcome o = run(dir_, {"--description", file.string()}, dir_ / "out");
  EXPECT_EQ(o.status, 1);
  const std::string line = std::string("snapshot: ") + c.fatal_text + " (";
  EXPECT_NE(o.errors.find(line), std::string::npos) << o.errors;
  EXPECT_NE(o.errors.find(c.reason_has), std::string::npos) << o.errors;
  EXPECT_FALSE(fs::exists(dir_ / "out" / "page-1.png"));
}

// The stored block cut after `size` bytes.
fs::path cut_block(const fs::path& dir, std::size_t size) {
  write_text(dir / "cut.bin", read_text(stored_block).substr(0, size));
  return dir / "cut.bin";
}

// A block of the start window with one label of kind code `kind` and this property block.
fs::path block_with_label(const fs::path& dir, std::uint16_t kind, wufu::Bytes property_block) {
  using namespace wufu::testing;
  const auto block = wufu::write_description(
      one_window({window_record(), make_record(0x16010002, kind, "标签1", 0, 0, 0, 80, 20, {},
                                               std::move(property_block))}));
  write_text(dir / "label.bin", std::string(block.begin(), block.end()));
  return dir / "label.bin";
}

// The source with its first `from` replaced by `to`.
fs::path edited_source(const fs::path& dir, const std::string& from, const std::string& to) {
  const fs::path source = dir / "src" / "window.wufu";
  std::string text = read_text(source);
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  write_text(source, text);
  return source;
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, SnapshotFailure,
    ::testing::Values(
        FailingCase{"block_cut_in_its_record_table",
                    [](const fs::path& d) { return cut_block(d, 1000); },
                    wufu::description_unreadable_text, "cut.bin: offset "},
        FailingCase{"block_of_one_byte", [](const fs::path& d) { return cut_block(d, 1); },
                    wufu::description_unreadable_text, "cut.bin: offset 0"},
        FailingCase{"source_with_an_unknown_field",
                    [](const fs::path& d) {
                      return edited_source(d, "  slot = ", "  bogus = 1\n  slot = ");
                    },
                    wufu::description_unreadable_text, "window.wufu: line 6"},
        FailingCase{"source_naming_a_missing_picture",
                    [](const fs::path& d) {
                      fs::remove(d / "src" / "pictures" / "图片框1.jpg");
                      return d / "src" / "window.wufu";
                    },
                    wufu::description_unreadable_text, "图片框1.jpg"},
        FailingCase{"description_is_a_folder", [](const fs::path& d) { return d / "src"; },
                    wufu::description_unreadable_text, "is a folder"},
        FailingCase{"source_without_the_start_window",
                    [](const fs::path& d) {
                      return edited_source(d, "window 0x52010001", "window 0x52010002");
                    },
                    wufu::start_window_failed_text, "not in the description"},
        FailingCase{"block_with_a_rejected_property_block",
                    [](const fs::path& d) {
                      return block_with_label(d, wufu::label_kind_code, {99, 0, 0, 0});
                    },
                    wufu::start_window_failed_text, "record 1 (id 0x16010002): property block"},
        FailingCase{"block_with_an_unknown_kind",
                    [](const fs::path& d) { return block_with_label(d, 99, {}); },
                    wufu::start_window_failed_text, "kind code 99 names no kind"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnapshotTool, ABadCommandLineGivesTheUsage) {
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--description"}, {"--bogus"}, {"--description", "a", "--description", "b"}}) {
    const Outcome o = run(dir_, args, {});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.errors.find("usage: snapshot"), std::string::npos) << o.errors;
  }
}

}  // namespace
