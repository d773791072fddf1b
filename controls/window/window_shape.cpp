#include "controls/window/window_shape.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <vector>

namespace wufu {

namespace {

// The pixels of row y, [left, right], whose centres lie in the ellipse of half axes a and b
// centred in the rectangle; left > right when none do.
struct Span {
  int left = 0;
  int right = -1;
  bool operator==(const Span&) const = default;
};

Span row_span(int y, double a, double b, int width) {
  const double dy = (y + 0.5 - b) / b;
  const double half = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
  // |x + 0.5 - a| <= half
  const int left = std::max(static_cast<int>(std::ceil(a - half - 0.5)), 0);
  const int right = std::min(static_cast<int>(std::floor(a + half - 0.5)), width - 1);
  return left <= right ? Span{left, right} : Span{};
}

}  // namespace

QRegion ellipse_region(QSize size) {
  const int width = size.width();
  const int height = size.height();
  if (width <= 0 || height <= 0) return {};
  const double a = width / 2.0;
  const double b = height / 2.0;
  const int step = (height - 1) / ellipse_rows + 1;
  // Bands top to bottom, one rectangle for a run of bands with the same span: sorted and apart,
  // as a region's rectangles must be. An ellipse is convex, so a band's rows all hold the
  // overlap of its first and last row's spans.
  std::vector<QRect> rects;
  Span run;
  int run_top = 0;
  auto close_run = [&](int bottom) {
    if (run.left <= run.right) {
      rects.emplace_back(run.left, run_top, run.right - run.left + 1, bottom - run_top);
    }
  };
  for (int top = 0; top < height; top += std::min(step, height - top)) {
    const int last = std::min(top + step, height) - 1;
    const Span first_row = row_span(top, a, b, width);
    const Span last_row = last == top ? first_row : row_span(last, a, b, width);
    Span band{std::max(first_row.left, last_row.left), std::min(first_row.right, last_row.right)};
    if (band.left > band.right) band = Span{};
    if (band == run) continue;
    close_run(top);
    run = band;
    run_top = top;
  }
  close_run(height);
  QRegion region;
  region.setRects(rects.data(), static_cast<int>(rects.size()));
  return region;
}

}  // namespace wufu
