// How large an image the tab control and its strip keep between paints.
#pragma once

#include <QSize>

namespace wufu {

// A kept image saves a repaint its drawing; it is made only where it is small enough to be worth
// holding: at most 4 Mi pixels (16 MiB), well above a full-screen panel of any desktop. A larger
// control, which a description may ask for, is drawn afresh at each paint, which touches only
// the pixels being painted.
inline constexpr qint64 kept_image_pixel_limit = qint64(1) << 22;

inline bool worth_keeping(QSize pixels) {
  return !pixels.isEmpty() && qint64(pixels.width()) * pixels.height() <= kept_image_pixel_limit;
}

}  // namespace wufu
