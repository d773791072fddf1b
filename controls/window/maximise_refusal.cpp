#include "controls/window/maximise_refusal.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace wufu {

namespace {

constexpr Qt::WindowStates refused = Qt::WindowMaximized | Qt::WindowFullScreen;

// Watches the widget's native window, which exists once the widget is shown (or asked for its
// window id), and undoes a refused state as soon as the window enters it. Where the window system
// reports the state (X11 window managers, Wayland compositors), the withdrawal goes out as soon as
// the report arrives.
class MaximiseRefusal : public QObject {
 public:
  explicit MaximiseRefusal(QWidget& window) : QObject(&window), window_(window) {
    window.installEventFilter(this);
    watch();
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Show || event->type() == QEvent::WinIdChange) watch();
    return false;
  }

 private:
  void watch() {
    QWindow* handle = window_.windowHandle();
    if (handle == nullptr || handle == watched_) return;
    watched_ = handle;
    connect(handle, &QWindow::windowStateChanged, this, [this] { undo(); });
    undo();
  }

  void undo() {
    if (watched_ == nullptr) return;
    const Qt::WindowStates states = watched_->windowStates();
    if (states & refused) watched_->setWindowStates(states & ~refused);
  }

  QWidget& window_;
  QPointer<QWindow> watched_;
};

}  // namespace

void refuse_maximise(QWidget& window) {
  new MaximiseRefusal(window);  // a child of the window
}

}  // namespace wufu
