// What the controls that keep an image of their painting between paints share: how large an
// image is worth keeping, and the pixel ratio of what a paint paints on.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <algorithm>

namespace wufu {

// A kept image saves a repaint its drawing; it is made only where it is small enough to be worth
// holding: at most 4 Mi pixels (16 MiB), well above a full-screen panel of any desktop. A larger
// control, which a description may ask for, is drawn afresh at each paint, which touches only
// the pixels being painted.
inline constexpr qint64 kept_image_pixel_limit = qint64(1) << 22;

inline bool worth_keeping(QSize pixels) {
  return !pixels.isEmpty() && qint64(pixels.width()) * pixels.height() <= kept_image_pixel_limit;
}

// Whether `widget` may keep an image of `size` of its painting for paints on a device of `ratio`:
// only at a ratio of 1, the device's and the widget's own (at other ratios styles place their
// lines by where they are drawn, so that an image drawn at its own origin would differ from a
// paint in place), and only where the image is worth keeping.
inline bool keeps_image(qreal ratio, const QWidget& widget, QSize size) {
  return ratio == 1 && widget.devicePixelRatio() == 1 && worth_keeping(size);
}

// How many rows one fill or copy covers at most. Qt's raster engine hands a fill or copy of more
// than about a hundred spans (rows, times the rectangles of the clip in each) to its global
// thread pool and waits for the pool; where waking another processor costs more than the copy,
// that is most of a repaint (on the 2-processor build machine a whole-window repaint took
// 0.45 ms so and 0.10 ms in bands). A band of 16 rows stays on the calling thread.
inline constexpr int band_rows = 16;
// Beyond this many bands an area is painted in one call: a control far taller than any screen,
// which a description may ask for, would otherwise be painted thousands of times over.
inline constexpr int most_bands = 256;

// Calls `paint` once for each band of `band_rows` rows of `area` (the part of the control being
// painted), with the painter clipped to the band: what it paints comes out as one call over the
// whole area paints it, pixel for pixel.
template <class Paint>
void paint_in_bands(QPainter& painter, const QRect& area, const Paint& paint) {
  if (area.isEmpty()) return;
  if (area.height() > band_rows * most_bands) {
    paint(area);
    return;
  }
  for (int y = area.top(); y <= area.bottom(); y += band_rows) {
    const QRect band(area.left(), y, area.width(), std::min(band_rows, area.bottom() + 1 - y));
    painter.save();
    painter.setClipRect(band, Qt::IntersectClip);
    paint(band);
    painter.restore();
  }
}

// Copies `source` of a kept image (at a device pixel ratio of 1) to `at`, band by band.
inline void draw_kept_image(QPainter& painter, QPoint at, const QPixmap& image, QRect source) {
  source &= image.rect();
  const QPoint to_source = source.topLeft() - at;
  paint_in_bands(painter, QRect(at, source.size()), [&](const QRect& band) {
    painter.drawPixmap(band.topLeft(), image, band.translated(to_source));
  });
}

// The device pixel ratio of what a painter paints on: its paint engine's device, which is not
// the widget where a widget's painting is rendered into an image.
inline qreal painted_device_ratio(const QPainter& painter, const QWidget& widget) {
  const QPaintDevice* device =
      painter.paintEngine() != nullptr ? painter.paintEngine()->paintDevice() : nullptr;
  return device != nullptr ? device->devicePixelRatio() : widget.devicePixelRatio();
}

}  // namespace wufu
