#include "controls/picture_box/picture_box.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QTimerEvent>

#include "controls/picture_box/picture_box_accessible.h"
#include "controls/picture_box/picture_box_placement.h"
#include "platform/control_frame.h"
#include "platform/kept_image.h"
#include "platform/platform_values.h"

namespace wufu {

PictureBox::PictureBox(PictureBoxProperties properties, const CreateContext& context)
    : ControlWidget(context),
      properties_(std::move(properties)),
      budget_(window_picture_budget(window_widget(context))),
      decode_(properties_.picture, *budget_) {
  // The box paints every pixel of its client area itself, so nothing erases it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAutoFillBackground(false);
  setCursor(Qt::ArrowCursor);

  // The fill is not kept: the unset colour stands for the face colour, which is looked up at
  // every paint so that the box follows a change of the desktop's colours.

  // The picture is being decoded already, since decode_ was made: it is waited for at the first
  // paint or the first question about it.

  // The display mode takes effect at each paint, from the client size of that moment.

  const int frame = control_frame_width(static_cast<int>(properties_.border_style));
  setContentsMargins(frame, frame, frame, frame);
}

pictures::PictureDrawing* PictureBox::drawing() const {
  if (!drawing_) {
    if (auto decoded = decode_.take()) drawing_.emplace(std::move(*decoded));
  }
  return drawing_ ? &*drawing_ : nullptr;
}

const pictures::DecodedPicture* PictureBox::picture() const {
  const pictures::PictureDrawing* d = drawing();
  return d != nullptr ? &d->picture() : nullptr;
}

QRect PictureBox::client_area() const {
  return control_inner_area(rect(), static_cast<int>(properties_.border_style));
}

QColor PictureBox::background_colour() const {
  return resolve_background_colour(properties_.background, enabled_palette(this));
}

std::optional<QRect> PictureBox::picture_rect() const {
  const pictures::DecodedPicture* picture = this->picture();
  if (picture == nullptr) return std::nullopt;
  const QRect client = client_area();
  const pictures::DecodedPicture& p = *picture;
  const pictures::PlacedRect placed = pictures::picture_box_placement(
      properties_.display_mode, client.width(), client.height(), p.width, p.height);
  return QRect(placed.left, placed.top, placed.width, placed.height);
}

void PictureBox::paintEvent(QPaintEvent* event) {
  if (event->region().isEmpty()) return;
  QPainter painter(this);
  paint_box(painter, event->region());
  draw_focus_frame(painter, *this);
}

void PictureBox::paint_box(QPainter& painter, const QRegion& region) {
  draw_control_frame(painter, rect(), static_cast<int>(properties_.border_style),
                     enabled_palette(this));

  const QRect client = client_area();
  const QRegion dirty = region & client;
  if (dirty.isEmpty()) return;
  painter.setClipRegion(dirty);
  const QColor background = background_colour();
  const std::optional<QRect> placed = picture_rect();
  // Band by band, each as a whole paint would paint it (see paint_in_bands): the fill, then the
  // picture where a paint only copies its kept copy.
  paint_in_bands(painter, dirty.boundingRect(),
                 [&](const QRect& band) { painter.fillRect(band, background); });
  if (!placed) return;
  const pictures::PictureDestination destination{client.left() + placed->left(),
                                                 client.top() + placed->top(), placed->width(),
                                                 placed->height()};
  const auto draw = [&] {
    drawing()->draw(painter, destination, background.rgb(), screen_depth(*this));
  };
  if (pictures::draws_from_kept_copy(
          pictures::device_pixels(placed->size(), pictures::device_pixel_ratio(painter)))) {
    paint_in_bands(painter, dirty.boundingRect(), [&](const QRect&) { draw(); });
  } else {
    draw();
  }
}

bool PictureBox::animates() const {
  if (!animation_asked_) {
    animation_asked_ = true;
    // Only a GIF is opened as an animation; a picture of another kind, or one that did not decode,
    // stays as it is.
    if (plays_animation() &&
        pictures::recognise_picture(properties_.picture) == pictures::PictureKind::gif) {
      const pictures::DecodedPicture* first = picture();
      if (first != nullptr) {
        animation_ = pictures::GifAnimation::open(
            properties_.picture, [this](std::int64_t bytes) { return budget_->reserve(bytes); });
        if (animation_ &&
            (animation_->width() != first->width || animation_->height() != first->height))
          animation_.reset();
      }
    }
  }
  return animation_ != nullptr;
}

int PictureBox::animation_frame() const {
  return animation_ ? animation_->frame() : 0;
}

int PictureBox::animation_delay_ms() const {
  return animation_ ? animation_->delay_ms() : 0;
}

bool PictureBox::animation_ended() const {
  return animation_ && animation_->ended();
}

bool PictureBox::advance_animation() {
  frame_timer_.stop();
  if (!animates() || animation_->ended()) return false;
  const bool advanced = drawing()->change_picture(
      [this](pictures::DecodedPicture& picture) { return animation_->advance(picture); });
  if (!advanced) return false;
  update(client_area());
  if (shown_) frame_timer_.start(animation_->delay_ms(), Qt::PreciseTimer, this);
  return true;
}

void PictureBox::showEvent(QShowEvent* event) {
  ControlWidget::showEvent(event);
  shown_ = true;
  // The frame shown stays its whole delay from now.
  if (animates() && !animation_->ended())
    frame_timer_.start(animation_->delay_ms(), Qt::PreciseTimer, this);
}

void PictureBox::hideEvent(QHideEvent* event) {
  ControlWidget::hideEvent(event);
  shown_ = false;
  frame_timer_.stop();
}

void PictureBox::timerEvent(QTimerEvent* event) {
  if (event->timerId() != frame_timer_.timerId()) return ControlWidget::timerEvent(event);
  advance_animation();
}

Control* create_picture_box(const PictureBoxProperties& properties, const CreateContext& context) {
  if (context.window == nullptr) return nullptr;
  offer_picture_box_accessibility();
  return new PictureBox(properties, context);
}

}  // namespace wufu
