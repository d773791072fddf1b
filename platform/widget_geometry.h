// Stored places and sizes as the toolkit takes them. A description may store any 32-bit value,
// but the toolkit keeps a widget's size within QWIDGETSIZE_MAX (16 777 215) and forms the right
// and bottom edges of its rectangles in int. A stored place goes to it within +-QWIDGETSIZE_MAX
// and a stored size within 0 to QWIDGETSIZE_MAX, so that no edge overflows; every description
// that fits a real screen keeps its stored values.
#pragma once

#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace wufu {

constexpr int widget_place(std::int32_t stored) {
  return std::clamp<std::int32_t>(stored, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

constexpr int widget_size(std::int32_t stored) {
  return std::clamp<std::int32_t>(stored, 0, QWIDGETSIZE_MAX);
}

}  // namespace wufu
