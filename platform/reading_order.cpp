/*
 * Orders rectangles for reading. Their indices are sorted by top, then by left edge. A sweep over
 * that order then groups them into rows, and a row grows while each next place starts above the
 * row's running bottom. Each row is sorted along its horizontal edge and appended to the result.
 * close_row reorders by_top in place between row_start and the current index, so a row must be
 * closed before row_start moves on.
 */
#include "platform/reading_order.h"

#include <algorithm>
#include <numeric>

namespace wufu {

std::vector<std::size_t> reading_order(std::span<const QRect> places, bool right_to_left) {
  std::vector<std::size_t> by_top(places.size());
  std::iota(by_top.begin(), by_top.end(), std::size_t{0});
  std::stable_sort(by_top.begin(), by_top.end(), [&](std::size_t a, std::size_t b) {
    const QRect& pa = places[a];
    const QRect& pb = places[b];
    return pa.top() != pb.top() ? pa.top() < pb.top() : pa.left() < pb.left();
  });
  // The bottom edge as a coordinate past the place (QRect::bottom() is the last row in it).
  const auto bottom_of = [&](std::size_t i) {
    const QRect& p = places[i];
    // A negative height counts as zero, so such a place cannot pull the row's bottom above its
    // top.
    return p.top() + std::max(0, p.height());
  };
  std::vector<std::size_t> order;
  order.reserve(places.size());
  std::size_t row_start = 0;
  int row_top = 0;
  int row_bottom = 0;
  const auto close_row = [&](std::size_t end) {
    std::stable_sort(by_top.begin() + static_cast<std::ptrdiff_t>(row_start),
                     by_top.begin() + static_cast<std::ptrdiff_t>(end),
                     [&](std::size_t a, std::size_t b) {
                       return right_to_left ? places[a].right() > places[b].right()
                                            : places[a].left() < places[b].left();
                     });
    order.insert(order.end(), by_top.begin() + static_cast<std::ptrdiff_t>(row_start),
                 by_top.begin() + static_cast<std::ptrdiff_t>(end));
  };
  for (std::size_t i = 0; i < by_top.size(); ++i) {
    const std::size_t at = by_top[i];
    // A place starts a new row only when it lies below the row's first top and at or past the
    // row's bottom. For example, places at top 0 with height 20 and at top 10 with height 30 give
    // a bottom of 40, so a place at top 40 starts a new row while one at top 39 joins.
    if (i > row_start && places[at].top() > row_top && places[at].top() >= row_bottom) {
      close_row(i);
      row_start = i;
    }
    if (i == row_start) {
      row_top = places[at].top();
      row_bottom = bottom_of(at);
    } else {
      row_bottom = std::max(row_bottom, bottom_of(at));
    }
  }
  close_row(by_top.size());
  return order;
}

}  // namespace wufu
