#include "texts/label.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <utility>

#include "texts/label_accessible.h"
#include "texts/label_font.h"
#include "window/control_frame.h"
#include "window/gbk.h"
#include "window/kept_image.h"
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
  // A face installed or removed while the program runs may change the substitute the font takes.
  connect(qApp, &QGuiApplication::fontDatabaseChanged, this, [this] {
    forget_layout(true);
    update();
  });
}

QRect Label::inner_area() const {
  return control_inner_area(rect(), properties_.border_style);
}

void Label::set_text(const QString& text) {
  if (text == text_) return;
  text_ = text;
  forget_layout(false);
  update();
}

void Label::set_font_description(Bytes font_description) {
  properties_.font = std::move(font_description);
  forget_layout(true);
  update();
}

void Label::forget_layout(bool font) {
  layout_.reset();
  if (font) font_.reset();
  kept_ = QPixmap();
  paints_since_change_ = 0;
}

const QFont& Label::made_font() const {
  if (!font_) font_ = label_font(properties_.font);
  return *font_;
}

const LabelTextLayout& Label::laid_out_text() const {
  const QSize inner = inner_area().size();
  const Qt::LayoutDirection direction = layoutDirection();
  // The size and direction are compared as well, whatever events came before.
  if (!layout_ || laid_out_in_ != inner || laid_out_direction_ != direction) {
    layout_ = lay_out_label_text(text_, made_font(), inner, properties_, direction);
    laid_out_in_ = inner;
    laid_out_direction_ = direction;
  }
  return *layout_;
}

bool Label::event(QEvent* event) {
  switch (event->type()) {
    // What the font is made from: its description resolved against the application's font,
    // the installed faces and the screen's resolution.
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::ScreenChangeInternal:
    case QEvent::StyleChange:
      forget_layout(true);
      break;
    // What the layout is made for.
    case QEvent::Resize:
    case QEvent::LayoutDirectionChange:
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::LocaleChange:
      forget_layout(false);
      break;
    default:
      break;
  }
  return ControlWidget::event(event);
}

void Label::paintEvent(QPaintEvent* event) {
  if (event->region().isEmpty()) return;
  QPainter painter(this);
  const qreal ratio = painted_device_ratio(painter, *this);
  // Every pixel of the label is its own painting, whatever lies beneath it, so an image of it
  // is what a paint paints. The image goes with the layout, whose size and direction are compared
  // at each paint as well, whatever events came before.
  if (laid_out_in_ != inner_area().size() || laid_out_direction_ != layoutDirection()) {
    forget_layout(false);
  }
  if (!paints_kept_image(ratio) && paints_since_change_ > 0 && keeps_image(ratio, *this, size())) {
    QPixmap image(size());
    QPainter on_image(&image);
    paint_label(on_image, rect(), QRegion(rect()));
    on_image.end();
    kept_ = std::move(image);
  }
  if (paints_kept_image(ratio)) {
    draw_kept_image(painter, event->rect().topLeft(), kept_, event->rect());
  } else {
    ++paints_since_change_;
    paint_label(painter, event->rect(), event->region());
  }
  // Over the painting, kept or not: the focus comes and goes without changing it.
  draw_focus_frame(painter, *this);
}

bool Label::paints_kept_image(qreal ratio) const {
  return !kept_.isNull() && ratio == 1 && devicePixelRatio() == 1 && kept_.size() == size();
}

void Label::paint_label(QPainter& painter, const QRect& area, const QRegion& region) {
  const QPalette palette = enabled_palette(this);
  draw_control_frame(painter, rect(), properties_.border_style, palette);

  const QRect inner = inner_area();
  const QRect text_area = area & inner;
  if (text_area.isEmpty()) return;
  painter.setClipRegion(region & inner);
  const QColor background = resolve_background_colour(properties_.background, palette);
  paint_in_bands(painter, text_area,
                 [&](const QRect& band) { painter.fillRect(band, background); });
  if (text_.isEmpty()) return;
  draw_label_text(painter, inner.topLeft(), properties_, laid_out_text());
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
