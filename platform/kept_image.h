// What the controls that keep an image of their painting between paints share: one kept image
// with one rule for when it still shows the control, how large an image is worth keeping, what
// lies beneath a control, the pixel ratio of what a paint paints on, and painting in bands.
#pragma once

#include <QFont>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QTransform>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

class QScreen;
class QStyle;

namespace wufu {

// A kept image saves a repaint its drawing; it is made only where it is small enough to be worth
// holding: at most 4 Mi pixels (16 MiB), well above a full-screen panel of any desktop. A larger
// control, which a description may ask for, is drawn afresh at each paint, which touches only
// the pixels being painted.
inline constexpr qint64 kept_image_pixel_limit = qint64(1) << 22;

inline bool worth_keeping(QSize pixels) {
  return !pixels.isEmpty() && qint64(pixels.width()) * pixels.height() <= kept_image_pixel_limit;
}

// Whether `widget` may keep an image of `size` of its painting for paints on a device of `ratio`:
// only at a ratio of 1, the device's and the widget's own (at other ratios styles place their
// lines by where they are drawn, so that an image drawn at its own origin would differ from a
// paint in place), and only where the image is worth keeping.
inline bool keeps_image(qreal ratio, const QWidget& widget, QSize size) {
  return ratio == 1 && widget.devicePixelRatio() == 1 && worth_keeping(size);
}

// What every control's painting is made from, whatever the control: its size, the device pixel
// ratio painted at, its palette, font and style, the screen it is on (whose resolution fonts
// follow), its layout direction and whether it is enabled.
struct ImageBasis {
  QSize size;
  qreal ratio = 0;
  qint64 palette = 0;
  QFont font;
  const QStyle* style = nullptr;
  const QScreen* screen = nullptr;
  Qt::LayoutDirection direction = Qt::LeftToRight;
  bool enabled = true;
  bool operator==(const ImageBasis&) const = default;
};

inline ImageBasis image_basis(const QWidget& widget, QSize size, qreal ratio) {
  return {size,           ratio,           widget.palette().cacheKey(), widget.font(),
          widget.style(), widget.screen(), widget.layoutDirection(),    widget.isEnabled()};
}

// An image of a control's painting, kept between paints. Its key is what the painting is made
// from: the basis every control shares and `Look`, the control's own inputs (a struct that
// compares equal exactly when they paint the same). The rule: an image is made at the second paint
// in a row of one key, so that the first paint of the window and each page switch make none that
// a repaint might never use, and copied from then on while the key stays the same. The control
// forgets it where something its key cannot hold changes (an event that changes how it looks).
template <class Look, class Image = QPixmap>
class KeptImage {
 public:
  struct Key {
    ImageBasis basis;
    Look look;
    bool operator==(const Key&) const = default;
  };

  // The image for a paint of `key`, or nullptr where the paint paints afresh: where an image is
  // not `allowed` (not worth keeping, or not the same as a paint in place), at the first paint of
  // a key, or where `make` (which paints the image) gives none.
  template <class Make>
  const Image* for_paint(Key key, bool allowed, const Make& make) {
    if (const Image* image = find(std::move(key), allowed)) return image;
    return due() ? keep(make()) : nullptr;
  }
  // The same in two steps, for a control that makes its image from the paint itself: the image
  // kept for a paint of `key`, or nullptr; then, once the paint is done, whether this paint is the
  // one to keep an image of (the second in a row of its key), and keeping it.
  const Image* find(Key key, bool allowed) {
    repeated_ = allowed && painted_before(key);
    if (!allowed) {
      forget();
    } else if (!repeated_) {
      image_ = Image();
      key_ = std::move(key);
      seen_ = true;
    }
    return image_.isNull() ? nullptr : &image_;
  }
  bool due() const { return repeated_ && seen_ && image_.isNull(); }
  const Image* keep(Image image) {
    image_ = std::move(image);
    return image_.isNull() ? nullptr : &image_;
  }
  // Whether the last paint was of `key`.
  bool painted_before(const Key& key) const { return seen_ && key_ == key; }
  // Whether a paint of `key` copies the image kept.
  bool holds(const Key& key) const { return !image_.isNull() && painted_before(key); }
  bool holds_any() const { return !image_.isNull(); }
  void forget() {
    image_ = Image();
    seen_ = false;
    repeated_ = false;
  }

 private:
  Key key_;
  bool seen_ = false;
  bool repeated_ = false;  // the last paint was the second or a later one of its key
  Image image_;
};

// The look of a control whose painting the basis alone describes.
struct BasisOnly {
  bool operator==(const BasisOnly&) const = default;
};

// Whether nothing but its ancestors' own painting lies beneath `widget` (no sibling of it or of an
// ancestor is stacked below it where it is, and no ancestor between it and the window fills its
// background): only then is what render_beneath paints what a repaint paints beneath it.
inline bool only_ancestors_beneath(const QWidget& widget) {
  if (widget.isWindow()) return false;
  for (const QWidget* w = &widget; !w->isWindow(); w = w->parentWidget()) {
    const QWidget* parent = w->parentWidget();
    if (parent == nullptr) return false;
    if (!parent->isWindow() && parent->autoFillBackground()) return false;
    for (const QObject* child : parent->children()) {
      if (child == w) break;  // the siblings after it are stacked above it
      const auto* sibling = qobject_cast<const QWidget*>(child);
      if (sibling != nullptr && !sibling->isWindow() && sibling->isVisible() &&
          sibling->geometry().intersects(w->geometry())) {
        return false;
      }
    }
  }
  return true;
}

// Paints into `image` (at its origin) what a repaint of the window paints beneath `area` of
// `widget` (in its own coordinates) where only_ancestors_beneath holds: the window's own painting
// and its background, then each ancestor's own painting down to the widget's parent, each without
// its children.
inline void render_beneath(QPaintDevice& image, const QWidget& widget, const QRect& area) {
  std::vector<QWidget*> ancestors;
  for (QWidget* w = widget.parentWidget(); w != nullptr;
       w = w->isWindow() ? nullptr : w->parentWidget()) {
    ancestors.push_back(w);
  }
  for (auto a = ancestors.rbegin(); a != ancestors.rend(); ++a) {
    const QRect there(widget.mapTo(*a, area.topLeft()), area.size());
    (*a)->render(&image, QPoint(), QRegion(there),
                 (*a)->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
  }
}

// The part of `widget` that its ancestors show: where a paint of it can reach.
inline QRect shown_part(const QWidget& widget) {
  QRect shown = widget.rect();
  for (const QWidget* a = &widget; !a->isWindow() && a->parentWidget() != nullptr;) {
    a = a->parentWidget();
    shown &= QRect(widget.mapFrom(a, QPoint()), a->size());
  }
  return shown;
}

// What a paint has left on the device painted on where `widget` lies, read back through
// `painter` (a painter on the widget, opened once the widget has painted): at a device pixel ratio
// of 1, where that device is an image in memory (a raster backing store, or what the widget is
// rendered into); else no image. Pixels of the widget beyond the device come out transparent;
// children paint after their parent and are not in it.
inline QPixmap painted_pixels(const QPainter& painter, const QWidget& widget) {
  const QPaintDevice* device =
      painter.paintEngine() != nullptr ? painter.paintEngine()->paintDevice() : nullptr;
  const QTransform to_device = painter.deviceTransform();
  if (device == nullptr || device->devicePixelRatio() != 1 ||
      to_device.type() > QTransform::TxTranslate) {
    return {};
  }
  const QRect there = to_device.mapRect(QRect(QPoint(), widget.size()));
  if (device->devType() == QInternal::Image) {
    // QImage::copy fills what lies beyond the image with 0.
    return QPixmap::fromImage(static_cast<const QImage*>(device)->copy(there));
  }
  if (device->devType() == QInternal::Pixmap) {
    const auto* pixmap = static_cast<const QPixmap*>(device);
    if (pixmap->rect().contains(there)) return pixmap->copy(there);
  }
  return {};
}

// How many rows one fill or copy covers at most. Qt's raster engine hands a fill or copy of more
// than about a hundred spans (rows, times the rectangles of the clip in each) to its global
// thread pool and waits for the pool; where waking another processor costs more than the copy,
// that is most of a repaint (on the 2-processor build machine a whole-window repaint took
// 0.45 ms so and 0.10 ms in bands). A band of 16 rows stays on the calling thread.
inline constexpr int band_rows = 16;
// Beyond this many bands an area is painted in one call: a control far taller than any screen,
// which a description may ask for, would otherwise be painted thousands of times over.
inline constexpr int most_bands = 256;

// Calls `paint` once for each band of `band_rows` rows of `area` (the part of the control being
// painted), with the painter clipped to the band: what it paints comes out as one call over the
// whole area paints it, pixel for pixel.
template <class Paint>
void paint_in_bands(QPainter& painter, const QRect& area, const Paint& paint) {
  if (area.isEmpty()) return;
  if (area.height() > band_rows * most_bands) {
    paint(area);
    return;
  }
  for (int y = area.top(); y <= area.bottom(); y += band_rows) {
    const QRect band(area.left(), y, area.width(), std::min(band_rows, area.bottom() + 1 - y));
    painter.save();
    painter.setClipRect(band, Qt::IntersectClip);
    paint(band);
    painter.restore();
  }
}

// Copies `source` of a kept image (at a device pixel ratio of 1) to `at`, band by band.
inline void draw_kept_image(QPainter& painter, QPoint at, const QPixmap& image, QRect source) {
  source &= image.rect();
  const QPoint to_source = source.topLeft() - at;
  paint_in_bands(painter, QRect(at, source.size()), [&](const QRect& band) {
    painter.drawPixmap(band.topLeft(), image, band.translated(to_source));
  });
}

// The device pixel ratio of what a painter paints on: its paint engine's device, which is not
// the widget where a widget's painting is rendered into an image.
inline qreal painted_device_ratio(const QPainter& painter, const QWidget& widget) {
  const QPaintDevice* device =
      painter.paintEngine() != nullptr ? painter.paintEngine()->paintDevice() : nullptr;
  return device != nullptr ? device->devicePixelRatio() : widget.devicePixelRatio();
}

}  // namespace wufu
