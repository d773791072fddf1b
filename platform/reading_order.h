// The order in which a reader goes through what a window shows: top to bottom by rows, and left
// to right within a row. Screen readers follow it when they read a page, and Tab follows it while
// one is active.
#pragma once

#include <QRect>

#include <span>
#include <vector>

namespace wufu {

// The indices of `places` in reading order. The places, sorted by their top (then their left
// edge), are taken into rows: a place whose top lies above the bottom of the row so far, so that
// it stands beside the row's places, or level with the row's first one, joins the row; any other
// starts the next row. Each row is read left to right (right to left when `right_to_left`);
// places of equal left keep their given order.
std::vector<std::size_t> reading_order(std::span<const QRect> places, bool right_to_left = false);

}  // namespace wufu
