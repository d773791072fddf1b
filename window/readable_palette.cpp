/*
 * Decides whether the desktop palette leaves the given text colours readable on button faces and,
 * where it does not, whether the standard palette does better. Contrast is the ratio of the two
 * relative sRGB luminances, each raised by 0.05, from 1 for equal colours to 21 for black against
 * white.
 */
#include "window/readable_palette.h"

#include <algorithm>
#include <cmath>

namespace wufu {

namespace {

// The relative luminance of an sRGB colour.
double luminance(QColor colour) {
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
         0.0722 * linear(colour.blue());
}

}  // namespace

double contrast_ratio(QColor a, QColor b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double face_contrast(const QPalette& palette, std::span<const QColor> text_colours) {
  const QColor face = palette.color(QPalette::Active, QPalette::Button);
  // 21 is the highest ratio possible, so with no text colours the face counts as fully readable,
  // and otherwise the worst colour decides.
  double least = 21.0;
  for (const QColor& text : text_colours) least = std::min(least, contrast_ratio(face, text));
  return least;
}

std::optional<QPalette> readable_palette(const QPalette& desktop, const QPalette& standard,
                                         std::span<const QColor> text_colours) {
  const double own = face_contrast(desktop, text_colours);
  if (own >= readable_contrast) return std::nullopt;
  // The standard palette is chosen only when it is strictly better; otherwise the desktop's stays,
  // even when both fall short.
  if (face_contrast(standard, text_colours) > own) return standard;
  return std::nullopt;
}

}  // namespace wufu
