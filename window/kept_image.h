// What the controls that keep an image of their painting between paints share: how large an
// image is worth keeping, and the pixel ratio of what a paint paints on.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QSize>
#include <QWidget>

namespace wufu {

// A kept image saves a repaint its drawing; it is made only where it is small enough to be worth
// holding: at most 4 Mi pixels (16 MiB), well above a full-screen panel of any desktop. A larger
// control, which a description may ask for, is drawn afresh at each paint, which touches only
// the pixels being painted.
inline constexpr qint64 kept_image_pixel_limit = qint64(1) << 22;

inline bool worth_keeping(QSize pixels) {
  return !pixels.isEmpty() && qint64(pixels.width()) * pixels.height() <= kept_image_pixel_limit;
}

// The device pixel ratio of what a painter paints on: its paint engine's device, which is not
// the widget where a widget's painting is rendered into an image.
inline qreal painted_device_ratio(const QPainter& painter, const QWidget& widget) {
  const QPaintDevice* device =
      painter.paintEngine() != nullptr ? painter.paintEngine()->paintDevice() : nullptr;
  return device != nullptr ? device->devicePixelRatio() : widget.devicePixelRatio();
}

}  // namespace wufu
