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

TabStrip::KeptStrip::Key TabStrip::kept_key(qreal ratio) const {
  Look l;
  l.in_window = mapTo(window(), QPoint());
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
  l.focused = hasFocus();
  l.active = isActiveWindow();
  return {image_basis(*this, size(), ratio), std::move(l)};
}

bool TabStrip::paints_kept_image(qreal ratio) const {
  return kept_.holds(kept_key(ratio));
}

bool TabStrip::event(QEvent* event) {
  // Whatever reaches the strip may change how it looks (the tab under the pointer, a pressed
  // tab, the focus, the window's activation): the kept image goes with anything but a paint.
  if (event->type() != QEvent::Paint) kept_.forget();
  if (event->type() == QEvent::FocusIn) announce_focused_tab_soon(*this);
  return QTabBar::event(event);
}

void TabStrip::paintEvent(QPaintEvent* event) {
  if (size().isEmpty()) return;
  QPainter painter(this);
  const qreal ratio = painted_device_ratio(painter, *this);
  const bool allowed = keeps_image(ratio, *this, size()) && only_ancestors_beneath(*this);
  if (const QPixmap* kept = kept_.find(kept_key(ratio), allowed)) {
    draw_kept_image(painter, QPoint(), *kept, kept->rect());
    return;
  }
  painter.end();
  QTabBar::paintEvent(event);
  // The strip's place as the window, its ancestors and the strip have just painted it, each over
  // the last: an opaque image that a paint copies as it is. Kept only from a paint of all of it
  // that its ancestors show.
  if (kept_.due() && (QRegion(shown_part(*this)) - event->region()).isEmpty()) {
    const QPainter painted(this);

    kept_.keep(painted_pixels(painted, *this));
  }
}

}  // namespace wufu
