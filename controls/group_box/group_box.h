// The group box (分组框) kind's live control: the style's group-box frame with its caption at the
// stored end of the top edge, on a background that fills the whole box. It is the container of
// the controls its record lists, which are placed from its own top-left corner and are seen
// exactly when the box is.
#pragma once

#include <QFont>
#include <QImage>
#include <QMargins>
#include <QRect>
#include <QRgb>
#include <QStyleOptionGroupBox>

#include "format/group_box_properties.h"
#include "loading/kind.h"
#include "platform/control_widget.h"
#include "platform/kept_image.h"

namespace wufu {

class GroupBox : public ControlWidget {
 public:
  GroupBox(GroupBoxProperties properties, const CreateContext& context);

  const GroupBoxProperties& properties() const { return properties_; }
  QString caption() const { return caption_; }
  const QFont& caption_font() const { return font_; }
  // The brush colour: the stored background colour, or the face colour now for the unset one.
  QColor background() const;
  // Where the style draws the caption, in the box's own pixels; empty without a caption.
  QRect caption_rect() const;

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // What the style paints inside its frame line (a panel of its own, which some styles lay over
  // the box): the part of the box it covers and the one colour it paints there.
  struct StylePanel {
    // From the edges of the style's frame rectangle to the panel, in device pixels at `ratio`;
    // nothing to take out when the panel is transparent.
    QMargins insets;
    QRgb colour = 0;  // premultiplied, as the style paints it over nothing
    qreal ratio = 0;  // 0: not learned yet
  };

  QStyleOptionGroupBox style_option(const QRect& rect) const;
  // Learns the style's panel from the frame drawn alone over nothing, at most 512 pixels each way:
  // its colour is the one at the middle of the frame, and it reaches out from there, along the
  // middle row and column, as far as the pixels keep that colour. The frame's edges keep their
  // width whatever the box's size.
  StylePanel learn_style_panel(qreal ratio) const;
  // The style's frame (without the caption) of the whole box, as it paints over nothing, for the
  // part `area` of the box at `ratio` device pixels per pixel, with its panel taken out: only the
  // frame line is left to lay over the fill.
  QImage frame_layer(const QRect& area, qreal ratio, const StylePanel& panel) const;
  // Drops what is kept of the frame, so that the next paint draws it again.
  void forget_frame();

  GroupBoxProperties properties_;
  QString caption_;
  // Kept for the box alone, so that its children do not inherit it.
  QFont font_;
  // The frame layer of the whole box, kept for repaints where it is worth keeping.
  KeptImage<BasisOnly, QImage> frame_;
  StylePanel panel_;
};

// Where a stored caption alignment puts the caption: 0 left, 1 centre, any other value right.
Qt::Alignment caption_alignment(std::uint32_t stored);

// The kind's create operation: the control, created hidden, or nullptr.
Control* create_group_box(const GroupBoxProperties& properties, const CreateContext& context);

}  // namespace wufu
