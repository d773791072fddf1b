#include "controls/group_box/group_box.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "controls/group_box/group_box_accessible.h"
#include "format/gbk.h"
#include "platform/kept_image.h"
#include "platform/platform_values.h"

namespace wufu {

namespace {

// The size at most of the frame drawn alone to learn the style's panel.
constexpr int panel_probe_limit = 512;

QRect device_rect(const QRect& rect, qreal ratio) {
  return QRect(
      QPoint(int(std::lround(rect.left() * ratio)), int(std::lround(rect.top() * ratio))),
      QSize(int(std::lround(rect.width() * ratio)), int(std::lround(rect.height() * ratio))));
}

}  // namespace

Qt::Alignment caption_alignment(std::uint32_t stored) {
  switch (stored) {
    case 0:
      return Qt::AlignLeft;
    case 1:
      return Qt::AlignHCenter;
    default:
      return Qt::AlignRight;
  }
}

GroupBox::GroupBox(GroupBoxProperties properties, const CreateContext& context)
    : ControlWidget(context),
      properties_(std::move(properties)),
      caption_(from_gbk(properties_.caption)),
      font_(make_font(properties_.font)) {
  // Every paint covers each pixel of the box, so nothing beneath it is painted first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QColor GroupBox::background() const {
  return resolve_background_colour(properties_.background, this);
}

QStyleOptionGroupBox GroupBox::style_option(const QRect& rect) const {
  QStyleOptionGroupBox option;
  option.initFrom(this);
  option.rect = rect;
  option.fontMetrics = QFontMetrics(font_);
  option.text = caption_;
  option.lineWidth = 1;
  option.midLineWidth = 0;
  option.textAlignment = caption_alignment(properties_.caption_alignment);
  option.subControls = QStyle::SC_GroupBoxFrame;
  if (!caption_.isEmpty()) option.subControls |= QStyle::SC_GroupBoxLabel;
  // Styles take the caption's colour from either of these; a disabled box keeps the style's
  // disabled text colour.
  const QColor text = text_colour(properties_.text_colour);
  option.textColor =
      isEnabled() ? text : option.palette.color(QPalette::Disabled, QPalette::WindowText);
  option.palette.setColor(QPalette::Active, QPalette::WindowText, text);
  option.palette.setColor(QPalette::Inactive, QPalette::WindowText, text);
  return option;
}

QRect GroupBox::caption_rect() const {
  if (caption_.isEmpty()) return {};
  const QStyleOptionGroupBox option = style_option(rect());
  return style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
}

GroupBox::StylePanel GroupBox::learn_style_panel(qreal ratio) const {
  StylePanel panel;
  panel.ratio = ratio;
  const QRect probe(0, 0, std::min(width(), panel_probe_limit),
                    std::min(height(), panel_probe_limit));
  if (probe.isEmpty()) return panel;
  QStyleOptionGroupBox option = style_option(probe);
  option.subControls &= ~QStyle::SC_GroupBoxLabel;
  const QRect frame =
      style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
  QImage image(device_rect(probe, ratio).size(), QImage::Format_ARGB32_Premultiplied);
  if (image.isNull()) return panel;
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    QPainter painter(&image);
    painter.setFont(font_);
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
  }
  const QRect inside = device_rect(frame, ratio) & image.rect();
  if (inside.isEmpty()) return panel;
  const QPoint middle = inside.center();
  const QRgb colour = image.pixel(middle);
  if (qAlpha(colour) == 0) return panel;
  auto same = [&](int x, int y) { return image.pixel(x, y) == colour; };
  int left = middle.x(), right = middle.x(), top = middle.y(), bottom = middle.y();
  while (left > inside.left() && same(left - 1, middle.y())) --left;
  while (right < inside.right() && same(right + 1, middle.y())) ++right;
  while (top > inside.top() && same(middle.x(), top - 1)) --top;
  while (bottom < inside.bottom() && same(middle.x(), bottom + 1)) ++bottom;
  panel.colour = colour;
  panel.insets = QMargins(left - inside.left(), top - inside.top(), inside.right() - right,
                          inside.bottom() - bottom);
  return panel;
}

QImage GroupBox::frame_layer(const QRect& area, qreal ratio, const StylePanel& panel) const {
  QImage layer(device_rect(QRect(QPoint(), area.size()), ratio).size(),
               QImage::Format_ARGB32_Premultiplied);
  if (layer.isNull()) return layer;
  layer.setDevicePixelRatio(ratio);
  layer.fill(Qt::transparent);
  QStyleOptionGroupBox option = style_option(rect());
  // The caption's text stays in the option, so that the style leaves its gap in the frame; it is
  // drawn straight onto the fill afterwards.
  option.subControls &= ~QStyle::SC_GroupBoxLabel;
  {
    QPainter painter(&layer);
    painter.setFont(font_);
    painter.translate(-area.topLeft());
    style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
  }
  if (qAlpha(panel.colour) == 0) return layer;
  // The panel's pixels, wherever they lie between the frame's edges, are taken out: the fill
  // beneath shows there as stored.
  const QRect frame =
      style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, this);
  const QRect inside = device_rect(frame, ratio)
                           .marginsRemoved(panel.insets)
                           .translated(-device_rect(area, ratio).topLeft()) &
                       layer.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(layer.scanLine(y));
    for (int x = inside.left(); x <= inside.right(); ++x) {
      if (row[x] == panel.colour) row[x] = 0;
    }
  }
  return layer;
}

void GroupBox::forget_frame() {
  frame_.forget();
  panel_ = StylePanel();
}

bool GroupBox::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
    case QEvent::ApplicationPaletteChange:
    case QEvent::FontChange:
    case QEvent::ApplicationFontChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::ScreenChangeInternal:
      forget_frame();
      break;
    default:
      break;
  }
  return ControlWidget::event(event);
}

void GroupBox::paintEvent(QPaintEvent* event) {
  const QRect area = event->rect() & rect();
  if (area.isEmpty()) return;
  QPainter painter(this);
  painter.setFont(font_);
  const qreal ratio = painted_device_ratio(painter, *this);
  const QColor fill = background();
  if (panel_.ratio != ratio) {
    frame_.forget();
    panel_ = learn_style_panel(ratio);
  }
  const bool whole_layer = worth_keeping(device_rect(rect(), ratio).size());
  const auto make_layer = [&] { return frame_layer(rect(), ratio, panel_); };
  const QImage* layer =
      frame_.for_paint({image_basis(*this, size(), ratio), {}}, whole_layer, make_layer);
  // The first paint of a look draws from a layer of its own.
  QImage this_paint;
  if (layer == nullptr && whole_layer) {
    this_paint = make_layer();
    layer = &this_paint;
  }
  // The whole box, frame and caption area included, then the style's frame line over it, band by
  // band (see paint_in_bands): the style's own panel inside the frame is not laid over the fill,
  // so the box is its colour to the pixel. The caption goes over both at once.
  paint_in_bands(painter, area, [&](const QRect& band) {
    painter.fillRect(band, fill);
    if (layer != nullptr && !layer->isNull()) {
      painter.drawImage(QRectF(band), *layer, QRectF(device_rect(band, ratio)));
      return;
    }
    // A box too large to keep its frame: the frame of this band alone, where that is small
    // enough to make, else the style's painting as it comes (a box far larger than any screen).
    const QImage layer = worth_keeping(device_rect(band, ratio).size())
                             ? frame_layer(band, ratio, panel_)
                             : QImage();
    if (!layer.isNull()) {
      painter.drawImage(band.topLeft(), layer);
    } else {
      QStyleOptionGroupBox option = style_option(rect());
      option.subControls &= ~QStyle::SC_GroupBoxLabel;
      style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
    }
  });
  if (caption_.isEmpty()) return;
  QStyleOptionGroupBox option = style_option(rect());
  option.subControls = QStyle::SC_GroupBoxLabel;
  style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}

Control* create_group_box(const GroupBoxProperties& properties, const CreateContext& context) {
  if (window_widget(context) == nullptr) return nullptr;
  offer_group_box_accessibility();
  return new GroupBox(properties, context);
}

}  // namespace wufu
