/*
 * Judges whether stored text colours read well on a palette's button face, and picks the window's
 * palette from that. luminance turns each sRGB channel into linear light and weights the three.
 * contrast_ratio compares two such luminances, and face_contrast keeps the worst of them over all
 * text colours. readable_palette uses that figure to keep the desktop's palette or offer the light
 * one. light_palette builds its grey palette from fixed colours and shares no state with the rest.
 */
#include "platform/readable_palette.h"

#include <algorithm>
#include <cmath>

namespace wufu {

namespace {

// The relative luminance of an sRGB colour.
double luminance(QColor colour) {
  // Small channel values scale linearly and larger ones follow the 2.4 power curve: 0 gives 0 and
  // 255 gives 1.
  auto linear = [](int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.red()) + 0.7152 * linear(colour.green()) +
         0.0722 * linear(colour.blue());
}

}  // namespace

QPalette light_palette() {
  // The light grey palette that Qt's Fusion style shows on a desktop without a theme.
  const QColor face(239, 239, 239);
  const QColor light = face.lighter(150);
  const QColor mid = face.darker(130);
  const QColor dark = face.darker(150);
  const QColor shadow = dark.darker(135);
  QPalette palette(Qt::black, face, light, dark, mid, Qt::black, Qt::white);
  palette.setBrush(QPalette::Midlight, mid.lighter(110));
  palette.setBrush(QPalette::Button, face);
  palette.setBrush(QPalette::ButtonText, Qt::black);
  palette.setBrush(QPalette::Shadow, shadow);
  palette.setBrush(QPalette::HighlightedText, Qt::white);
  palette.setBrush(QPalette::Highlight, QColor(48, 140, 198));
  palette.setBrush(QPalette::Link, QColor(0, 0, 255));
  palette.setBrush(QPalette::LinkVisited, QColor(255, 0, 255));
  palette.setBrush(QPalette::AlternateBase, QColor(247, 247, 247));
  palette.setBrush(QPalette::ToolTipBase, QColor(255, 255, 220));
  palette.setBrush(QPalette::ToolTipText, Qt::black);
  palette.setBrush(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
  const QColor disabled_text(190, 190, 190);
  palette.setBrush(QPalette::Disabled, QPalette::Text, disabled_text);
  palette.setBrush(QPalette::Disabled, QPalette::WindowText, disabled_text);
  palette.setBrush(QPalette::Disabled, QPalette::ButtonText, disabled_text);
  palette.setBrush(QPalette::Disabled, QPalette::Base, face);
  palette.setBrush(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
  palette.setBrush(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
  palette.setBrush(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
  return palette;
}

double contrast_ratio(QColor a, QColor b) {
  const double la = luminance(a);
  const double lb = luminance(b);
  // The 0.05 keeps the divisor above zero: white against black gives 1.05 / 0.05 = 21, and equal
  // colours give 1, whichever order the two arguments come in.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double face_contrast(const QPalette& palette, std::span<const QColor> text_colours) {
  const QColor face = palette.color(QPalette::Active, QPalette::Button);
  // Starting at the largest ratio means an empty list gives 21, which readable_palette always
  // treats as readable.
  double least = 21.0;
  for (const QColor& text : text_colours) least = std::min(least, contrast_ratio(face, text));
  return least;
}

std::optional<QPalette> readable_palette(const QPalette& desktop, const QPalette& light,
                                         std::span<const QColor> text_colours) {
  const double own = face_contrast(desktop, text_colours);
  if (own >= readable_contrast) return std::nullopt;
  // Only a strictly better light face is taken: with a desktop face at 3.0, a light face at 2.0 or
  // at 3.0 both leave the desktop's palette.
  if (face_contrast(light, text_colours) > own) return light;
  return std::nullopt;
}

}  // namespace wufu
