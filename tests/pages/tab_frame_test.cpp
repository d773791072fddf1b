// The tab control keeps the frame it draws round its page panel between paints: after any
// change of what the frame is drawn from it draws exactly what a tab control made fresh in the
// same state draws.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/pages/pages_fixture.h"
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

  PagesWindow window;
};

// The tab control's own painting, without its children, over a colour of its own, into an
// image of this device pixel ratio.
QImage frame_image(TabControl& tabs, qreal ratio) {
  QImage image(tabs.size() * ratio, QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  image.fill(QColor(20, 180, 60));
  QPainter painter(&image);
  tabs.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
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

std::shared_ptr<QStyle> windows_style() {
  static std::shared_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Windows")));
  return style;
}

const std::vector<Change>& changes() {
  static const std::vector<Change> table = {
      {"resized", [](TabControl& t) { t.resize(420, 260); }},
      {"another page", [](TabControl& t) { t.set_current_page(2); }, 1, false},
      {"another palette",
       [](TabControl& t) {
         QPalette dark = t.palette();
         for (const auto role : {QPalette::Window, QPalette::Button, QPalette::Dark,
                                 QPalette::Light, QPalette::Mid, QPalette::Shadow}) {
           dark.setColor(role, dark.color(role).darker(300));
         }
         t.setPalette(dark);
       }},
      {"another style", [](TabControl& t) { t.setStyle(windows_style().get()); }},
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

INSTANTIATE_TEST_SUITE_P(Changes, TabFrameKept, ::testing::ValuesIn(changes()),
                         [](const ::testing::TestParamInfo<Change>& info) {
                           std::string name;
                           for (const char ch : std::string(info.param.name)) {
                             name += ch == ' ' ? '_' : ch;
                           }
                           return name;
                         });

}  // namespace
}  // namespace wufu::testing
