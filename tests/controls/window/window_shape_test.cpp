// A shaped window's outline: the ellipse holds exactly the pixels whose centres lie in it, and a
// window of any size the toolkit takes gets its outline at once, whole and never empty.
#include <gtest/gtest.h>
#include <QRegion>

#include <cstdint>
#include <ostream>
#include <string>

#include "controls/window/window_shape.h"
#include "format/window_properties.h"
#include "tests/support/window_fixture.h"

namespace wufu {
namespace {

using testing::LoadedWindow;
using testing::one_window;
using testing::window_record;

bool centre_in_ellipse(int x, int y, QSize size) {
  const double a = size.width() / 2.0;
  const double b = size.height() / 2.0;
  const double dx = (x + 0.5 - a) / a;
  const double dy = (y + 0.5 - b) / b;
  return dx * dx + dy * dy <= 1.0;
}

std::int64_t area(const QRegion& region) {
  std::int64_t sum = 0;
  for (const QRect& r : region) sum += std::int64_t{r.width()} * r.height();
  return sum;
}

TEST(EllipseRegion, HoldsEveryPixelWhoseCentreLiesInTheEllipse) {
  for (const QSize size : {QSize(1, 1), QSize(2, 1), QSize(1, 7), QSize(5, 5), QSize(40, 30),
                           QSize(31, 64), QSize(200, 3), QSize(750, 461)}) {
    const QRegion region = ellipse_region(size);
    int wrong = 0;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        wrong += region.contains(QPoint(x, y)) != centre_in_ellipse(x, y, size);
      }
    }
    EXPECT_EQ(wrong, 0) << size.width() << " x " << size.height();
    EXPECT_EQ(region.boundingRect(), QRect(QPoint(), size))
        << size.width() << " x " << size.height();
  }
}

TEST(EllipseRegion, IsEmptyForAnEmptySize) {
  for (const QSize size : {QSize(0, 0), QSize(0, 10), QSize(10, 0)}) {
    EXPECT_TRUE(ellipse_region(size).isEmpty()) << size.width() << " x " << size.height();
  }
}

// Sizes far past any display, as a damaged or hostile description may store them: the outline
// comes in a bounded number of rectangles, spans the whole window, stays inside the ellipse and
// covers its area. (Traced by the toolkit, the first took seconds and the tall ones came out
// empty, which would leave such a window invisible.)
TEST(EllipseRegion, StaysBoundedAndWholeAtAnySizeTheToolkitTakes) {
  constexpr int most = QWIDGETSIZE_MAX;
  for (const QSize size : {QSize(550553, 65536), QSize(65536, 550553), QSize(most, most),
                           QSize(40, most), QSize(most, 32769)}) {
    const QRegion region = ellipse_region(size);
    const auto name = [&] {
      return std::to_string(size.width()) + " x " + std::to_string(size.height());
    };
    EXPECT_LE(region.rectCount(), ellipse_rows) << name();
    // As wide as the window; as tall too, but for a sliver of a window, whose topmost and
    // bottommost rows hold no pixel centre of the ellipse.
    const QRect bounds = region.boundingRect();
    EXPECT_EQ(bounds.left(), 0) << name();
    EXPECT_EQ(bounds.right(), size.width() - 1) << name();
    EXPECT_LE(bounds.top(), size.height() / 1000) << name();
    EXPECT_GE(bounds.bottom(), size.height() - 1 - size.height() / 1000) << name();
    for (const QRect& r : region) {
      ASSERT_TRUE(centre_in_ellipse(r.left(), r.top(), size) &&
                  centre_in_ellipse(r.right(), r.top(), size) &&
                  centre_in_ellipse(r.left(), r.bottom(), size) &&
                  centre_in_ellipse(r.right(), r.bottom(), size))
          << name() << ": " << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height();
    }
    const double ratio =
        static_cast<double>(area(region)) / (static_cast<double>(size.width()) * size.height());
    EXPECT_NEAR(ratio, 3.14159265358979 / 4, 0.002) << name();
  }
}

// The window's outline follows its shape field: none for a rectangle, the ellipse of its size
// for an ellipse, however large.
TEST(WindowShape, AnEllipticWindowIsCutToTheEllipseOfItsSize) {
  struct Case {
    std::uint32_t shape;
    int width;
    int height;
  };
  for (const Case c : {Case{0, 300, 200}, Case{1, 300, 200}, Case{1, 550553, 65536}}) {
    WindowProperties p;
    p.border = 0;  // no frame: the client area is the stored size
    p.position = 0;
    p.shape = c.shape;
    LoadedWindow window(
        one_window({window_record(layout::write_block(window_layout(), p), c.width, c.height)}));
    ASSERT_TRUE(window.ok()) << window.error();
    const QWidget& widget = *window.window_widget();
    ASSERT_EQ(widget.size(), QSize(c.width, c.height));
    const QRegion expected = c.shape == 1 ? ellipse_region(widget.size()) : QRegion();
    EXPECT_EQ(widget.mask(), expected) << c.shape << ": " << c.width << " x " << c.height;
  }
}

}  // namespace
}  // namespace wufu
