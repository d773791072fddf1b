#include "texts/label.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include "texts/label_accessible.h"
#include "texts/label_font.h"
#include "texts/label_text.h"
#include "window/control_frame.h"
#include "window/gbk.h"
#include "window/platform_values.h"

namespace wufu {

Label::Label(LabelProperties properties, const CreateContext& context)
    : ControlWidget(context),
      properties_(std::move(properties)),
      text_(from_gbk(label_text_bytes(properties_))) {
  // Every paint covers each pixel it repaints, so nothing is erased before it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  setCursor(Qt::ArrowCursor);
}

QRect Label::inner_area() const {
  return control_inner_area(rect(), properties_.border_style);
}

void Label::paintEvent(QPaintEvent* event) {
  if (event->region().isEmpty()) return;
  const QPalette palette = enabled_palette(this);
  QPainter painter(this);
  draw_control_frame(painter, rect(), properties_.border_style, palette);

  const QRect inner = inner_area();
  const QRect area = event->rect() & inner;
  if (area.isEmpty()) return;
  painter.setClipRegion(event->region() & inner);
  painter.fillRect(area, resolve_background_colour(properties_.background, palette));
  if (text_.isEmpty()) return;

  // Made at every paint and released when it ends; nothing is cached between paints.
  const QFont font = label_font(properties_.font);
  const LabelTextLayout laid_out =
      lay_out_label_text(text_, font, inner.size(), properties_, layoutDirection());
  draw_label_text(painter, inner.topLeft(), properties_, laid_out);
}

std::vector<QColor> Label::text_colours_on_face() const {
  if (properties_.background != unset_colour) return {};
  return {text_colour(properties_.text_colour)};
}

Control* create_label(const LabelProperties& properties, const CreateContext& context) {
  if (context.window == nullptr) return nullptr;
  offer_label_accessibility();
  return new Label(properties, context);
}

}  // namespace wufu
