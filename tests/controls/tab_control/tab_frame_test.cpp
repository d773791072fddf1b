// The tab control keeps the frame it draws round its page panel, and its strip an image of its
// tabs, between paints: after any change of what they are drawn from they draw exactly what a
// tab control made fresh in the same state draws, and the strip exactly what the toolkit's tab
// bar paints afresh.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "controls/tab_control/tab_strip.h"
#include "tests/controls/tab_control/pages_fixture.h"
#include "tests/support/window_fixture.h"

namespace wufu::testing {
namespace {

constexpr ControlId tabs_id = 0x16010002;
constexpr ControlId a = 0x16010003, b = 0x16010004, c = 0x16010005;

// A window with a tab control of three pages, one plain control on each.
struct OneTabControl {
  OneTabControl()
      : window(one_window(
            {window_record(), plain_record(a, tabs_id, 16, 40), plain_record(b, tabs_id, 16, 70),
             plain_record(c, tabs_id, 16, 100),
             make_record(tabs_id, tab_control_kind_code, "选择夹1", 0, 0, 0, 500, 300,
                         {a, 0, b, 0, c}, tab_block(tab_properties({"一", "二", "三"})))})) {}
  TabControl& tabs() const { return *window.tab_control(tabs_id); }
  TabStrip& strip() const { return *dynamic_cast<TabStrip*>(tabs().strip()); }

  PagesWindow window;
};

// The window's and the tab control's own painting, without the tab control's children, into an
// image of this device pixel ratio, in the order a repaint of the window paints them.
// A blank image of the window at this device pixel ratio, in a colour no style paints.
QImage window_canvas(const TabControl& tabs, qreal ratio) {
  QImage image(tabs.window()->size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(20, 180, 60));
  return image;
}

QImage frame_image(TabControl& tabs, qreal ratio) {
  QWidget* window = tabs.window();
  QImage image = window_canvas(tabs, ratio);
  QPainter painter(&image);
  window->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  tabs.render(&painter, tabs.pos(), QRegion(), QWidget::RenderFlags());
  painter.end();
  return image;
}

struct Change {
  const char* name;
  std::function<void(TabControl&)> apply;
  qreal ratio = 1;    // the ratio of the device painted into after the change
  bool shows = true;  // whether the frame of the style in use looks different afterwards
};

void PrintTo(const Change& c, std::ostream* os) {
  *os << c.name;
}

const std::vector<Change>& changes() {
  static const std::vector<Change> table = {
      {"resized", [](TabControl& t) { t.resize(420, 260); }},
      {"another page", [](TabControl& t) { t.set_current_page(2); }, 1, false},
      {"another palette",
       [](TabControl& t) {
         darken_palette(t, {QPalette::Window, QPalette::Button, QPalette::Dark, QPalette::Light,
                            QPalette::Mid, QPalette::Shadow});
       }},
      {"another style", [](TabControl& t) { t.setStyle(windows_style()); }},
      {"right to left", [](TabControl& t) { t.setLayoutDirection(Qt::RightToLeft); }, 1, false},
      {"disabled", [](TabControl& t) { t.setEnabled(false); }, 1, false},
      {"high density", [](TabControl&) {}, 2},
  };
  return table;
}

class TabFrameKept : public ::testing::TestWithParam<Change> {};

TEST_P(TabFrameKept, AfterTheChangeDrawsWhatAFreshTabControlDraws) {
  const Change& change = GetParam();
  OneTabControl kept;
  ASSERT_TRUE(kept.window.ok()) << kept.window.error();
  kept.window.window_widget()->show();
  const QImage before = frame_image(kept.tabs(), 1);
  EXPECT_EQ(frame_image(kept.tabs(), 1), before) << "a second paint draws the same";

  change.apply(kept.tabs());
  QApplication::sendPostedEvents();
  const QImage after = frame_image(kept.tabs(), change.ratio);
  // The first paint after a change draws the frame as it is, the next one from the kept image
  // (at a ratio of 1; at others always as it is).
  EXPECT_EQ(frame_image(kept.tabs(), change.ratio), after);

  OneTabControl fresh;
  ASSERT_TRUE(fresh.window.ok()) << fresh.window.error();
  fresh.window.window_widget()->show();
  change.apply(fresh.tabs());
  QApplication::sendPostedEvents();
  EXPECT_EQ(after, frame_image(fresh.tabs(), change.ratio));
  if (change.shows) {
    EXPECT_NE(after, before) << "the change shows nothing: the case proves nothing";
  }
}

// A change's name as a test name: its words joined by underscores.
std::string change_test_name(const ::testing::TestParamInfo<Change>& info) {
  std::string name;
  for (const char ch : std::string(info.param.name)) name += ch == ' ' ? '_' : ch;
  return name;
}

INSTANTIATE_TEST_SUITE_P(Changes, TabFrameKept, ::testing::ValuesIn(changes()), change_test_name);

// A frame is kept only where it is worth holding: a description may ask for a tab control far
// larger than any screen, whose frame image would take gigabytes. Each paint covers only a corner.
TEST(TabFrameKept, OnlyForAPanelOfAReasonableSize) {
  struct Case {
    QSize size;
    bool kept;
  };
  for (const Case& c : {Case{{500, 300}, true}, Case{{2048, 2048}, true},
                        Case{{30000, 30000}, false}, Case{{4000000, 40}, false}}) {
    OneTabControl one;
    ASSERT_TRUE(one.window.ok()) << one.window.error();
    one.window.window_widget()->show();
    one.tabs().resize(c.size);
    QImage corner(200, 100, QImage::Format_ARGB32_Premultiplied);
    for (int paint = 0; paint < 3; ++paint) {
      corner.fill(Qt::white);
      one.tabs().render(&corner, QPoint(), QRegion(0, 0, 200, 100), QWidget::RenderFlags());
    }
    // Kept at a device pixel ratio of 1 only.
    EXPECT_EQ(one.tabs().keeps_frame(), c.kept && one.tabs().devicePixelRatio() == 1)
        << c.size.width() << "x" << c.size.height();
    EXPECT_NE(corner.pixel(0, 35), QColor(Qt::white).rgb()) << "the frame is drawn all the same";
  }
}

// The window with the tab control and its strip, painted as a repaint of the window paints
// them: the window, the tab control (which brings the strip's kept image up to date), the strip
// (from its kept image where that still shows it) with its scroll buttons.
QImage with_strip(TabControl& tabs, qreal ratio) {
  QWidget* window = tabs.window();
  QImage image = window_canvas(tabs, ratio);
  window->render(&image, QPoint(), QRegion(),
                 QWidget::DrawWindowBackground | QWidget::DrawChildren);
  return image;
}

// The same, with the strip painted afresh by the toolkit's tab bar: an event drops its image
// after the tab control has painted.
QImage with_strip_afresh(TabControl& tabs, qreal ratio) {
  QWidget* window = tabs.window();
  QImage image = window_canvas(tabs, ratio);
  QPainter painter(&image);
  window->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  tabs.render(&painter, tabs.pos(), QRegion(), QWidget::RenderFlags());
  QEvent nothing(QEvent::User);
  QApplication::sendEvent(tabs.strip(), &nothing);
  EXPECT_FALSE(dynamic_cast<TabStrip*>(tabs.strip())->paints_kept_image(ratio));
  // Only where the tab control shows it, as a repaint clips it.
  QWidget* strip = tabs.strip();
  const QRect shown = QRect(strip->mapFrom(&tabs, QPoint()), tabs.size()) & strip->rect();
  strip->render(&painter, strip->mapTo(window, shown.topLeft()), shown, QWidget::DrawChildren);
  painter.end();
  return image;
}

const std::vector<Change>& strip_changes() {
  static const std::vector<Change> table = {
      {"nothing", [](TabControl&) {}, 1, false},
      {"another page", [](TabControl& t) { t.set_current_page(2); }},
      {"clicked tab", [](TabControl& t) { click_tab(t, 1); }},
      {"pointer over a tab",
       [](TabControl& t) {
         QWidget* strip = t.strip();
         const QPointF at = dynamic_cast<QTabBar*>(strip)->tabRect(1).center();
         QHoverEvent enter(QEvent::HoverEnter, at, strip->mapToGlobal(at), QPointF(-1, -1));
         QApplication::sendEvent(strip, &enter);
         QHoverEvent move(QEvent::HoverMove, at, strip->mapToGlobal(at), at);
         QApplication::sendEvent(strip, &move);
       },
       1, false},
      {"focused", [](TabControl& t) { t.take_focus(); }, 1, false},
      {"caption font",
       [](TabControl& t) {
         QFont font = t.strip()->font();
         font.setPixelSize(20);
         t.strip()->setFont(font);
       }},
      {"another palette",
       [](TabControl& t) {
         darken_palette(t, {QPalette::Window, QPalette::Button, QPalette::ButtonText,
                            QPalette::WindowText, QPalette::Dark, QPalette::Light});
       }},
      {"another style", [](TabControl& t) { t.setStyle(windows_style()); }},
      {"disabled", [](TabControl& t) { t.setEnabled(false); }},
      {"narrowed until it scrolls", [](TabControl& t) { t.resize(90, 300); }},
      {"high density", [](TabControl&) {}, 2},
  };
  return table;
}

class TabStripKept : public ::testing::TestWithParam<Change> {};

TEST_P(TabStripKept, AfterTheChangeDrawsWhatTheTabBarPaintsAfresh) {
  const Change& change = GetParam();
  OneTabControl kept;
  ASSERT_TRUE(kept.window.ok()) << kept.window.error();
  kept.window.window_widget()->show();
  QApplication::processEvents();
  const QImage before = with_strip(kept.tabs(), 1);
  ASSERT_EQ(with_strip(kept.tabs(), 1), before);
  ASSERT_EQ(kept.strip().paints_kept_image(1), kept.strip().devicePixelRatio() == 1)
      << "a second paint of one look keeps its image";

  change.apply(kept.tabs());
  QApplication::sendPostedEvents();
  // The first paint after a change paints the strip afresh, the next one from its kept image.
  const QImage after = with_strip(kept.tabs(), change.ratio);
  EXPECT_EQ(with_strip(kept.tabs(), change.ratio), after);
  // Images are kept at a ratio of 1 only: at others the styles place lines by where they are
  // drawn, so that an image drawn elsewhere would differ.
  EXPECT_EQ(kept.strip().paints_kept_image(change.ratio),
            change.ratio == 1 && kept.strip().devicePixelRatio() == 1);
  EXPECT_EQ(after, with_strip_afresh(kept.tabs(), change.ratio));

  OneTabControl fresh;
  ASSERT_TRUE(fresh.window.ok()) << fresh.window.error();
  fresh.window.window_widget()->show();
  QApplication::processEvents();
  change.apply(fresh.tabs());
  QApplication::sendPostedEvents();
  EXPECT_EQ(after, with_strip(fresh.tabs(), change.ratio));
  if (change.shows) {
    EXPECT_NE(after, before) << "the change shows nothing: the case proves nothing";
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, TabStripKept, ::testing::ValuesIn(strip_changes()),
                         change_test_name);

}  // namespace
}  // namespace wufu::testing
