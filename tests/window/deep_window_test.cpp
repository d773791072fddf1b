// Descriptions whose chains of parents run thousands of records deep, built through the program's
// own kinds: every widget stands where the placing rule puts it, the toolkit's widget tree stays
// within the container depth limit, and the window shows, paints and goes without trouble.
#include <gtest/gtest.h>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstddef>
#include <vector>

#include "tests/support/window_fixture.h"
#include "texts/label_properties.h"
#include "window/builder.h"

namespace wufu {
namespace {

using namespace wufu::testing;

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

TEST(DeepWindow, AChainOfEightThousandRecordsBuildsWithinTheDepthLimit) {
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

}  // namespace
}  // namespace wufu
