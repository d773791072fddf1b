#include "controls/label/label.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

#include <utility>

#include "controls/label/label_accessible.h"
#include "controls/label/label_font.h"
#include "format/font_description.h"
#include "format/gbk.h"
#include "pictures/window_picture_budget.h"
#include "platform/control_frame.h"
#include "platform/kept_image.h"
#include "platform/platform_values.h"

namespace wufu {

Label::Label(LabelProperties properties, const CreateContext& context)
    : ControlWidget(context),
      properties_(std::move(properties)),
      text_(from_gbk(label_text_bytes(properties_))) {
  // Every paint covers each pixel it repaints, so nothing is erased before it.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  setCursor(Qt::ArrowCursor);
  // A background picture decodes beside the user-interface thread from now on, against the
  // picture budget that the window's pictures share; a label without one starts nothing.
  if (!properties_.picture.empty()) {
    decode_.emplace(properties_.picture, *window_picture_budget(window_widget(context)));
  }
  // A face installed or removed while the program runs may change the substitute the font takes.
  connect(qApp, &QGuiApplication::fontDatabaseChanged, this, [this] {
    forget_layout(true);
    update();
  });
}

QRect Label::inner_area() const {
  return control_inner_area(rect(), properties_.border_style);
}

QRect Label::content_area() const {
  return label_content_area(properties_, inner_area());
}

std::int32_t Label::escapement() const {
  const auto logfont = parse_font_description(properties_.font);
  return logfont ? logfont->escapement : 0;
}

TurnedText Label::text_box() const {
  return turned_text(content_area().size(), escapement());
}

LabelPicture* Label::label_picture() const {
  if (!picture_ && decode_) {
    if (auto decoded = decode_->take()) picture_.emplace(std::move(*decoded));
    decode_.reset();
  }
  return picture_ ? &*picture_ : nullptr;
}

const pictures::DecodedPicture* Label::picture() const {
  const LabelPicture* p = label_picture();
  return p != nullptr ? &p->picture() : nullptr;
}

std::optional<QRect> Label::picture_rect() const {
  const LabelPicture* p = label_picture();
  if (p == nullptr) return std::nullopt;
  return p->placed(properties_.picture_mode, content_area());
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
  kept_.forget();
}

const QFont& Label::made_font() const {
  if (!font_) font_ = label_font(properties_.font);
  return *font_;
}

const LabelTextLayout& Label::laid_out_text() const {
  const QSize inner = content_area().size();
  const Qt::LayoutDirection direction = layoutDirection();
  // The size and direction are compared as well, whatever events came before.
  if (!layout_ || laid_out_in_ != inner || laid_out_direction_ != direction) {
    layout_ = lay_out_label_text(text_, made_font(), text_box().size, properties_, direction);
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
  // The layout's size and direction are compared at each paint, whatever events came before.
  if (laid_out_in_ != content_area().size() || laid_out_direction_ != layoutDirection()) {
    forget_layout(false);
  }
  // Every pixel of the label is its own painting, whatever lies beneath it, so an image of it
  // is what a paint paints.
  const QPixmap* kept = kept_.for_paint(kept_key(ratio), keeps_image(ratio, *this, size()), [&] {
    QPixmap image(size());
    QPainter on_image(&image);
    paint_label(on_image, rect(), QRegion(rect()));
    on_image.end();
    return image;
  });
  if (kept != nullptr) {
    draw_kept_image(painter, event->rect().topLeft(), *kept, event->rect());
  } else {
    paint_label(painter, event->rect(), event->region());
  }
  // Over the painting, kept or not: the focus comes and goes without changing it.
  draw_focus_frame(painter, *this);
}

Label::KeptLabel::Key Label::kept_key(qreal ratio) const {
  return {image_basis(*this, size(), ratio), {text_, properties_.font}};
}

bool Label::paints_kept_image(qreal ratio) const {
  return kept_.holds(kept_key(ratio));
}

void Label::paint_label(QPainter& painter, const QRect& area, const QRegion& region) {
  const QPalette palette = enabled_palette(this);
  draw_control_frame(painter, rect(), properties_.border_style, palette);

  const QRect inner = inner_area();
  const QRect painted = area & inner;
  if (painted.isEmpty()) return;
  painter.setClipRegion(region & inner);
  const QColor background = resolve_background_colour(properties_.background, palette);
  const QRect content = content_area();
  const int frame = gradient_frame_width(properties_, inner.size());
  const std::optional<QLinearGradient> gradient = background_gradient(properties_, content);
  const QBrush fill = gradient ? QBrush(*gradient) : QBrush(background);
  paint_in_bands(painter, painted, [&](const QRect& band) {
    paint_gradient_frame(painter, inner, frame, properties_, band);
    painter.fillRect(band & content, fill);
  });
  const QRect content_painted = painted & content;
  if (content_painted.isEmpty()) return;
  painter.setClipRegion(region & content);
  if (LabelPicture* picture = label_picture()) {
    picture->draw(painter, properties_.picture_mode, content, background, screen_depth(*this),
                  content_painted);
  }
  if (text_.isEmpty()) return;
  const TurnedText box = text_box();
  if (!box.turned) {
    draw_label_text(painter, content.topLeft(), properties_, laid_out_text());
    return;
  }
  painter.save();
  painter.translate(content.topLeft());
  painter.setTransform(box.to_area, true);
  draw_label_text(painter, QPoint(0, 0), properties_, laid_out_text());
  painter.restore();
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
