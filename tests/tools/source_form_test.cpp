// The description's readable source form: lossless both ways, and errors that name the record
// and the field.
#include <gtest/gtest.h>
#include <QApplication>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "format/gbk.h"
#include "format/kinds.h"
#include "format/label_properties.h"
#include "format/picture_box_properties.h"
#include "format/source/source_files.h"
#include "format/source/source_form.h"
#include "format/tab_control_properties.h"
#include "tests/support/window_fixture.h"

namespace wufu {
namespace {

namespace fs = std::filesystem;

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string read_text(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The folder is emptied on every call and left in place afterwards.
fs::path fresh_dir(const char* name) {
  const fs::path dir = fs::temp_directory_path() / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

const fs::path assets = WUFU_ASSETS_DIR;

// Prints a description into `dir` and writes the files it names; the source text.
std::string print_into(const WindowDescription& d, const fs::path& dir) {
  // print lays out the source text for `dir` and lists the picture files it names under
  // dir/pictures without writing them.
  auto printed = source::print(d, format_kinds, dir, dir / "pictures");
  EXPECT_TRUE(printed) << printed.error().what;
  if (!printed) return {};
  // The listed files are collected and written together by commit; an empty string comes back when
  // printing fails.
  source::OutputFiles out;
  for (auto& f : printed->files) out.add(f.path, f.bytes);
  auto written = out.commit();
  EXPECT_TRUE(written) << written.error().what;
  return printed->text;
}

TEST(SourceForm, SourceToBlockToSourceIsByteForByte) {
  const std::string text = read_text(assets / "window.wufu");
  // The asset folder is the base, so the source's file references resolve against the asset
  // pictures.
  auto d = source::parse(text, format_kinds, assets);
  ASSERT_TRUE(d) << d.error().what;
  const Bytes block = write_description(*d);
  auto back = read_description(block);
  ASSERT_TRUE(back) << back.error().what;
  const fs::path dir = fresh_dir("wufu-source-round-trip");
  EXPECT_EQ(print_into(*back, dir), text);
  // Each asset picture must equal its printed copy; printed files with no asset counterpart are
  // not checked.
  for (const auto& entry : fs::directory_iterator(assets / "pictures")) {
    EXPECT_EQ(read_text(entry.path()), read_text(dir / "pictures" / entry.path().filename()))
        << entry.path().filename();
  }
}

TEST(SourceForm, BlockToSourceToBlockIsByteForByte) {
  const Bytes block = testing::stored_block();
  ASSERT_FALSE(block.empty());
  auto d = read_description(block);
  ASSERT_TRUE(d);
  const fs::path dir = fresh_dir("wufu-block-round-trip");
  // Parsing with `dir` as the base finds the picture files print_into just wrote.
  auto parsed = source::parse(print_into(*d, dir), format_kinds, dir);
  ASSERT_TRUE(parsed) << parsed.error().what;
  EXPECT_EQ(write_description(*parsed), block);
}

// The fuzzing seeds are sources; the fuzzing regressions are blocks. Each builds, and every
// block that reads prints to a source that builds back to the same bytes.
TEST(SourceForm, FuzzSeedsAndRegressionsBuildBackToTheSameBytes) {
  const fs::path fuzz = WUFU_FUZZ_DIR;
  std::vector<std::pair<fs::path, Bytes>> blocks;
  for (const auto& entry : fs::directory_iterator(fuzz / "seeds" / "description")) {
    // Each seed resolves its file references against its own folder.
    auto d = source::parse(read_text(entry.path()), format_kinds, entry.path().parent_path());
    ASSERT_TRUE(d) << entry.path().filename() << ": " << d.error().what;
    blocks.push_back({entry.path(), write_description(*d)});
  }
  for (const auto& entry : fs::directory_iterator(fuzz / "regressions" / "description")) {
    const std::string bytes = read_text(entry.path());
    // Regressions are kept as raw bytes; whether they read is decided below.
    blocks.push_back({entry.path(), Bytes(bytes.begin(), bytes.end())});
  }
  // Guards against missing or empty fuzz folders letting the loop pass with nothing to check.
  ASSERT_GE(blocks.size(), 4u);
  for (const auto& [path, block] : blocks) {
    auto read = read_description(block);
    // A block that does not read is skipped; only readable ones must come back byte for byte.
    if (!read) continue;
    // No files are written here: the text is parsed straight back with empty folder paths and must
    // still rebuild the same block.
    auto printed = source::print(*read, format_kinds, {}, {});
    ASSERT_TRUE(printed) << path.filename() << ": " << printed.error().what;
    auto parsed = source::parse(printed->text, format_kinds, {});
    ASSERT_TRUE(parsed) << path.filename() << ": " << parsed.error().what;
    EXPECT_EQ(write_description(*parsed), block) << path.filename();
  }
}

// A record with every common field set prints every one of them, and each reads back.
TEST(SourceForm, EveryCommonFieldIsPrintedWhenSet) {
  const fs::path seed = fs::path(WUFU_FUZZ_DIR) / "seeds" / "description" / "every-field.wufu";
  auto d = source::parse(read_text(seed), format_kinds, seed.parent_path());
  ASSERT_TRUE(d) << d.error().what;
  ASSERT_EQ(d->windows.size(), 1u);
  ASSERT_EQ(d->windows[0].records.size(), 2u);
  // Records[1] is the second record of the only window.
  const CommonFields& f = d->windows[0].records[1].common;
  EXPECT_EQ(f.kind, 0x0002000Au);
  EXPECT_EQ(f.event_source, 0x16010003u);
  EXPECT_EQ(f.reserved_16[15], 15);
  // The literal is split because "\x01b" would read as a single hex escape; the name holds byte
  // 0x01 followed by "b".
  EXPECT_EQ(f.name, std::string("a\x01") + "b");
  EXPECT_EQ(f.comment, "comment");
  EXPECT_EQ(f.control_slot, 4u);
  EXPECT_EQ(f.left, -5);
  EXPECT_EQ(f.pointer_slot, 5u);
  EXPECT_EQ(f.children, (std::vector<ControlId>{0x16010004, 0, 0x16010005}));
  EXPECT_EQ(f.pointer_data, (Bytes{1, 0, 0, 0, 2}));
  EXPECT_EQ(f.tag, "tag");
  EXPECT_EQ(f.reserved_word, 6u);
  EXPECT_EQ(f.tab_order, 3u);
  ASSERT_EQ(f.events.size(), 2u);
  EXPECT_EQ(f.events[0].handler, 0xFFFFFFFFu);
  EXPECT_EQ(f.reserved_20[19], 0x14);
  auto printed = source::print(*d, format_kinds, {}, {});
  ASSERT_TRUE(printed);
  // The keys are looked for as "\n  " plus the key, so only fields indented by two spaces match,
  // not the deeper-indented properties.
  const std::string record = printed->text.substr(printed->text.find("record 0x16010002"));
  for (const char* key : {"kind = 0x0002000A",
                          "event source = ",
                          "reserved 16 = hex:",
                          "name = ",
                          "comment = ",
                          "control slot = ",
                          "left = -5",
                          "top = ",
                          "width = ",
                          "height = ",
                          "pointer slot = ",
                          "parent = ",
                          "children = 0x16010004 0 ",
                          "pointer data = hex:",
                          "tag = ",
                          "reserved word = ",
                          "state = 2",
                          "tab order = 3",
                          "events = 1:0xFFFFFFFF 2:0x00001234",
                          "reserved 20 = "}) {
    EXPECT_NE(record.find(std::string("\n  ") + key), std::string::npos) << key;
  }
}

TEST(SourceForm, AnyReadableBlockSurvivesEvenWhereItsKindCannotSayIt) {
  // A label block with a negative count, bytes after its last field, a text that is no GBK, and
  // a record of an unknown kind: kept whole where the fields would not give the bytes back.
  LabelProperties p;
  // The two bytes are cut short of a whole GBK character, so the text cannot be printed as
  // characters.
  p.text = "\x81\x30";  // not a whole GBK character
  p.trailing = {1, 2, 3};
  Bytes label = layout::write_block(label_layout(), p);
  Bytes negative = label;
  // The four bytes at offset 68 (4 + 16 * 4) become 0xFFFFFFFF, which reads as -1 as a 32-bit
  // two's complement count.
  negative[4 + 16 * 4] = 0xFF;  // font data count 0 becomes -1 ... the block still reads
  negative[4 + 16 * 4 + 1] = 0xFF;
  negative[4 + 16 * 4 + 2] = 0xFF;
  negative[4 + 16 * 4 + 3] = 0xFF;
  // The third record has kind code 77 and a two-byte property block.
  auto d = testing::one_window({
      testing::window_record(),
      testing::make_record(0x16010002, label_kind_code, "a", 0, 0, 0, 10, 10, {}, label),
      testing::make_record(0x16010003, label_kind_code, "b", 0, 0, 0, 10, 10, {}, negative),
      testing::make_record(0x16010004, 77, "c", 0, 0, 0, 10, 10, {}, {9, 9}),
  });
  // One byte after the description's end must also survive the trip.
  d.trailing = {0xEE};
  const Bytes block = write_description(d);
  auto read = read_description(block);
  ASSERT_TRUE(read);
  auto printed = source::print(*read, format_kinds, {}, {});
  ASSERT_TRUE(printed);
  // At least one record falls back to its property block as raw hex.
  EXPECT_NE(printed->text.find("properties = hex:"), std::string::npos);
  auto parsed = source::parse(printed->text, format_kinds, {});
  ASSERT_TRUE(parsed) << parsed.error().what;
  EXPECT_EQ(write_description(*parsed), block);
}

// A display mode of 1 is expected to print as its name "stretched", and 7, which has no name, as
// the number; both must parse back to the same block.
TEST(SourceForm, EnumerationsAreWrittenByNameAndUnnamedValuesByNumber) {
  PictureBoxProperties named;
  named.display_mode = 1;
  PictureBoxProperties unnamed;
  unnamed.display_mode = 7;
  const Bytes block = write_description(testing::one_window({
      testing::window_record(),
      testing::make_record(0x16010002, picture_box_kind_code, "a", 0, 0, 0, 10, 10, {},
                           layout::write_block(picture_box_layout(), named)),
      testing::make_record(0x16010003, picture_box_kind_code, "b", 0, 0, 0, 10, 10, {},
                           layout::write_block(picture_box_layout(), unnamed)),
  }));
  auto printed = source::print(*read_description(block), format_kinds, {}, {});
  ASSERT_TRUE(printed);
  EXPECT_NE(printed->text.find("    display mode = stretched\n"), std::string::npos);
  EXPECT_NE(printed->text.find("    display mode = 7\n"), std::string::npos);
  auto parsed = source::parse(printed->text, format_kinds, {});
  ASSERT_TRUE(parsed) << parsed.error().what;
  EXPECT_EQ(write_description(*parsed), block);
}

// The names include a newline, parent and folder parts, a duplicate, an empty name, leading and
// trailing spaces, a leading dot, a hash and a colon.
TEST(SourceForm, DumpedFileNamesBuildBackWhateverTheRecordNamesHold) {
  // Names that would break a `file:` line, leave the files' folder, hide the file or clash.
  const char* names[] = {"a\nb", "../up",  "a/b",     "图片框1", "图片框1",
                         "",     " edge ", ".hidden", "#c",      "x:y"};
  std::vector<Record> records = {testing::window_record()};
  ControlId id = 0x16010002;
  for (const char* name : names) {
    PictureBoxProperties p;
    // The last byte is the low byte of the record's id, so the pictures differ from record to
    // record and a mix-up between them would change the rebuilt block.
    p.picture = {0xFF, 0xD8, 0xFF, static_cast<std::uint8_t>(id)};
    records.push_back(testing::make_record(id++, picture_box_kind_code, name, 0, 0, 0, 10, 10, {},
                                           layout::write_block(picture_box_layout(), p)));
  }
  // A 300-character name, longer than the 255 bytes many file systems allow for one file name.
  records.push_back(testing::make_record(id++, picture_box_kind_code, std::string(300, 'n'), 0, 0,
                                         0, 10, 10, {},
                                         layout::write_block(picture_box_layout(), [] {
                                           PictureBoxProperties p;
                                           p.picture = {1, 2, 3};
                                           return p;
                                         }())));
  const Bytes block = write_description(testing::one_window(records));
  auto read = read_description(block);
  ASSERT_TRUE(read);
  const fs::path dir = fresh_dir("wufu-file-names");
  const std::string text = print_into(*read, dir);
  std::size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) ++files;
  }
  // One file per picture record, even for the duplicate and empty names: ten from the list plus
  // the long name gives eleven.
  EXPECT_EQ(files, std::size(names) + 1);
  auto parsed = source::parse(text, format_kinds, dir);
  ASSERT_TRUE(parsed) << parsed.error().what;
  EXPECT_EQ(write_description(*parsed), block);
}

TEST(SourceForm, FontsAndCaptionsAtTheEdgesOfTheirFormsSurvive) {
  // A face name that fills all 32 bytes has no NUL; and a text list longer than 0xFFFE entries
  // takes its count's long form.
  LogFont font;
  // A face of exactly 32 bytes leaves no room for a terminating NUL.
  font.set_face(std::string(32, 'F'));
  LabelProperties label;
  label.font = write_font_description(font);
  TabControlProperties tabs;
  // 0x10000 captions is 65536, more than 0xFFFE, so the count has to take its long form.
  tabs.captions.assign(0x10000, "c");
  const Bytes block = write_description(testing::one_window({
      testing::window_record(),
      testing::make_record(0x16010002, label_kind_code, "a", 0, 0, 0, 10, 10, {},
                           layout::write_block(label_layout(), label)),
      testing::make_record(0x16010003, tab_control_kind_code, "b", 0, 0, 0, 10, 10, {},
                           layout::write_block(tab_control_layout(), tabs)),
  }));
  auto read = read_description(block);
  ASSERT_TRUE(read);
  auto printed = source::print(*read, format_kinds, {}, {});
  ASSERT_TRUE(printed);
  // Neither block falls back to hex, so both must be printed and parsed back as fields.
  EXPECT_EQ(printed->text.find("properties = hex:"), std::string::npos);
  auto parsed = source::parse(printed->text, format_kinds, {});
  ASSERT_TRUE(parsed) << parsed.error().what;
  EXPECT_EQ(write_description(*parsed), block);
}

// A test case's name: its `what`, with every character but letters and digits as _.
template <class Case>
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  // For example "unknown key" becomes "unknown_key"; gtest accepts only letters, digits and
  // underscores in parameter names.
  std::string name = info.param.what;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// The asset source with the first `from` changed to `to`; where the change begins, or npos when
// the source holds no `from`.
std::string changed_source(const char* from, const char* to, std::size_t& change) {
  std::string text = read_text(assets / "window.wufu");
  change = text.find(from);
  // Only the first occurrence is replaced; `change` stays npos and the text unchanged when `from`
  // is absent.
  if (change != std::string::npos) text.replace(change, std::strlen(from), to);
  return text;
}

// One edit of the asset source, and a piece of text its parse error must contain.
struct BadSource {
  const char* what;
  const char* change_from;
  const char* change_to;
  const char* message_has;
};

class SourceErrors : public ::testing::TestWithParam<BadSource> {};

TEST_P(SourceErrors, NameTheRecordAndTheField) {
  std::size_t at = 0;
  const std::string text = changed_source(GetParam().change_from, GetParam().change_to, at);
  // A case whose `from` is absent fails here rather than going on to parse the unchanged source.
  ASSERT_NE(at, std::string::npos);
  auto d = source::parse(text, format_kinds, assets);
  ASSERT_FALSE(d) << GetParam().what;
  EXPECT_NE(d.error().what.find(GetParam().message_has), std::string::npos) << d.error().what;
  // An rfind starting at position 0 returns 0 only when the message begins with "line ".
  EXPECT_EQ(d.error().what.rfind("line ", 0), 0u) << d.error().what;
}

// An empty replacement deletes the line, as in the missing key case; raising the caption count to
// 10 is expected to fail on the caption field.
INSTANTIATE_TEST_SUITE_P(
    Damage, SourceErrors,
    ::testing::Values(
        BadSource{"version", "    format version = 1\n", "    format version = 2\n",
                  "record 5 (分组框1), field \"format version\""},
        BadSource{"unknown key", "    caption alignment = left\n",
                  "    caption alignment = left\n    colour = 1\n",
                  "field \"colour\": not a field"},
        BadSource{
            "unknown value name", "    display mode = stretched\n", "    display mode = wobbly\n",
            "record 1 (图片框8), field \"display mode\": \"wobbly\" is not a number or one of "
            "natural size, stretched, fitted"},
        BadSource{"missing key", "    display mode = fitted\n", "",
                  "record 10 (图片框6), field \"display mode\": missing"},
        BadSource{"bad number", "  left = 472\n", "  left = 4x2\n",
                  "record 1 (图片框8), field \"left\""},
        BadSource{"missing file", "file:pictures/图片框3.jpg", "file:pictures/none.jpg",
                  "cannot read"},
        BadSource{"unknown kind", "  kind = 分组框\n", "  kind = 按钮\n", "no kind named 按钮"},
        BadSource{"caption count", "    caption count = 9\n", "    caption count = 10\n",
                  "record 20 (选择夹1), field \"caption\""}),
    case_name<BadSource>);

// Where an error stands: the line and column of the text `at`, looked for from the change on.
struct PlacedError {
  const char* what;
  const char* change_from;
  const char* change_to;
  // `at` is searched for from the change's start, so an identical text earlier in the source is
  // not taken.
  const char* at;
};

class SourceErrorPositions : public ::testing::TestWithParam<PlacedError> {};

TEST_P(SourceErrorPositions, StandAtTheFieldTheyName) {
  const PlacedError& c = GetParam();
  std::size_t change = 0;
  const std::string text = changed_source(c.change_from, c.change_to, change);
  ASSERT_NE(change, std::string::npos);
  const auto at = text.find(c.at, change);
  ASSERT_NE(at, std::string::npos);
  // With no newline before `at`, rfind gives npos and adding 1 wraps it to 0, the start of the
  // text.
  const auto line_start = text.rfind('\n', at) + 1;
  // The line is the count of newlines before `at` plus one, and the column is the 1-based offset
  // from that line's start.
  const int line = static_cast<int>(std::count(text.begin(), text.begin() + at, '\n')) + 1;
  const int column = static_cast<int>(at - line_start) + 1;

  auto d = source::parse(text, format_kinds, assets);
  ASSERT_FALSE(d) << c.what;
  // The error's position is a variant; only a SourcePosition is accepted, and its line must also
  // open the message.
  const auto* position = std::get_if<SourcePosition>(&d.error().at);
  ASSERT_NE(position, nullptr) << d.error().what;
  EXPECT_EQ(position->line, line) << d.error().what;
  EXPECT_EQ(position->column, column) << d.error().what;
  EXPECT_EQ(d.error().what.rfind("line " + std::to_string(line) + ": ", 0), 0u) << d.error().what;
}

// In the control byte case the literal is split because "\x0172" would read as one hex escape; its
// `at` is the raw byte itself.
INSTANTIATE_TEST_SUITE_P(
    Damage, SourceErrorPositions,
    ::testing::Values(
        // A kind's field, named in the kind's own error: at the field's key.
        PlacedError{"unknown value name", "    display mode = stretched\n",
                    "    display mode = wobbly\n", "display mode = wobbly"},
        PlacedError{"version out of range", "    format version = 1\n", "    format version = 9\n",
                    "format version = 9"},
        PlacedError{"unknown key", "    caption alignment = left\n",
                    "    caption alignment = left\n    colour = 1\n", "colour = 1"},
        PlacedError{"text wanted", "    data source name = \"\"\n", "    data source name = 5\n",
                    "data source name = 5"},
        // A value that does not read: at the value.
        PlacedError{"missing file", "file:pictures/图片框3.jpg", "file:pictures/none.jpg",
                    "file:pictures/none.jpg"},
        PlacedError{"bad escape", "  name = \"图片框8\"\n", "  name = \"a\\q\"\n", "\"a\\q\""},
        // A common field of the wrong form: at its key.
        PlacedError{"bad number", "  left = 472\n", "  left = 4x2\n", "left = 4x2"},
        // A line no part of the record takes, and a raw control byte.
        PlacedError{"misplaced line", "    data column name = \"\"\n",
                    "    data column name = \"\"\n  stray = 1\n", "stray = 1"},
        PlacedError{"control byte", "  left = 472\n",
                    "  left = 4\x01"
                    "72\n",
                    "\x01"}),
    case_name<PlacedError>);

}  // namespace
}  // namespace wufu
