// Holds the background work back while the start window is being made and shown: the decodes of
// the pictures on its other pages start once the window has painted for the first time.
#pragma once

#include <QObject>

#include "platform/background_work.h"

class QWidget;

namespace wufu {

// Releases `hold` once `window` has first painted (the paint done and shown), or once the window
// is hidden, closed or destroyed before it painted, or two seconds into the message loop,
// whichever comes first. Lives as a child of the window.
class FirstPaintRelease : public QObject {
 public:
  FirstPaintRelease(QWidget& window, BackgroundHold hold);

  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  BackgroundHold hold_;
};

}  // namespace wufu
