#include "controls/tab_control/tab_strip.h"

#include <QEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionTab>
#include <QToolButton>

#include <utility>

#include "controls/tab_control/tab_strip_accessible.h"
#include "platform/kept_image.h"

namespace wufu {

TabStrip::TabStrip(QWidget* parent) : QTabBar(parent) {
  offer_tab_strip_accessibility();
  // The toolkit tells screen readers about the newly selected tab alone; the strip's name and
  // the tab that was selected change too.
  connect(this, &QTabBar::currentChanged, this, [this](int index) {
    announce_tab_selection(*this, selected_, index);
    selected_ = index;
  });
  for (QToolButton* scroll : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    scroll->setFocusPolicy(Qt::NoFocus);
  }
}

void TabStrip::initStyleOption(QStyleOptionTab* option, int tab_index) const {
  QTabBar::initStyleOption(option, tab_index);
  if (option->state & QStyle::State_HasFocus) option->state |= QStyle::State_KeyboardFocusChange;
}

TabStrip::Look TabStrip::look(qreal ratio, qint64 beneath) const {
  Look l;
  l.size = size();
  l.in_window = mapTo(window(), QPoint());
  l.beneath = beneath;
  l.ratio = ratio;
  l.current = currentIndex();
  for (int i = 0; i < count(); ++i) {
    l.tab_rects.append(tabRect(i));
    l.texts.append(tabText(i));
    l.text_colours.append(tabTextColor(i));
    l.tabs_enabled.append(isTabEnabled(i));
  }
  for (const QToolButton* scroll : findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    l.buttons_shown.append(scroll->isVisible());
  }
  l.palette = palette().cacheKey();
  l.font = font();
  l.style = style();
  l.direction = layoutDirection();
  l.enabled = isEnabled();
  l.focused = hasFocus();
  l.active = isActiveWindow();
  return l;
}

bool TabStrip::paints_kept_image(qreal ratio) const {
  return !kept_.isNull() && kept_look_ == look(ratio, kept_look_.beneath);
}

void TabStrip::keep_painting(qreal ratio, qint64 beneath_key,
                             const std::function<void(QPainter&)>& beneath) {
  if (keeping_ || size().isEmpty()) return;
  if (!keeps_image(ratio, *this, size())) {
    // Not kept at this ratio or size (see keeps_image): painted afresh.
    forget_kept_image();
    return;
  }
  const Look now = look(ratio, beneath_key);
  if (!kept_.isNull() && kept_look_ == now) return;
  if (!(seen_look_ == now)) {
    // Changed since the last paint, which may be the last of this look: painted afresh.
    seen_look_ = now;
    kept_ = QPixmap();
    return;
  }
  keeping_ = true;
  // Painted in the order a repaint of the window paints the strip's place, each over the last,
  // so that every pixel comes out as it does there.
  QPixmap image(size() * ratio);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  QWidget* top = window();
  if (top != this) {
    top->render(&image, QPoint(), QRegion(QRect(mapTo(top, QPoint()), size())),
                QWidget::DrawWindowBackground);
  }
  {
    QPainter painter(&image);
    beneath(painter);
  }
  render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
  keeping_ = false;
  kept_ = std::move(image);
  kept_look_ = now;
}

bool TabStrip::event(QEvent* event) {
  // Whatever reaches the strip may change how it looks (the tab under the pointer, a pressed
  // tab, the focus, the window's activation): the kept image goes with anything but a paint.
  if (event->type() != QEvent::Paint && !keeping_) {
    kept_ = QPixmap();
    seen_look_ = Look();
  }
  if (event->type() == QEvent::FocusIn) announce_focused_tab_soon(*this);
  return QTabBar::event(event);
}

void TabStrip::paintEvent(QPaintEvent* event) {
  if (!keeping_ && !kept_.isNull()) {
    QPainter painter(this);
    if (paints_kept_image(painted_device_ratio(painter, *this))) {
      draw_kept_image(painter, QPoint(), kept_, kept_.rect());
      return;
    }
  }
  QTabBar::paintEvent(event);
}

}  // namespace wufu
