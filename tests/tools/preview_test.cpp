// The live preview, headless: a save of the description file or of a picture it names builds the
// window again and puts it in the old one's place on the same page; a save that does not build is
// told in describe's words and the last window that built stays; a first load that fails waits
// for a good save; closing the window ends the preview. Files are saved as editors save them: a
// new file renamed over the old one, or the old one written over in place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "controls/tab_control/tab_control.h"
#include "loading/control.h"
#include "tests/support/window_fixture.h"
#include "tests/tools/tool_run.h"
#include "tools/preview/preview.h"

namespace wufu {
namespace {

namespace fs = std::filesystem;
using testing::read_text;
using testing::write_text;

const fs::path assets = WUFU_ASSETS_DIR;
const std::string title_line = "title = \"2020Pelloria-Brindlecove-By:Tarnwick\"";
// A wait for the preview to look at a save; generous, for a loaded machine.
constexpr int limit_ms = 30000;

// Writes a new file beside `path` and renames it over `path`.
void save_by_rename(const fs::path& path, const std::string& bytes) {
  const fs::path temporary = path.parent_path() / ("." + path.filename().string() + ".saving");
  write_text(temporary, bytes);
  fs::rename(temporary, path);
}

TabControl* first_tab_control(QWidget* window) {
  auto* control = dynamic_cast<WindowControl*>(window);
  if (control == nullptr || control->controls() == nullptr) return nullptr;
  const ControlLookup& controls = *control->controls();
  for (std::size_t i = 1; i < controls.size(); ++i) {
    if (auto* tabs = dynamic_cast<TabControl*>(controls.control_at(i))) return tabs;
  }
  return nullptr;
}

class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    std::replace(name.begin(), name.end(), '/', '-');
    dir_ = fs::temp_directory_path() / ("wufu-preview-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::copy(assets / "pictures", dir_ / "pictures");
    text_ = read_text(assets / "window.wufu");
    source_ = dir_ / "window.wufu";
    write_text(source_, text_);
  }
  void TearDown() override {
    preview_.reset();
    fs::remove_all(dir_);
  }

  Preview& start_preview(const fs::path& file, bool expect_window = true) {
    preview_ = std::make_unique<Preview>(
        file, [this](const std::string& line) { lines_.push_back(line); }, 50);
    EXPECT_EQ(preview_->start(), expect_window) << said();
    return *preview_;
  }

  // Waits for the preview to look at the files after a save; gives whether it rebuilt.
  ::testing::AssertionResult looked_at(QSignalSpy& spy, bool rebuilt) {
    if (spy.isEmpty() && !spy.wait(limit_ms)) {
      return ::testing::AssertionFailure()
             << "the preview never looked at the save; said: " << said();
    }
    const bool got = spy.takeFirst().at(0).toBool();
    if (got != rebuilt) {
      return ::testing::AssertionFailure()
             << (got ? "rebuilt" : "did not rebuild") << "; said: " << said();
    }
    return ::testing::AssertionSuccess();
  }

  std::string said() const {
    std::string all;
    for (const auto& l : lines_) all += l + "\n";
    return all;
  }
  bool said_line(const std::string& part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const std::string& l) { return l.find(part) != std::string::npos; });
  }

  std::string text_with_title(const std::string& title) const {
    std::string text = text_;
    text.replace(text.find(title_line), title_line.size(), "title = \"" + title + "\"");
    return text;
  }

  fs::path dir_;
  fs::path source_;
  std::string text_;
  std::vector<std::string> lines_;
  std::unique_ptr<Preview> preview_;
};

TEST_F(PreviewTest, ASaveBuildsANewWindowOnTheSamePageAndPlace) {
  Preview& preview = start_preview(source_);
  QPointer<QWidget> first = preview.window();
  ASSERT_FALSE(first.isNull());
  EXPECT_TRUE(first->isVisible());
  EXPECT_TRUE(said_line("window.wufu: window shown (page 1 of 9)")) << said();
  TabControl* tabs = first_tab_control(first);
  ASSERT_NE(tabs, nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(tabs->switch_page(1));
  ASSERT_EQ(tabs->current_page(), 3);
  first->move(first->pos() + QPoint(40, 30));
  const QPoint place = first->geometry().topLeft();

  QSignalSpy looks(&preview, &Preview::looked_at);
  save_by_rename(source_, text_with_title("preview 1"));
  ASSERT_TRUE(looked_at(looks, true));
  QWidget* second = preview.window();
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(first.isNull()) << "the old window goes";
  EXPECT_EQ(second->windowTitle(), QString("preview 1"));
  EXPECT_TRUE(second->isVisible());
  EXPECT_EQ(second->geometry().topLeft(), place);
  ASSERT_NE(first_tab_control(second), nullptr);
  EXPECT_EQ(first_tab_control(second)->current_page(), 3);
  EXPECT_TRUE(said_line("window.wufu: window rebuilt (page 4 of 9)")) << said();

  // The watch follows the new file: a second save by rename is seen as well.
  save_by_rename(source_, text_with_title("preview 2"));
  ASSERT_TRUE(looked_at(looks, true));
  EXPECT_EQ(preview.window()->windowTitle(), QString("preview 2"));
  EXPECT_EQ(first_tab_control(preview.window())->current_page(), 3);
}

TEST_F(PreviewTest, APictureWrittenOverInPlaceRebuildsTheWindow) {
  Preview& preview = start_preview(source_);
  const std::vector<fs::path> watched = preview.watched_files();
  // The source and the nine files it names: the icon and eight pictures.
  ASSERT_EQ(watched.size(), 10u);
  EXPECT_EQ(watched.front(), source_);
  EXPECT_NE(std::find(watched.begin(), watched.end(), dir_ / "pictures" / "图片框4.jpg"),
            watched.end());
  QPointer<QWidget> first = preview.window();
  QSignalSpy looks(&preview, &Preview::looked_at);
  write_text(dir_ / "pictures" / "图片框4.jpg", read_text(dir_ / "pictures" / "图片框5.jpg"));
  ASSERT_TRUE(looked_at(looks, true));
  EXPECT_TRUE(first.isNull());
}

struct BadSave {
  const char* name;
  std::function<std::string(const std::string& text)> bytes;
  const char* said;  // part of describe's line (after the file's name)
  friend void PrintTo(const BadSave& c, std::ostream* os) { *os << c.name; }
};

class PreviewBadSave : public PreviewTest, public ::testing::WithParamInterface<BadSave> {};

TEST_P(PreviewBadSave, IsToldAndTheLastGoodWindowStays) {
  Preview& preview = start_preview(source_);
  QPointer<QWidget> good = preview.window();
  ASSERT_FALSE(good.isNull());
  first_tab_control(good)->set_current_page(2);
  QSignalSpy looks(&preview, &Preview::looked_at);
  save_by_rename(source_, GetParam().bytes(text_));
  ASSERT_TRUE(looked_at(looks, false));
  // describe's line: the file's name, then where and what.
  EXPECT_TRUE(std::any_of(lines_.begin(), lines_.end(), [&](const std::string& l) {
    return l.starts_with(source_.string() + ": ") && l.find(GetParam().said) != std::string::npos;
  })) << said();
  EXPECT_TRUE(said_line("window.wufu: the last window that built stays")) << said();
  ASSERT_FALSE(good.isNull());
  EXPECT_EQ(preview.window(), good.data());
  EXPECT_TRUE(good->isVisible());
  EXPECT_EQ(first_tab_control(good)->current_page(), 2);

  // A good save after it brings a window up again, on the page the last one showed.
  save_by_rename(source_, text_with_title("good again"));
  ASSERT_TRUE(looked_at(looks, true));
  EXPECT_EQ(preview.window()->windowTitle(), QString("good again"));
  EXPECT_EQ(first_tab_control(preview.window())->current_page(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Saves, PreviewBadSave,
    ::testing::Values(BadSave{"unknown_field",
                              [](const std::string& t) {
                                std::string s = t;
                                s.insert(s.find("  slot = "), "  bogus = 1\n");
                                return s;
                              },
                              "line 6: "},
                      BadSave{"raw_nul",
                              [](const std::string& t) {
                                std::string s = t;
                                s.replace(s.find(title_line), title_line.size(),
                                          std::string("title = \"a\0b\"", 13));
                                return s;
                              },
                              "line 47: a raw control byte 0x00"},
                      BadSave{"binary_garbage",
                              [](const std::string&) {
                                std::string s;
                                for (int i = 0; i < 4096; ++i)
                                  s += static_cast<char>((i * 37 + 11) & 0xFF);
                                return s;
                              },
                              "line 1: "},
                      BadSave{"empty_file", [](const std::string&) { return std::string(); },
                              "line 1: the source has no description section"},
                      BadSave{"half_written",
                              [](const std::string& t) { return t.substr(0, t.size() / 2); },
                              "line "},
                      BadSave{"huge_window",
                              [](const std::string& t) {
                                std::string s = t;
                                s.replace(s.find("  width = 750\n"), 14, "  width = 2000000000\n");
                                return s;
                              },
                              "the window of 16777215 x 461 pixels is too large to render"},
                      BadSave{"missing_picture",
                              [](const std::string& t) {
                                std::string s = t;
                                const std::string from = "file:pictures/图片框4.jpg";
                                s.replace(s.find(from), from.size(), "file:pictures/none.jpg");
                                return s;
                              },
                              "cannot read file:pictures/none.jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreviewTest, AFirstLoadThatFailsWaitsForAGoodSave) {
  write_text(source_, "description\n  bogus\n");
  Preview& preview = start_preview(source_, false);
  EXPECT_EQ(preview.window(), nullptr);
  EXPECT_TRUE(said_line("window.wufu: line 2: ")) << said();
  EXPECT_TRUE(said_line("window.wufu: no window yet; waiting for a save that builds")) << said();
  QSignalSpy looks(&preview, &Preview::looked_at);
  save_by_rename(source_, text_);
  ASSERT_TRUE(looked_at(looks, true));
  ASSERT_NE(preview.window(), nullptr);
  EXPECT_TRUE(preview.window()->isVisible());
  EXPECT_TRUE(said_line("window.wufu: window shown (page 1 of 9)")) << said();
}

TEST_F(PreviewTest, AStoredBlockIsWatchedAndBuiltAgain) {
  const fs::path block = dir_ / "window.bin";
  const Bytes stored = testing::stored_block();
  write_text(block, std::string(stored.begin(), stored.end()));
  Preview& preview = start_preview(block);
  EXPECT_EQ(preview.watched_files(), std::vector<fs::path>{block});
  QPointer<QWidget> first = preview.window();
  ASSERT_FALSE(first.isNull());
  QSignalSpy looks(&preview, &Preview::looked_at);
  // Cut short: a block that does not read, told as the program's fatal text.
  save_by_rename(block, std::string(stored.begin(), stored.begin() + 1000));
  ASSERT_TRUE(looked_at(looks, false));
  EXPECT_TRUE(said_line("载入窗口模板数据段出错! (" + block.string() + ": offset ")) << said();
  EXPECT_EQ(preview.window(), first.data());
  // Whole again.
  save_by_rename(block, std::string(stored.begin(), stored.end()));
  ASSERT_TRUE(looked_at(looks, true));
  EXPECT_TRUE(first.isNull());
}

TEST_F(PreviewTest, ClosingTheWindowEndsThePreview) {
  Preview& preview = start_preview(source_);
  QSignalSpy closed(&preview, &Preview::closed);
  ASSERT_TRUE(preview.window()->close());
  // The closed window is hidden, and the preview says it is over at once, whatever the message
  // loop does next.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_EQ(closed.count(), 1);
  EXPECT_EQ(preview.window(), nullptr);
}

}  // namespace
}  // namespace wufu
