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
#include <sstream>
#include <string>
#include <vector>

#include "app/fatal_report.h"
#include "format/label_properties.h"
#include "tests/support/window_fixture.h"
#include "tests/tools/tool_run.h"

namespace {

namespace fs = std::filesystem;

// Paths fixed by the build through preprocessor macros: the asset folder holding the source and
// its pictures, the snapshot tool itself, and a stored description block.
const fs::path assets = WUFU_ASSETS_DIR;
const fs::path snapshot = WUFU_SNAPSHOT;
const fs::path stored_block = WUFU_STORED_BLOCK;

using wufu::testing::read_text;
using wufu::testing::write_text;
using Outcome = wufu::testing::ToolOutcome;

// Runs the tool with `args`, writing its pages into `out` when it is given.
Outcome run(const fs::path& dir, std::vector<std::string> args, const fs::path& out) {
  // An empty `out` adds no argument, so the tool sees exactly `args`; the bad command line test
  // relies on this to pass its malformed lists untouched.
  if (!out.empty()) args.push_back(out.string());
  // The tool path is quoted here because run_tool takes a ready shell command and quotes only the
  // arguments it appends.
  return wufu::testing::run_tool(dir, "'" + snapshot.string() + "'", args);
}

// Each test gets its own scratch folder holding a copy of the asset source at src/window.wufu with
// its pictures folder beside it, so cases that edit or delete those files leave the assets as they
// are.
class SnapshotTool : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id and the test's name keep the folder apart from other tests and from other
    // test processes running at the same time.
    dir_ = fs::temp_directory_path() /
           ("wufu-snapshot-" + std::to_string(::getpid()) + "-" + info->name());
    // Clears a folder left by a run that never reached TearDown; without this the copies below
    // would fail on files that already exist.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "src");
    fs::copy(assets / "window.wufu", dir_ / "src" / "window.wufu");
    fs::copy(assets / "pictures", dir_ / "src" / "pictures");
  }
  // Removes everything the test and the tool wrote, page images included.
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
};

TEST_F(SnapshotTool, AnyFormOfTheDescriptionRendersTheEmbeddedPages) {
  // No description is passed, so the tool renders the block built into the program; these pages
  // are the reference each form below must match.
  const Outcome embedded = run(dir_, {}, dir_ / "embedded");
  ASSERT_EQ(embedded.status, 0) << embedded.errors;
  struct Form {
    const char* name;
    fs::path file;
  };
  // The two forms are the fixture's copy of the source, read together with the pictures beside it,
  // and the stored block from the build.
  for (const Form& form :
       {Form{"source", dir_ / "src" / "window.wufu"}, Form{"block", stored_block}}) {
    SCOPED_TRACE(form.name);
    const fs::path out = dir_ / form.name;
    const Outcome o = run(dir_, {"--description", form.file.string()}, out);
    ASSERT_EQ(o.status, 0) << o.errors;
    for (int page = 1; page <= 9; ++page) {
      const std::string name = "page-" + std::to_string(page) + ".png";
      // A missing file gives a null QImage; only the reference is checked for that, so a page the
      // tool failed to write shows up as a size mismatch.
      const QImage expected(QString::fromStdString((dir_ / "embedded" / name).string()));
      const QImage got(QString::fromStdString((out / name).string()));
      ASSERT_FALSE(expected.isNull()) << name;
      EXPECT_EQ(got.size(), expected.size()) << name;
      // Both sides are converted to RGB32 so that only pixel colours are compared, not the format
      // each PNG happened to be stored in.
      EXPECT_TRUE(got.convertToFormat(QImage::Format_RGB32) ==
                  expected.convertToFormat(QImage::Format_RGB32))
          << name << " differs";
    }
    // The embedded block renders nine pages, so a tenth file would mean this form produced more
    // pages than it.
    EXPECT_FALSE(fs::exists(out / "page-10.png"));
  }
}

// One damaged description: `description` makes the file inside the test's folder and returns a
// path, which need not be a regular file; `fatal_text` must follow "snapshot: " in the error
// output, and `reason_has` may appear anywhere in it.
struct FailingCase {
  const char* name;
  std::function<fs::path(const fs::path& dir)> description;  // makes the file, gives its path
  const char* fatal_text;
  const char* reason_has;
  // gtest uses this to print a case by its name rather than as raw bytes of the struct.
  friend void PrintTo(const FailingCase& c, std::ostream* os) { *os << c.name; }
};

// Deriving from SnapshotTool gives every case the same fresh folder with its own copies of the
// source and pictures.
class SnapshotFailure : public SnapshotTool, public ::testing::WithParamInterface<FailingCase> {};

TEST_P(SnapshotFailure, GivesTheFatalTextAndStatusOne) {
  const FailingCase& c = GetParam();
  // The factory runs after SetUp, so it can edit or remove the fixture's copies.
  const fs::path file = c.description(dir_);
  const Outcome o = run(dir_, {"--description", file.string()}, dir_ / "out");
  EXPECT_EQ(o.status, 1);
  // The fatal text is expected to be followed by " (", with the reason inside the parentheses.
  const std::string line = std::string("snapshot: ") + c.fatal_text + " (";
  EXPECT_NE(o.errors.find(line), std::string::npos) << o.errors;
  EXPECT_NE(o.errors.find(c.reason_has), std::string::npos) << o.errors;
  // No first page means the tool stopped before writing any picture.
  EXPECT_FALSE(fs::exists(dir_ / "out" / "page-1.png"));
}

// The stored block cut after `size` bytes.
fs::path cut_block(const fs::path& dir, std::size_t size) {
  // substr keeps the whole block when `size` is past its end.
  write_text(dir / "cut.bin", read_text(stored_block).substr(0, size));
  return dir / "cut.bin";
}

// A block of the start window with one label of kind code `kind` and this property block.
fs::path block_with_label(const fs::path& dir, std::uint16_t kind, wufu::Bytes property_block) {
  using namespace wufu::testing;
  // The property block is written as given; the shown cases rely on the writer accepting it so
  // that the tool, while building the start window, is the one that rejects it.
  const auto block = wufu::write_description(
      one_window({window_record(), make_record(0x16010002, kind, "标签1", 0, 0, 0, 80, 20, {},
                                               std::move(property_block))}));
  // Writing the bytes through a std::string keeps any NUL bytes they contain.
  write_text(dir / "label.bin", std::string(block.begin(), block.end()));
  return dir / "label.bin";
}

// The source with its first `from` replaced by `to`.
fs::path edited_source(const fs::path& dir, const std::string& from, const std::string& to) {
  const fs::path source = dir / "src" / "window.wufu";
  std::string text = read_text(source);
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // A missing `from` is recorded as a failure but the source is still written back unchanged, so
  // the case runs on to its own checks.
  if (at != std::string::npos) text.replace(at, from.size(), to);
  write_text(source, text);
  return source;
}

// The first eight cases must fail with the unreadable-description text; the last three read but
// fail building the start window; the final argument names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Damaged, SnapshotFailure,
    ::testing::Values(
        FailingCase{"block_cut_in_its_record_table",
                    [](const fs::path& d) { return cut_block(d, 1000); },
                    wufu::description_unreadable_text, "cut.bin: offset "},
        FailingCase{"block_cut_after_its_first_word",
                    [](const fs::path& d) { return cut_block(d, 4); },
                    wufu::description_unreadable_text, "cut.bin: offset 0: window table length"},
        // Too short to begin as a block: told as a source, as describe tells it.
        FailingCase{"one_byte", [](const fs::path& d) { return cut_block(d, 1); },
                    wufu::description_unreadable_text,
                    "cut.bin: line 1: a raw control byte 0x08 at column 1"},
        FailingCase{"source_with_a_raw_nul",
                    [](const fs::path& d) {
                      // The length 12 keeps the embedded NUL that a plain literal would end at;
                      // the title becomes its first "20", a NUL, then "20".
                      return edited_source(d, "title = \"2020",
                                           std::string("title = \"20\0", 12) + "20");
                    },
                    wufu::description_unreadable_text,
                    "window.wufu: line 47: a raw control byte 0x00 at column 16"},
        FailingCase{"empty_file",
                    [](const fs::path& d) {
                      // An empty file is too short to begin as a block, so it is reported as a
                      // source lacking its description section.
                      write_text(d / "empty.wufu", "");
                      return d / "empty.wufu";
                    },
                    wufu::description_unreadable_text,
                    "empty.wufu: line 1: the source has no description section"},
        FailingCase{"source_with_an_unknown_field",
                    [](const fs::path& d) {
                      return edited_source(d, "  slot = ", "  bogus = 1\n  slot = ");
                    },
                    wufu::description_unreadable_text, "window.wufu: line 6"},
        FailingCase{"source_naming_a_missing_picture",
                    [](const fs::path& d) {
                      // The source still names this picture, so the failure comes when the
                      // description is built from the missing file.
                      fs::remove(d / "src" / "pictures" / "图片框1.jpg");
                      return d / "src" / "window.wufu";
                    },
                    wufu::description_unreadable_text, "图片框1.jpg"},
        FailingCase{"description_is_a_folder", [](const fs::path& d) { return d / "src"; },
                    wufu::description_unreadable_text, "is a folder"},
        FailingCase{"source_without_the_start_window",
                    [](const fs::path& d) {
                      // Renumbering the window leaves a readable description without the start
                      // window's id, so the failure comes from the start window, not from reading.
                      return edited_source(d, "window 0x52010001", "window 0x52010002");
                    },
                    wufu::start_window_failed_text, "not in the description"},
        FailingCase{"block_with_a_rejected_property_block",
                    [](const fs::path& d) {
                      // A four-byte label property block beginning with 99, which the label kind
                      // refuses.
                      return block_with_label(d, wufu::label_kind_code, {99, 0, 0, 0});
                    },
                    wufu::start_window_failed_text, "record 1 (id 0x16010002): property block"},
        FailingCase{"block_with_an_unknown_kind",
                    [](const fs::path& d) { return block_with_label(d, 99, {}); },
                    wufu::start_window_failed_text, "kind code 99 names no kind"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnapshotTool, AWindowTooLargeToRenderSaysSoInOneLine) {
  // A width of 20000 passes the 8192-pixel limit the message states; the height of 461 is the
  // source's own.
  const fs::path source = edited_source(dir_, "  width = 750\n", "  width = 20000\n");
  const Outcome o = run(dir_, {"--description", source.string()}, dir_ / "out");
  EXPECT_EQ(o.status, 1);
  // The tool's one line, whatever the toolkit says besides.
  std::vector<std::string> lines;
  std::istringstream errors(o.errors);
  for (std::string line; std::getline(errors, line);) {
    // Only lines beginning with "snapshot" are kept, so whatever the toolkit prints does not
    // matter, and exactly one such line is expected.
    if (line.starts_with("snapshot")) lines.push_back(line);
  }
  EXPECT_EQ(lines, std::vector<std::string>{"snapshot: " + source.string() +
                                            ": the window of 20000 x 461 pixels is too large to "
                                            "render (at most 8192 x 8192 pixels)"});
  EXPECT_FALSE(fs::exists(dir_ / "out" / "page-1.png"));
}

// A shaped window paints only inside its shape: each pixel of its picture is either transparent
// or the pixel of the same window without a shape.
TEST_F(SnapshotTool, AShapedWindowLeavesTheOutsideOfItsShapeTransparent) {
  const fs::path plain = dir_ / "src" / "window.wufu";
  ASSERT_EQ(run(dir_, {"--description", plain.string()}, dir_ / "plain").status, 0);
  // The same source with its first shape field changed from 0 to 1, rendered into a separate
  // folder from the plain run.
  const fs::path shaped = edited_source(dir_, "    shape = 0\n", "    shape = 1\n");
  const Outcome o = run(dir_, {"--description", shaped.string()}, dir_ / "shaped");
  ASSERT_EQ(o.status, 0) << o.errors;
  for (const char* name : {"page-1.png", "page-9.png"}) {
    SCOPED_TRACE(name);
    const QImage expected = QImage(QString::fromStdString((dir_ / "plain" / name).string()))
                                .convertToFormat(QImage::Format_ARGB32);
    const QImage got = QImage(QString::fromStdString((dir_ / "shaped" / name).string()))
                           .convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(got.size(), expected.size());
    ASSERT_TRUE(got.hasAlphaChannel());
    long transparent = 0;
    long differing = 0;
    for (int y = 0; y < got.height(); ++y) {
      for (int x = 0; x < got.width(); ++x) {
        const QRgb p = got.pixel(x, y);
        // A pixel with alpha 0 counts as outside whatever its colour; every other pixel must equal
        // the plain pixel exactly.
        if (qAlpha(p) == 0) {
          ++transparent;
        } else if (p != expected.pixel(x, y)) {
          ++differing;
        }
      }
    }
    EXPECT_EQ(differing, 0);
    // The corners lie outside the ellipse, the middle inside; about a fifth of the rectangle
    // (1 - pi / 4) is outside.
    const int w = got.width() - 1;
    const int h = got.height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)}) {
      EXPECT_EQ(qAlpha(got.pixel(corner)), 0) << corner.x() << "," << corner.y();
    }
    EXPECT_EQ(qAlpha(got.pixel(w / 2, h / 2)), 255);
    const double outside = static_cast<double>(transparent) / (got.width() * got.height());
    // An ellipse inscribed in its rectangle leaves 1 - pi/4 of the area outside, about 0.2146, so
    // a 100 x 100 page would have about 2146 transparent pixels.
    EXPECT_NEAR(outside, 1 - 3.14159265 / 4, 0.01);
  }
}

TEST_F(SnapshotTool, ABadCommandLineGivesTheUsage) {
  // A description option with no value, an unknown option, and the description given twice all
  // give status 2, distinct from the fatal status 1.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"--description"}, {"--bogus"}, {"--description", "a", "--description", "b"}}) {
    const Outcome o = run(dir_, args, {});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.errors.find("usage: snapshot"), std::string::npos) << o.errors;
  }
}

}  // namespace
