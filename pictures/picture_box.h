// The picture box (图片框) kind's live control: a passive rectangle that fills its client area
// with its background colour and shows one picture, placed by its display mode, inside the frame
// of its border style.
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>

#include "pictures/background_decode.h"
#include "pictures/picture_box_properties.h"
#include "pictures/picture_budget.h"
#include "pictures/picture_drawing.h"
#include "window/control_widget.h"
#include "window/kind.h"

namespace wufu {

class PictureBox : public ControlWidget {
 public:
  // Starts decoding the stored picture, once, beside the user-interface thread, against the
  // picture budget of the box's window; a picture that does not decode, or whose pixels the
  // budget does not have left, leaves the box without one.
  PictureBox(PictureBoxProperties properties, const CreateContext& context);

  const PictureBoxProperties& properties() const { return properties_; }
  // Kept as stored; no picture kind that decodes here is animated.
  bool plays_animation() const { return properties_.play_animation != 0; }
  // The decoded picture, or nullptr when the box has none. The first call (or the first paint)
  // waits for the decode to end.
  const pictures::DecodedPicture* picture() const;

  // The box less the frame of its border style, in the box's own pixels.
  QRect client_area() const;
  // The stored colour, or the face colour of this moment for the unset colour.
  QColor background_colour() const;
  // Where the picture lies at the present size, in client pixels; nothing without a picture.
  // Waits for the decode as picture() does.
  std::optional<QRect> picture_rect() const;
  // The colour depth of the box's screen, which picks the scaling filter; 0 when unknown.
  int screen_depth() const;

  // Control
  bool read_on_tab() const override { return true; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // The frame, the fill and the picture where `region` needs them.
  void paint_box(QPainter& painter, const QRegion& region);

  // The decoded picture's drawing once the decode has been waited for.
  pictures::PictureDrawing* drawing() const;

  PictureBoxProperties properties_;
  // Until the pixels are first needed; then the drawing below holds the picture.
  mutable pictures::BackgroundDecode decode_;
  // Owned for the box's life and freed with it.
  mutable std::optional<pictures::PictureDrawing> drawing_;
};

// The picture budget that the picture boxes of `window` share, made with the window limit of
// that moment (pictures::PictureBudget::set_window_limit) when the window's first box asks, and
// kept until the window and every picture decoded against it are gone.
std::shared_ptr<pictures::PictureBudget> window_picture_budget(QWidget& window);

// The kind's create operation: the picture box, created hidden, or nullptr.
Control* create_picture_box(const PictureBoxProperties& properties, const CreateContext& context);

}  // namespace wufu
