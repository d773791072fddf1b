// The label (标签) kind's live control: a passive rectangle that paints its background and one
// text in its stored font, colour and alignment.
#pragma once

#include <QFont>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

#include "controls/label/label_background.h"
#include "controls/label/label_text.h"
#include "format/label_properties.h"
#include "loading/kind.h"
#include "pictures/background_decode.h"
#include "platform/control_widget.h"
#include "platform/kept_image.h"
#include "platform/readable_palette.h"

namespace wufu {

class Label : public ControlWidget, public DrawsOnFaceColour {
 public:
  Label(LabelProperties properties, const CreateContext& context);

  const LabelProperties& properties() const { return properties_; }
  // The current text, which every paint draws; set from the stored text at creation.
  const QString& text() const { return text_; }
  // Shows another text from the next paint on.
  void set_text(const QString& text);
  // Takes another font description (in the stored form) from the next paint on.
  void set_font_description(Bytes font_description);
  // The label's size less the frame of its border style.
  QRect inner_area() const;
  // The inner area less the gradient frame of border style 6: where the background, the
  // background picture and the text go.
  QRect content_area() const;
  // The angle of the text's lines, in tenths of a degree counter-clockwise: the escapement of the
  // font description; 0 without one.
  std::int32_t escapement() const;
  // Where the text is laid out and how that box is turned into the content area.
  TurnedText text_box() const;
  // The decoded background picture, or nullptr when the label has none (none stored, or one that
  // does not decode or that the window's picture budget has no room for). The first call (or the
  // first paint) waits for the decode to end.
  const pictures::DecodedPicture* picture() const;
  // Where the background picture lies in the label (the first tile, when tiled); nothing without
  // a picture.
  std::optional<QRect> picture_rect() const;
  // The font its font description asks for, made when first needed and kept until something it
  // depends on changes: the description, the application's font, the installed fonts, the
  // screen.
  const QFont& made_font() const;
  // The text laid out in its box (see text_box) as the next paint draws it, kept between paints
  // until the text, the font, the size, the layout direction, the palette or the style changes.
  const LabelTextLayout& laid_out_text() const;
  // The text colour, when the label draws it over the face colour.
  std::vector<QColor> text_colours_on_face() const override;
  // Whether the next paint at this device pixel ratio copies the kept image of the label.
  bool paints_kept_image(qreal ratio) const;

  // Control
  bool read_on_tab() const override { return true; }

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Drops the kept layout and image, and with `font` the kept font too, so that the next paint
  // makes them again.
  void forget_layout(bool font);
  // The frame, the background and the text, each pixel of `area`.
  void paint_label(QPainter& painter, const QRect& area, const QRegion& region);

  LabelPicture* label_picture() const;

  LabelProperties properties_;
  QString text_;
  // The background picture, decoding beside the user-interface thread until first needed; then
  // picture_ holds it for the label's life.
  mutable std::optional<pictures::BackgroundDecode> decode_;
  mutable std::optional<LabelPicture> picture_;
  // What paints keep: made on demand, from a const paint path.
  mutable std::optional<QFont> font_;
  mutable std::optional<LabelTextLayout> layout_;
  mutable QSize laid_out_in_;
  mutable Qt::LayoutDirection laid_out_direction_ = Qt::LeftToRight;
  // What the label's painting is made from besides the basis every control shares.
  struct Look {
    QString text;
    Bytes font;
    bool operator==(const Look&) const = default;
  };
  using KeptLabel = KeptImage<Look>;
  KeptLabel::Key kept_key(qreal ratio) const;
  // The whole label, every pixel of it, at a device pixel ratio of 1 only (see KeptImage): it is
  // what a repaint and the paint after a page switch copy.
  KeptLabel kept_;
};

// The kind's create operation: the label, created hidden, or nullptr.
Control* create_label(const LabelProperties& properties, const CreateContext& context);

}  // namespace wufu
