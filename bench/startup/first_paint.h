// For start-up measurements: once the first top-level window has painted, print the monotonic
// time and the peak resident memory on standard output, and end the process. Marks on the way
// (the application made, the window made, shown, painted) go out on lines of their own before it,
// so that the benchmark can tell where the time went.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#include "bench/support/process_clock.h"

namespace wufu::bench {

// One line "mark NAME NS" on standard output.
inline void print_mark(const char* name) {
  std::printf("mark %s %lld\n", name, monotonic_ns());
}

class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w == nullptr || done_ || !w->isWindow()) return false;
    switch (event->type()) {
      case QEvent::WindowTitleChange:
      case QEvent::Create:
        // The top-level widget's first event: its constructor runs.
        if (!made_) print_mark("window");
        made_ = true;
        break;
      case QEvent::Show:
        if (!shown_) print_mark("shown");
        shown_ = true;
        break;
      case QEvent::Paint:
        if (!w->isVisible()) break;
        done_ = true;
        print_mark("paint");
        // After this paint has been handled and flushed to the screen.
        QTimer::singleShot(0, [] {
          std::printf("first paint %lld ns, peak %ld KiB\n", monotonic_ns(), status_kib("VmHWM"));
          std::fflush(stdout);
          std::_Exit(0);
        });
        break;
      default:
        break;
    }
    return false;
  }

 private:
  bool made_ = false;
  bool shown_ = false;
  bool done_ = false;
};

// Installs the watcher as soon as the application object exists.
inline void watch_first_paint() {
  print_mark("application");
  static FirstPaint watcher;
  qApp->installEventFilter(&watcher);
}

}  // namespace wufu::bench
