// The outlines a window's shape field cuts its window to.
#pragma once

#include <QRegion>
#include <QSize>

namespace wufu {

// The ellipse that fills a rectangle of `size` at the origin: every pixel whose centre lies in
// it, one rectangle for each run of rows with the same span. A rectangle taller than
// `ellipse_rows` rows, taller than any display, is traced in that many bands of equal rows,
// each as wide as the narrowest of its rows, so the outline costs the same at any size the
// toolkit takes. (The toolkit's own elliptic region costs time with the width as well, seconds
// for a window half a million pixels wide, and comes out empty for very tall ones.)
QRegion ellipse_region(QSize size);
inline constexpr int ellipse_rows = 32768;

}  // namespace wufu
