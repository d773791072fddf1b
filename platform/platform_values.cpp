#include "platform/platform_values.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPalette>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "format/font_description.h"
#include "format/gbk.h"
#include "platform/chinese_face.h"

namespace wufu {

QColor face_colour(const QWidget* widget) {
  const QPalette palette = widget != nullptr ? widget->palette() : QApplication::palette();
  return palette.color(QPalette::Button);
}

QPalette enabled_palette(const QWidget* widget) {
  QPalette palette = widget != nullptr ? widget->palette() : QApplication::palette();
  palette.setCurrentColorGroup(QPalette::Active);
  return palette;
}

QColor text_colour(ColourValue value) {
  const Rgb rgb = colour_rgb(value);
  return QColor(rgb.red, rgb.green, rgb.blue);
}

QColor resolve_background_colour(ColourValue value, const QWidget* widget) {
  if (value == unset_colour) return face_colour(widget);
  return text_colour(value);
}

QColor resolve_background_colour(ColourValue value, const QPalette& palette) {
  if (value == unset_colour) return palette.color(QPalette::Button);
  return text_colour(value);
}

int screen_depth(const QWidget& widget) {
  const QScreen* s = widget.screen();
  return s != nullptr ? std::max(s->depth(), 0) : 0;
}

QFont default_gui_font() {
  QFont font = QApplication::font();
  // The tab captions and the group box caption are Chinese: their characters come in Simplified
  // Chinese forms even where the desktop's font has none and the locale would pick another form.
  const QString chinese = simplified_chinese_face(font.family());
  QStringList families = font.families();
  if (families.isEmpty()) families.append(font.family());
  if (!chinese.isEmpty() && !families.contains(chinese)) {
    families.append(chinese);
    font.setFamilies(families);
  }
  return font;
}

QFont make_font(ByteSpan font_description) {
  const auto logfont = parse_font_description(font_description);
  if (!logfont) return default_gui_font();

  const QString face = from_gbk(logfont->face());
  QFont font(face);
  // The face is matched by name whatever the stored character set. A face that is not installed
  // is replaced, for the whole text, by the face that Simplified Chinese text gets under its name,
  // so that Latin and Chinese come from one face and every line has that face's height; text
  // that face lacks glyphs for falls back per script.
  if (!QFontDatabase::hasFamily(face)) {
    const QString chinese = simplified_chinese_face(face);
    if (!chinese.isEmpty()) font.setFamilies({face, chinese});
  }
  font.setStyleHint(QFont::AnyStyle, QFont::PreferQuality);
  if (logfont->height < 0) {
    // The most negative height has no positive counterpart in int: it asks for the largest size.
    font.setPixelSize(logfont->height == std::numeric_limits<std::int32_t>::min()
                          ? std::numeric_limits<int>::max()
                          : -logfont->height);
  } else if (logfont->height > 0) {
    // A positive height is the cell height, internal leading included. Its square is formed in
    // floating point, where any stored height fits.
    font.setPixelSize(logfont->height);
    const qreal cell = QFontMetricsF(font).height();
    if (cell > 0) {
      const double size = std::round(double(logfont->height) * logfont->height / cell);
      font.setPixelSize(static_cast<int>(
          std::clamp(size, 1.0, static_cast<double>(std::numeric_limits<int>::max()))));
    }
  } else {
    const QFontInfo base(default_gui_font());
    font.setPixelSize(base.pixelSize());
  }
  if (logfont->weight > 0) {
    font.setWeight(static_cast<QFont::Weight>(std::clamp(logfont->weight, 1, 1000)));
  }
  font.setItalic(logfont->italic != 0);
  font.setUnderline(logfont->underline != 0);
  font.setStrikeOut(logfont->strike_out != 0);
  if (logfont->width > 0) {
    const qreal natural = QFontMetricsF(font).averageCharWidth();
    if (natural > 0) {
      font.setStretch(
          std::clamp(static_cast<int>(std::lround(100.0 * logfont->width / natural)), 1, 4000));
    }
  }
  return font;
}

}  // namespace wufu
