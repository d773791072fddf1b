// Keeping the stored text colours readable on the face colour of any desktop palette.
#pragma once

#include <QColor>
#include <QPalette>

#include <optional>
#include <span>
#include <vector>

namespace wufu {

// A control that draws stored text colours straight over the face colour (a label whose
// background is the unset colour). The window asks its controls for these colours to choose its
// palette.
class DrawsOnFaceColour {
 public:
  virtual ~DrawsOnFaceColour() = default;
  virtual std::vector<QColor> text_colours_on_face() const = 0;
};

// The contrast ratio of two colours as WCAG 2 defines it, from 1 to 21.
double contrast_ratio(QColor a, QColor b);

// The least contrast a text needs against its background: WCAG's level AA for normal text.
inline constexpr double readable_contrast = 4.5;

// The lowest contrast between the palette's face colour and any of the text colours; 21 when
// there are none.
double face_contrast(const QPalette& palette, std::span<const QColor> text_colours);

// The standard light palette: the light grey one of the Fusion style on a desktop without a
// theme (a style's own standard palette follows the desktop's dark theme, so it cannot serve).
QPalette light_palette();

// The palette the window takes: the desktop's own where its face colour gives every text colour a
// readable contrast, else the light palette, as a whole, so that the tab panel, the labels and
// the group box stay one coherent page. When neither reads, whichever reads better. Nothing (the
// desktop's palette, nothing set) means: follow the desktop.
std::optional<QPalette> readable_palette(const QPalette& desktop, const QPalette& light,
                                         std::span<const QColor> text_colours);

}  // namespace wufu
