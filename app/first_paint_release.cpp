#include "app/first_paint_release.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <utility>

namespace wufu {

FirstPaintRelease::FirstPaintRelease(QWidget& window, BackgroundHold hold)
    : QObject(&window), hold_(std::move(hold)) {
  window.installEventFilter(this);
  // At the latest this long after the loop starts, should the window not paint (a window the
  // desktop keeps unmapped, a paint that came before this watcher): the pictures are then still
  // decoded beside the interface rather than each at its first need.
  QTimer::singleShot(std::chrono::seconds(2), this, [this] { hold_.release(); });
}

bool FirstPaintRelease::eventFilter(QObject* watched, QEvent* event) {
  if (!hold_.holds()) return false;
  switch (event->type()) {
    case QEvent::Paint:
      // The window paints first, its children after it in the same pass, which then goes to the
      // screen: the release waits for the pass to end.
      QTimer::singleShot(0, this, [this] { hold_.release(); });
      break;
    case QEvent::Hide:
    case QEvent::Close:
      hold_.release();
      break;
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace wufu
