// Windows whose descriptions reach the limits of what they can store, built through the program's
// own kinds: chains of parents thousands of records deep (every widget stands where the placing
// rule puts it, and the toolkit's widget tree stays within the container depth limit), and places
// and sizes at the ends of their 32-bit range (the toolkit gets them within its own bounds). Each
// window shows, paints and goes without trouble.
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "format/font_description.h"
#include "format/label_properties.h"
#include "loading/builder.h"
#include "platform/platform_values.h"
#include "platform/widget_geometry.h"
#include "tests/support/window_fixture.h"

namespace wufu {
namespace {

using namespace wufu::testing;
using wufu::testing::LoadedWindow;

constexpr ControlId first_id = 0x16000001;

// Labels 1 .. count; each one's parent is the label before it (down) or after it (up).
WindowDescription label_chain(std::size_t count, bool down) {
  std::vector<Record> records{window_record()};
  for (std::size_t k = 1; k <= count; ++k) {
    const auto id = static_cast<ControlId>(first_id + k - 1);
    ControlId parent = 0;
    if (down && k > 1) parent = id - 1;
    if (!down && k < count) parent = id + 1;
    records.push_back(make_record(id, label_kind_code, "标签", parent, 1, 1, 200, 40));
  }
  return one_window(std::move(records));
}

int depth_below(const QWidget* widget, const QWidget* window) {
  int depth = 0;
  for (; widget != nullptr && widget != window; widget = widget->parentWidget()) ++depth;
  return depth;
}

TEST(HostileWindow, AChainOfEightThousandRecordsBuildsWithinTheDepthLimit) {
  constexpr std::size_t count = 8000;
  constexpr std::size_t depth = max_container_depth;
  for (bool down : {true, false}) {
    SCOPED_TRACE(down ? "chain down the table" : "chain up the table");
    LoadedWindow w(label_chain(count, down));
    ASSERT_TRUE(w.ok()) << w.error();
    QWidget* window = w.window_widget();
    int deepest = 0;
    for (std::size_t k = 1; k <= count; ++k) {
      const auto id = static_cast<ControlId>(first_id + k - 1);
      const std::size_t from_window = down ? k : count + 1 - k;
      const ControlId parent = down ? id - 1 : id + 1;
      QWidget* expected = (from_window - 1) % depth == 0 ? window : w.widget(parent);
      QWidget* label = w.widget(id);
      ASSERT_NE(label, nullptr);
      ASSERT_EQ(label->parentWidget(), expected) << "label " << k;
      EXPECT_EQ(label->pos(), QPoint(1, 1));
      deepest = std::max(deepest, depth_below(label, window));
    }
    EXPECT_EQ(deepest, static_cast<int>(depth));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(w.widget(first_id + count - 1)->isVisible());
    // Every label paints once.
    QImage image(window->size(), QImage::Format_RGB32);
    QPainter painter(&image);
    window->render(&painter);
  }
}

TEST(HostileWindow, PlacesAndSizesAtTheEndsOfTheirRangeReachTheToolkitWithinItsBounds) {
  constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
  constexpr int most = QWIDGETSIZE_MAX;
  struct Case {
    const char* name;
    std::int32_t left, top, width, height;
    QRect expected;  // the label's geometry in its container
  };
  const Case cases[] = {
      {"as stored", 16, 40, 712, 336, QRect(16, 40, 712, 336)},
      {"at the highest values", highest, highest, highest, highest, QRect(most, most, most, most)},
      {"at the lowest values", lowest, lowest, lowest, lowest, QRect(-most, -most, 0, 0)},
      {"near the edge of int", 1766653968, 1, 1836411236, 1, QRect(most, 1, most, 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool window_too : {false, true}) {
      Record window = window_record();
      if (window_too) {
        window.common.left = c.left;
        window.common.top = c.top;
        window.common.width = c.width;
        window.common.height = c.height;
      }
      LoadedWindow w(one_window({window, make_record(first_id, label_kind_code, "标签", 0, c.left,
                                                     c.top, c.width, c.height)}));
      ASSERT_TRUE(w.ok()) << w.error();
      EXPECT_EQ(w.widget(first_id)->geometry(), c.expected);
      const QRect frame = w.window_widget()->frameGeometry();
      EXPECT_LE(frame.width(), most);
      EXPECT_LE(frame.height(), most);
      QImage image(160, 120, QImage::Format_RGB32);
      QPainter painter(&image);
      w.window_widget()->render(&painter, QPoint(), QRegion(image.rect()));
    }
  }
}

// Font heights at the ends of their stored range ask for the largest size the toolkit holds, never
// a size that wrapped round.
TEST(HostileWindow, FontHeightsAtTheEndsOfTheirRangeGiveTheLargestSizes) {
  struct Case {
    const char* name;
    std::int32_t height;
    int at_least;  // pixels
  };
  const Case cases[] = {
      {"a cell height whose square exceeds int", 1999916788, 1 << 20},
      {"the highest cell height", std::numeric_limits<std::int32_t>::max(), 1 << 20},
      {"the lowest character height", std::numeric_limits<std::int32_t>::min(), 1 << 20},
      {"an ordinary character height", -16, 16},
  };
  for (const Case& c : cases) {
    LogFont f;
    f.height = c.height;
    f.weight = 400;
    f.set_face("Sans");
    const QFont font = make_font(write_font_description(f));
    EXPECT_GE(font.pixelSize(), c.at_least) << c.name;
  }
}

}  // namespace
}  // namespace wufu
