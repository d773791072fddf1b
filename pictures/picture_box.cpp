#include "pictures/picture_box.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QVariant>

#include "pictures/picture_box_accessible.h"
#include "pictures/picture_box_placement.h"
#include "window/control_frame.h"
#include "window/kept_image.h"
#include "window/platform_values.h"

namespace wufu {

namespace {

// Holds a window's budget as a child of the window, so that it goes with the window.
class BudgetHolder : public QObject {
 public:
  BudgetHolder(QObject* window, std::shared_ptr<pictures::PictureBudget> budget)
      : QObject(window), budget(std::move(budget)) {}
  const std::shared_ptr<pictures::PictureBudget> budget;
};

constexpr const char* budget_property = "wufuPictureBudget";

std::shared_ptr<pictures::PictureBudget> budget_for(const CreateContext& context) {
  QWidget* window = window_widget(context);
  if (window != nullptr) return window_picture_budget(*window);
  return pictures::PictureBudget::make(pictures::PictureBudget::window_limit());
}

}  // namespace

std::shared_ptr<pictures::PictureBudget> window_picture_budget(QWidget& window) {
  const QVariant held = window.property(budget_property);
  if (auto* holder = dynamic_cast<BudgetHolder*>(held.value<QObject*>())) return holder->budget;
  auto* holder = new BudgetHolder(
      &window, pictures::PictureBudget::make(pictures::PictureBudget::window_limit()));
  window.setProperty(budget_property, QVariant::fromValue(static_cast<QObject*>(holder)));
  return holder->budget;
}

PictureBox::PictureBox(PictureBoxProperties properties, const CreateContext& context)
    : ControlWidget(context),
      properties_(std::move(properties)),
      decode_(properties_.picture, *budget_for(context)) {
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

int PictureBox::screen_depth() const {
  const QScreen* s = screen();
  return s != nullptr ? std::max(s->depth(), 0) : 0;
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
    drawing()->draw(painter, destination, background.rgb(), screen_depth());
  };
  if (pictures::draws_from_kept_copy(
          pictures::device_pixels(placed->size(), pictures::device_pixel_ratio(painter)))) {
    paint_in_bands(painter, dirty.boundingRect(), [&](const QRect&) { draw(); });
  } else {
    draw();
  }
}

Control* create_picture_box(const PictureBoxProperties& properties, const CreateContext& context) {
  if (context.window == nullptr) return nullptr;
  offer_picture_box_accessibility();
  return new PictureBox(properties, context);
}

}  // namespace wufu
