#include "controls/label/label_text.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/platform_values.h"

namespace wufu {

namespace {

constexpr int multi_line = 1;
// The tallest line that the layout's own platform gave its substitute faces: 21 pixels at 16.
constexpr double tallest_line_per_em = 21.0 / 16.0;

enum class Horizontal { left, centre, right };
enum class Vertical { top, centre, bottom };

Horizontal horizontal_alignment(int alignment) {
  switch (alignment) {
    case 1:
      return Horizontal::centre;
    case 2:
      return Horizontal::right;
    default:
      return Horizontal::left;
  }
}

Vertical vertical_alignment(int alignment) {
  switch (alignment) {
    case 1:
      return Vertical::centre;
    case 2:
      return Vertical::bottom;
    default:
      return Vertical::top;
  }
}

// The text as the layout takes it: CR shows as a space, LF ends a line (or shows as a space on a
// single line), a tab shows as a space; mnemonic ampersands are taken out and the characters
// they mark are underlined.
struct PreparedText {
  QString text;
  QList<QTextLayout::FormatRange> underlines;
};

PreparedText prepare(const QString& text, bool single_line) {
  PreparedText out;
  out.text.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    QChar c = text[i];
    if (c == u'&') {
      if (++i == text.size()) break;  // a lone ampersand at the end shows nothing
      c = text[i];
      if (c != u'&') {
        QTextLayout::FormatRange range;
        range.start = static_cast<int>(out.text.size());
        range.length = 1;
        range.format.setFontUnderline(true);
        out.underlines.append(range);
      }
    }
    if (c == u'\r' || c == u'\t' || (single_line && c == u'\n')) {
      c = u' ';
    } else if (c == u'\n') {
      c = QChar::LineSeparator;
    }
    out.text.append(c);
  }
  return out;
}

double em_height(const QFont& font) {
  if (font.pixelSize() > 0) return font.pixelSize();
  return QFontInfo(font).pixelSize();
}

}  // namespace

int label_line_pitch(const QFont& font) {
  const QFontMetricsF metrics(font);
  // Whole pixels, kept within an int whatever height a damaged font description asks for.
  auto pixels = [](double value) {
    return static_cast<int>(std::clamp(std::ceil(value), 1.0, double(1 << 24)));
  };
  const int natural = pixels(metrics.height() + metrics.leading());
  const double tallest = std::round(em_height(font) * tallest_line_per_em);
  return tallest >= 1 ? std::min(natural, pixels(tallest)) : natural;
}

LabelTextLayout lay_out_label_text(const QString& text, const QFont& font, QSize inner,
                                   const LabelProperties& p, Qt::LayoutDirection direction) {
  LabelTextLayout out;
  if (text.isEmpty()) return out;
  const bool single_line = p.word_wrap != multi_line;
  PreparedText prepared = prepare(text, single_line);

  auto layout = std::make_shared<QTextLayout>(prepared.text, font);
  QTextOption option;
  option.setWrapMode(single_line ? QTextOption::NoWrap : QTextOption::WordWrap);
  // Lines are placed here, one by one; the layout itself aligns nothing.
  option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
  option.setTextDirection(direction);
  layout->setTextOption(option);
  layout->setFormats(prepared.underlines);
  // Keeps the shaped glyphs after the layout, so that drawing does not shape the text again.
  layout->setCacheEnabled(true);

  // A line's glyphs keep the face's own proportion of ascent to descent within the pitch.
  const QFontMetricsF metrics(font);
  const int pitch = label_line_pitch(font);
  const double face_height = metrics.ascent() + metrics.descent();
  const double baseline = face_height > 0
                              ? std::min(metrics.ascent(), pitch * metrics.ascent() / face_height)
                              : metrics.ascent();
  const double line_width = single_line ? double(0x01000000) : std::max(0, inner.width());

  layout->beginLayout();
  int count = 0;
  for (;;) {
    QTextLine line = layout->createLine();
    if (!line.isValid()) break;
    line.setLineWidth(line_width);
    ++count;
    // Lines wholly below the inner area are never seen; stop making them.
    if (!single_line && double(count) * pitch >= inner.height()) {
      out.whole_text = line.textStart() + line.textLength() >= prepared.text.size();
      break;
    }
  }
  layout->endLayout();

  double top = 0;
  if (single_line) {
    switch (vertical_alignment(p.vertical_alignment)) {
      case Vertical::top:
        break;
      case Vertical::centre:
        top = (inner.height() - pitch) / 2.0;
        break;
      case Vertical::bottom:
        top = inner.height() - pitch;
        break;
    }
  }

  const Horizontal horizontal = horizontal_alignment(p.horizontal_alignment);
  double left_most = inner.width();
  double right_most = 0;
  for (int i = 0; i < layout->lineCount(); ++i) {
    QTextLine line = layout->lineAt(i);
    const double advance = line.horizontalAdvance();
    double x = 0;
    if (horizontal == Horizontal::centre) x = (inner.width() - advance) / 2;
    if (horizontal == Horizontal::right) x = inner.width() - advance;
    const double line_baseline = std::round(top + double(i) * pitch + baseline);
    line.setPosition(QPointF(x, line_baseline - line.ascent()));
    left_most = std::min(left_most, x);
    right_most = std::max(right_most, x + line.naturalTextWidth());
  }

  out.line_pitch = pitch;
  out.line_count = layout->lineCount();
  out.line_boxes = QRectF(QPointF(std::min(left_most, right_most), top),
                          QPointF(right_most, top + double(out.line_count) * pitch));
  out.layout = std::move(layout);
  return out;
}

TurnedText turned_text(QSize area, std::int32_t escapement) {
  TurnedText out;
  const int tenths = ((escapement % 3600) + 3600) % 3600;
  if (tenths == 0) {
    out.size = area;
    return out;
  }
  out.turned = true;
  const double w = std::max(0, area.width());
  const double h = std::max(0, area.height());
  const double degrees = tenths / 10.0;
  // The quarters exactly, whatever the sine and cosine of their angles come out as.
  double c = std::abs(std::cos(degrees * std::numbers::pi / 180));
  double s = std::abs(std::sin(degrees * std::numbers::pi / 180));
  if (tenths % 900 == 0) {
    c = (tenths / 900) % 2 == 0 ? 1 : 0;
    s = 1 - c;
  }
  double along = 0, across = 0;  // the box's length along its lines and across them
  if (w > 0 && h > 0) {
    // The box's proportion: the area's where the lines run nearer its width, else the turned
    // area's. Turned, a box of length a and breadth b spans a c + b s by a s + b c.
    const double k = c >= s ? w / h : h / w;
    across = std::min(w / (k * c + s), h / (k * s + c));
    along = k * across;
  }
  // Whole pixels, within the area once turned.
  out.size = QSize(static_cast<int>(std::floor(along + 1e-9)),
                   static_cast<int>(std::floor(across + 1e-9)));
  out.to_area.translate(w / 2, h / 2);
  out.to_area.rotate(-degrees);
  out.to_area.translate(-out.size.width() / 2.0, -out.size.height() / 2.0);
  return out;
}

void draw_label_text(QPainter& painter, QPoint origin, const LabelProperties& p,
                     const LabelTextLayout& laid_out) {
  if (!laid_out.layout) return;
  const QColor white(255, 255, 255);
  const QColor black(0, 0, 0);
  const QColor colour = text_colour(p.text_colour);

  // One drawing of the text: its colour and how far it lies right of and below the inner area.
  struct TextPass {
    QColor colour;
    QPoint offset;
  };
  TextPass passes[2];
  int count = 0;
  switch (p.effect) {
    case 1:  // engraved: a white copy one pixel right and down behind the text
      passes[count++] = {white, {1, 1}};
      passes[count++] = {colour, {0, 0}};
      break;
    case 2:  // embossed: the text one pixel right and down over a white copy
      passes[count++] = {white, {0, 0}};
      passes[count++] = {colour, {1, 1}};
      break;
    case 3:  // shadow: a black copy two pixels right and down behind the text
      passes[count++] = {black, {2, 2}};
      passes[count++] = {colour, {0, 0}};
      break;
    default:
      passes[count++] = {colour, {0, 0}};
      break;
  }

  painter.setBackgroundMode(Qt::TransparentMode);
  for (int i = 0; i < count; ++i) {
    painter.setPen(passes[i].colour);
    laid_out.layout->draw(&painter, QPointF(origin + passes[i].offset));
  }
}

}  // namespace wufu
