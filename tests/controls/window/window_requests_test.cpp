// What the window asks of the desktop beyond its frame: the help file F1 opens with its topic,
// and the Motif hints that take Move away.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QUrl>

#include <ostream>
#include <string>
#include <vector>

#include "controls/window/window_widget.h"
#include "controls/window/x11_window_hints.h"
#include "format/gbk.h"
#include "format/help_file.h"
#include "format/window_properties.h"
#include "tests/support/window_fixture.h"

namespace wufu {
namespace {

using testing::LoadedWindow;
using testing::one_window;
using testing::window_record;

struct HelpCase {
  std::string name;
  std::string file;
  std::uint32_t topic;
  std::string url;  // empty: nothing opens
};

void PrintTo(const HelpCase& c, std::ostream* os) {
  *os << c.name;
}

class HelpAddress : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpAddress, CountsFromTheDescriptionsFolder) {
  const HelpCase& c = GetParam();
  EXPECT_EQ(help_url(QString::fromStdString(c.file), c.topic, QDir("/opt/help"))
                .toString(QUrl::FullyEncoded)
                .toStdString(),
            c.url);
}

// The last argument names each instance after the case's name field, so those names must stay
// unique and made only of letters, digits and underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(
    Table, HelpAddress,
    ::testing::Values(
        HelpCase{"none", "", 7, ""}, HelpCase{"blank", "  ", 7, ""},
        HelpCase{"html_at_its_contents", "help.html", 0, "file:///opt/help/help.html"},
        HelpCase{"html_at_a_topic", "help.html", 42, "file:///opt/help/help.html#42"},
        HelpCase{"htm_in_a_folder_with_backslashes", "docs\\Manual.HTM", 3,
                 "file:///opt/help/docs/Manual.HTM#3"},
        HelpCase{"a_format_without_topics_opens_at_its_start", "help.chm", 42,
                 "file:///opt/help/help.chm"},
        HelpCase{"pdf", "guide.pdf", 5, "file:///opt/help/guide.pdf"},
        HelpCase{"absolute", "/usr/share/doc/x/index.html", 1,
                 "file:///usr/share/doc/x/index.html#1"},
        HelpCase{"up_a_folder", "../manual.html", 0, "file:///opt/manual.html"},
        HelpCase{"web_page", "https://example.org/help.html", 9, "https://example.org/help.html#9"},
        HelpCase{"chinese_name", "帮助.html", 2, "file:///opt/help/%E5%B8%AE%E5%8A%A9.html#2"}),
    [](const ::testing::TestParamInfo<HelpCase>& info) { return info.param.name; });

// The desktop's viewer, faked: what F1 asked it to open.
class FakeViewer : public QObject {
  Q_OBJECT
 public:
  // Each F1 press that opens help adds one entry, so the count tells how many presses reached the
  // viewer.
  std::vector<QUrl> opened;
 public slots:
  // It must be a slot, because setUrlHandler calls the method by the name given to it, here
  // "open".
  void open(const QUrl& url) { opened.push_back(url); }
};

Bytes help_block(std::uint32_t f1_opens_help, const std::string& file, std::uint32_t topic) {
  WindowProperties p;
  p.f1_opens_help = f1_opens_help;
  p.help_topic = topic;
  // A name that cannot be written in GBK becomes an empty help file, which the second F1 test
  // shows opens nothing.
  p.help_file = to_gbk(QString::fromStdString(file)).value_or(std::string());
  return layout::write_block(window_layout(), p);
}

void press_f1(QWidget* window) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  // The event is sent rather than posted, so the window handles it before this returns and the
  // test can check the viewer at once.
  QApplication::sendEvent(window, &press);
}

TEST(HelpKey, F1OpensTheHelpFileAtItsTopicWithTheDesktopsViewer) {
  FakeViewer viewer;
  // The handler is process-wide: every file: address that QDesktopServices::openUrl is asked to
  // open goes to viewer.open until it is unset at the end.
  QDesktopServices::setUrlHandler("file", &viewer, "open");
  // The help file name is resolved against this folder, giving /srv/descriptions/使用说明.html with
  // fragment "12".
  set_description_folder("/srv/descriptions");
  {
    LoadedWindow window(one_window({window_record(help_block(1, "使用说明.html", 12))}));
    ASSERT_TRUE(window.ok()) << window.error();
    press_f1(window.window_widget());
    ASSERT_EQ(viewer.opened.size(), 1u);
    EXPECT_EQ(viewer.opened[0].toLocalFile(), "/srv/descriptions/使用说明.html");
    EXPECT_EQ(viewer.opened[0].fragment(), "12");
  }
  // Emptied so the second block counts only what its own presses open.
  viewer.opened.clear();
  {
    // F1 without the setting, and with it but no help file: nothing opens.
    LoadedWindow off(one_window({window_record(help_block(0, "help.html", 0))}));
    ASSERT_TRUE(off.ok()) << off.error();
    press_f1(off.window_widget());
    LoadedWindow no_file(one_window({window_record(help_block(1, "", 0))}));
    ASSERT_TRUE(no_file.ok()) << no_file.error();
    press_f1(no_file.window_widget());
    // Both presses together must leave the list empty.
    EXPECT_TRUE(viewer.opened.empty());
  }
  // Puts back the default folder, the current directory as the next test shows, so later tests do
  // not resolve against /srv/descriptions.
  set_description_folder({});
  QDesktopServices::unsetUrlHandler("file");
}

TEST(HelpKey, ByDefaultTheFolderIsTheCurrentOne) {
  set_description_folder({});
  EXPECT_EQ(description_folder().absolutePath(), QDir::current().absolutePath());
}

struct MotifCase {
  std::string name;
  MotifHints toolkit;  // as the toolkit wrote them
  MotifHints wanted;
};

void PrintTo(const MotifCase& c, std::ostream* os) {
  *os << c.name;
}

class TakingMoveAway : public ::testing::TestWithParam<MotifCase> {};

TEST_P(TakingMoveAway, KeepsEveryOtherFunction) {
  // The third field, the decorations word, comes through unchanged in every case.
  EXPECT_EQ(without_move(GetParam().toolkit), GetParam().wanted);
}

// When this flag is absent, as in none_named, the functions word counts as naming all functions,
// and the result sets the flag and lists them.
constexpr std::uint32_t F = MotifHints::has_functions;
constexpr std::uint32_t D = 1u << 1;  // decorations
// With all set, the other bits name functions taken away, so all | maximize becomes resize |
// minimize | close.
constexpr std::uint32_t resize = MotifHints::resize, move = MotifHints::move,
                        minimize = MotifHints::minimize, maximize = MotifHints::maximize,
                        close = MotifHints::close, all = MotifHints::all_functions;

// Bits outside the named functions are cleared, so move | 0x100 leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, TakingMoveAway,
    ::testing::Values(
        // The stored window's frame: minimize and close, with move and resize.
        MotifCase{"listed",
                  {F | D, resize | move | minimize | close, 0x2E, 0, 0},
                  {F | D, resize | minimize | close, 0x2E, 0, 0}},
        // No functions named: all of them.
        MotifCase{"none_named",
                  {D, 0, 0x3E, 0, 0},
                  {F | D, resize | minimize | maximize | close, 0x3E, 0, 0}},
        // "All but": written out as the list without move.
        MotifCase{"all_but_maximize",
                  {F, all | maximize, 0, 0, 0},
                  {F, resize | minimize | close, 0, 0, 0}},
        MotifCase{"all", {F, all, 0, 0, 0}, {F, resize | minimize | maximize | close, 0, 0, 0}},
        // A title bar alone: only move and resize, so resize is left.
        MotifCase{"title_only", {F, move | resize, 0, 0, 0}, {F, resize, 0, 0, 0}},
        MotifCase{"unknown_bits_dropped", {F, move | 0x100, 0, 0, 0}, {F, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<MotifCase>& info) { return info.param.name; });

}  // namespace
}  // namespace wufu

#include "window_requests_test.moc"
