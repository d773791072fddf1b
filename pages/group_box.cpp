#include "pages/group_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include "pages/group_box_accessible.h"
#include "window/gbk.h"
#include "window/kept_image.h"
#include "window/platform_values.h"

namespace wufu {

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

QStyleOptionGroupBox GroupBox::style_option() const {
  QStyleOptionGroupBox option;
  option.initFrom(this);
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
  const QStyleOptionGroupBox option = style_option();
  return style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, this);
}

void GroupBox::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.setFont(font_);
  const QColor fill = background();
  const QStyleOptionGroupBox option = style_option();
  // The whole box, frame and caption area included, band by band (see paint_in_bands); then the
  // style's frame and caption over it once.
  paint_in_bands(painter, event->rect() & rect(),
                 [&](const QRect& band) { painter.fillRect(band, fill); });
  style()->drawComplexControl(QStyle::CC_GroupBox, &option, &painter, this);
}

Control* create_group_box(const GroupBoxProperties& properties, const CreateContext& context) {
  if (window_widget(context) == nullptr) return nullptr;
  offer_group_box_accessibility();
  return new GroupBox(properties, context);
}

}  // namespace wufu
