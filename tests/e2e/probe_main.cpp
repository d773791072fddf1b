// The program with routines that report themselves: the end-to-end tests read from its standard
// error which directory it runs in, how often its clean-up routine ran, where the tabs of its tab
// strip lie in the window (so that they can click them), which tab is current, and which keys,
// activations and close requests reached its windows (so that a failure can tell input that never
// arrived from a program that did not end).
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTabBar>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <filesystem>

#include "app/program_header.h"
#include "app/start.h"

namespace {

void initialise_globals() {
  std::error_code ec;
  std::fprintf(stderr, "current directory: %s\n", std::filesystem::current_path(ec).c_str());
}

void clean_up() {
  std::fprintf(stderr, "clean-up routine ran\n");
}

class Reporter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        if (auto* strip = qobject_cast<QTabBar*>(watched); strip != nullptr && !reported_) {
          reported_ = true;
          report_tabs(strip);
        }
        break;
      case QEvent::KeyPress:
        // A key reaches the platform window first, once, whichever widget then takes it.
        if (qobject_cast<QWindow*>(watched) != nullptr) {
          const auto* key = static_cast<QKeyEvent*>(event);
          std::fprintf(stderr, "key arrived: %s\n",
                       QKeySequence(key->keyCombination()).toString().toUtf8().constData());
        }
        break;
      case QEvent::Close:
        if (auto* window = qobject_cast<QWindow*>(watched)) {
          std::fprintf(stderr, "close requested: %s\n", window->title().toUtf8().constData());
        }
        break;
      case QEvent::WindowActivate:
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget != nullptr && widget->isWindow()) {
          std::fprintf(stderr, "window active: %s\n", widget->windowTitle().toUtf8().constData());
        }
        break;
      default:
        break;
    }
    return false;
  }

 private:
  static void report_tabs(QTabBar* strip) {
    for (int i = 0; i < strip->count(); ++i) {
      const QRect r = strip->tabRect(i).translated(strip->mapTo(strip->window(), QPoint(0, 0)));
      std::fprintf(stderr, "tab %d: %d %d %d %d\n", i, r.x(), r.y(), r.width(), r.height());
    }
    std::fprintf(stderr, "current tab: %d\n", strip->currentIndex());
    QObject::connect(strip, &QTabBar::currentChanged,
                     [](int index) { std::fprintf(stderr, "current tab: %d\n", index); });
  }

  bool reported_ = false;
};

void install_reporter() {
  static Reporter reporter;
  qApp->installEventFilter(&reporter);
  std::fprintf(stderr, "probe: reporting\n");
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(install_reporter)

int main(int argc, char** argv) {
  return wufu::run_program(argc, argv, wufu::program_header, {&initialise_globals, &clean_up});
}
