// The picture box (图片框) kind's live control: a passive rectangle that fills its client area
// with its background colour and shows one picture, placed by its display mode, inside the frame
// of its border style.
#pragma once

#include <QBasicTimer>
#include <QColor>
#include <QRect>
#include <QWidget>

#include <memory>
#include <optional>

#include "format/picture_box_properties.h"
#include "loading/kind.h"
#include "pictures/background_decode.h"
#include "pictures/gif_animation.h"
#include "pictures/picture_budget.h"
#include "pictures/picture_drawing.h"
#include "pictures/window_picture_budget.h"
#include "platform/control_widget.h"

namespace wufu {

class PictureBox : public ControlWidget {
 public:
  // Starts decoding the stored picture, once, beside the user-interface thread, against the
  // picture budget of the box's window; a picture that does not decode, or whose pixels the
  // budget does not have left, leaves the box without one.
  PictureBox(PictureBoxProperties properties, const CreateContext& context);

  const PictureBoxProperties& properties() const { return properties_; }
  // Play animation as stored: 1 animates a GIF of more than one frame, 0 shows its first frame.
  bool plays_animation() const { return properties_.play_animation != 0; }
  // The decoded picture, or nullptr when the box has none: for an animation, the frame shown now.
  // The first call (or the first paint) waits for the decode to end.
  const pictures::DecodedPicture* picture() const;

  // Animation. With play animation 1, a GIF of more than one frame (within
  // pictures::max_animated_pixels, and whose decoder's frame the window's picture budget still
  // has) plays its frames in turn, each for its delay (pictures::frame_delay_ms), as often as the
  // file says; after the last play its last frame stays. The frames are read one at a time as
  // they come due. The frame timer runs only while the box is shown: hidden with its page, the
  // box keeps the frame it shows and the decoder's state, and nothing runs; shown again, the frame
  // shown stays its whole delay and the animation goes on from there.
  //
  // Whether the box animates: opens the animation on the first ask (or the first show).
  bool animates() const;
  // The frame shown, from 0 (0 for a picture that does not animate), and how long it stays.
  int animation_frame() const;
  int animation_delay_ms() const;
  // The animation has played out (or a frame did not decode): the frame shown stays.
  bool animation_ended() const;
  bool animation_timer_active() const { return frame_timer_.isActive(); }
  // Shows the next frame now, as the frame timer does when it runs out, and restarts the timer
  // for that frame's delay when the box is shown. False when the box does not animate or the
  // animation has ended.
  bool advance_animation();

  // The box less the frame of its border style, in the box's own pixels.
  QRect client_area() const;
  // The stored colour, or the face colour of this moment for the unset colour.
  QColor background_colour() const;
  // Where the picture lies at the present size, in client pixels; nothing without a picture.
  // Waits for the decode as picture() does.
  std::optional<QRect> picture_rect() const;

  // Control
  bool read_on_tab() const override { return true; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  // The frame, the fill and the picture where `region` needs them.
  void paint_box(QPainter& painter, const QRegion& region);

  // The decoded picture's drawing once the decode has been waited for.
  pictures::PictureDrawing* drawing() const;

  PictureBoxProperties properties_;
  // The window's budget, which the picture decodes against and the animation's decoder takes its
  // frame from.
  std::shared_ptr<pictures::PictureBudget> budget_;
  // Until the pixels are first needed; then the drawing below holds the picture.
  mutable pictures::BackgroundDecode decode_;
  // Owned for the box's life and freed with it.
  mutable std::optional<pictures::PictureDrawing> drawing_;

  // Opened at the first ask or show; nullptr for a picture that does not animate.
  mutable std::unique_ptr<pictures::GifAnimation> animation_;
  mutable bool animation_asked_ = false;
  // Shown between a show event and a hide event (a minimised window's boxes are hidden too).
  bool shown_ = false;
  QBasicTimer frame_timer_;
};

// The kind's create operation: the picture box, created hidden, or nullptr.
Control* create_picture_box(const PictureBoxProperties& properties, const CreateContext& context);

}  // namespace wufu
