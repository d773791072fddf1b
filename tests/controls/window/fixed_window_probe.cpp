// The stored window on whatever platform the environment names, driven through standard input
// as a window system would drive it: "maximise" asks for the maximised state as the title bar
// the toolkit draws on Wayland asks for it, "report" prints the window's state and sizes,
// "quit" ends. Prints "shown" once the window is exposed. Used by fixed_window_e2e.py.
#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QWidget>
#include <QWindow>

#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

#include "tests/support/window_fixture.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  wufu::testing::LoadedWindow loaded(wufu::testing::stored_block());
  if (!loaded.ok()) {
    std::fprintf(stderr, "the stored window did not load: %s\n", loaded.error().c_str());
    return 1;
  }
  QWidget* window = loaded.window_widget();
  loaded.window()->show_window();
  QWindow* handle = window->windowHandle();
  auto say = [](const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
  };
  bool told = false;
  auto tell_shown = [&] {
    if (!told && handle->isExposed()) {
      told = true;
      say("shown");
    }
  };
  QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
  std::string pending;
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    char buffer[256];
    const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (n <= 0) {
      QApplication::quit();
      return;
    }
    pending.append(buffer, static_cast<std::size_t>(n));
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      const std::string command = pending.substr(0, end);
      pending.erase(0, end + 1);
      if (command == "maximise") {
        handle->setWindowStates(handle->windowStates() | Qt::WindowMaximized);
        say("asked");
      } else if (command == "report") {
        const QRect frame = window->frameGeometry();
        say("states " + std::to_string(static_cast<int>(handle->windowStates())) + " client " +
            std::to_string(window->width()) + "x" + std::to_string(window->height()) + " frame " +
            std::to_string(frame.width()) + "x" + std::to_string(frame.height()));
      } else if (command == "quit") {
        QApplication::quit();
      }
    }
  });
  // Exposed once the window system shows it.
  struct ExposeWatch : QObject {
    std::function<void()> f;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Expose) f();
      return false;
    }
  } watch;
  watch.f = tell_shown;
  handle->installEventFilter(&watch);
  return QApplication::exec();
}
