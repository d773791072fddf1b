#include "app/display_check.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "translations/program_language.h"

namespace wufu {

namespace {

constexpr int no_display_status = 1;

std::string env_value(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

bool is_wayland(std::string_view platform) {
  return platform.substr(0, 7) == "wayland";
}

std::string lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

QString q(const std::string& s) {
  return QString::fromStdString(s);
}

QString text(const char* source) {
  return translated("DisplayCheck", source);
}

// Why one platform could not show the window.
QString why_not(const std::string& platform, const DisplayEnvironment& env) {
  if (platform == "xcb") {
    if (env.display.empty())
      return text(QT_TRANSLATE_NOOP("DisplayCheck", "there is no X display (DISPLAY is not set)"));
    //: %1 is the value of DISPLAY.
    return text(QT_TRANSLATE_NOOP("DisplayCheck", "cannot connect to the X display DISPLAY=%1"))
        .arg(q(env.display));
  }
  if (is_wayland(platform)) {
    if (env.wayland_display.empty()) {
      return text(QT_TRANSLATE_NOOP(
          "DisplayCheck",
          "cannot connect to the Wayland display wayland-0 (WAYLAND_DISPLAY is not set)"));
    }
    //: %1 is the value of WAYLAND_DISPLAY.
    return text(QT_TRANSLATE_NOOP("DisplayCheck",
                                  "cannot connect to the Wayland display WAYLAND_DISPLAY=%1"))
        .arg(q(env.wayland_display));
  }
  //: %1 is the name of a Qt platform plugin, such as xcb or wayland.
  return text(QT_TRANSLATE_NOOP("DisplayCheck", "the Qt platform \"%1\" cannot start"))
      .arg(q(platform));
}

void write_all(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n <= 0) return;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace

DisplayEnvironment DisplayEnvironment::of_process() {
  DisplayEnvironment env;
  env.display = env_value("DISPLAY");
  env.wayland_display = env_value("WAYLAND_DISPLAY");
  env.qpa_platform = env_value("QT_QPA_PLATFORM");
  env.session_type = env_value("XDG_SESSION_TYPE");
  env.desktop = env_value("XDG_CURRENT_DESKTOP") + ":" + env_value("XDG_SESSION_DESKTOP");
  return env;
}

std::string platforms_to_try(const DisplayEnvironment& env) {
  if (!env.qpa_platform.empty()) return {};
  // The toolkit keeps GNOME's Wayland sessions on X11 (through XWayland), for its window frames.
  const bool wayland_session =
      env.session_type == "wayland" && lower(env.desktop).find("gnome") == std::string::npos;
  if (wayland_session) return "wayland;xcb";
  if (!env.wayland_display.empty()) return "xcb;wayland";
  return "xcb";
}

std::vector<std::string> platforms_in(std::string_view list, const DisplayEnvironment& env) {
  if (list.empty()) list = env.qpa_platform;
  std::vector<std::string> platforms;
  while (!list.empty()) {
    const auto end = list.find(';');
    std::string_view entry = list.substr(0, end);
    entry = entry.substr(0, entry.find(':'));
    if (!entry.empty()) platforms.emplace_back(entry);
    list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
  }
  return platforms;
}

std::string no_display_line(std::string_view program, const DisplayEnvironment& env,
                            std::span<const std::string> tried) {
  const QString p = QString::fromUtf8(program);
  const QString virtual_display = QStringLiteral("xvfb-run -a ") + p;
  if (env.qpa_platform.empty() && env.display.empty() && env.wayland_display.empty()) {
    //: The one line when no display is named. %1 is the program's name, %2 the command that
    //: starts it under a virtual display.
    return text(QT_TRANSLATE_NOOP("DisplayCheck",
                                  "%1: there is no display to show the window on (neither "
                                  "DISPLAY nor WAYLAND_DISPLAY is set); start it in a desktop "
                                  "session, or under a virtual display: %2"))
        .arg(p, virtual_display)
        .toStdString();
  }
  QString reasons;
  for (const std::string& platform : tried) {
    //: Joins the reasons why two platforms could not show the window: %1, and %2.
    reasons = reasons.isEmpty() ? why_not(platform, env)
                                : text(QT_TRANSLATE_NOOP("DisplayCheck", "%1, and %2"))
                                      .arg(reasons, why_not(platform, env));
  }
  if (reasons.isEmpty()) {
    reasons = text(QT_TRANSLATE_NOOP("DisplayCheck", "QT_QPA_PLATFORM names no platform"));
  }
  if (env.qpa_platform.empty()) {
    //: The one line when the named displays cannot be reached. %1 is the program's name, %2
    //: why, %3 the command that starts it under a virtual display.
    return text(QT_TRANSLATE_NOOP("DisplayCheck",
                                  "%1: cannot show the window: %2; check that the display is "
                                  "running and that DISPLAY or WAYLAND_DISPLAY names it, or start "
                                  "it under a virtual display: %3"))
        .arg(p, reasons, virtual_display)
        .toStdString();
  }
  //: The one line when the platforms QT_QPA_PLATFORM names cannot start. %1 is the program's
  //: name, %2 why, %3 the value of QT_QPA_PLATFORM, %4 the command that starts it under a
  //: virtual display.
  return text(QT_TRANSLATE_NOOP("DisplayCheck",
                                "%1: cannot show the window: %2 (QT_QPA_PLATFORM=%3); check that "
                                "the display is running and that QT_QPA_PLATFORM names a platform "
                                "of this desktop, or start it under a virtual display: %4"))
      .arg(p, reasons, q(env.qpa_platform), virtual_display)
      .toStdString();
}

// What the check holds back while the toolkit starts.
struct DisplayCheck::Held {
  struct Message {
    QtMsgType type;
    std::string category, file, function;
    int line;
    QString text;
  };

  std::string line;
  std::string first_platform;
  QtMessageHandler previous = nullptr;
  int saved_stderr = -1;
  int captured_stderr = -1;
  std::mutex mutex;
  std::vector<Message> messages;

  static std::atomic<Held*> active;

  static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    Held* held = active;
    if (held == nullptr) return;
    if (type == QtFatalMsg) held->no_display();
    const std::lock_guard lock(held->mutex);
    held->messages.push_back({type, context.category ? context.category : "",
                              context.file ? context.file : "",
                              context.function ? context.function : "", context.line, text});
  }

  void give_back_stderr() {
    if (saved_stderr < 0) return;
    std::fflush(stderr);
    ::dup2(saved_stderr, STDERR_FILENO);
    ::close(saved_stderr);
    saved_stderr = -1;
  }

  [[noreturn]] void no_display() {
    give_back_stderr();
    const std::string out = line + "\n";
    write_all(STDERR_FILENO, out.data(), out.size());
    // The toolkit is half made and would abort on the way out; nothing of the program's own is
    // held yet that needs releasing.
    std::_Exit(no_display_status);
  }
};

std::atomic<DisplayCheck::Held*> DisplayCheck::Held::active = nullptr;

DisplayCheck::DisplayCheck(std::string line, std::string first_platform)
    : held_(std::make_unique<Held>()) {
  held_->line = std::move(line);
  held_->first_platform = std::move(first_platform);
  std::fflush(stderr);
  held_->captured_stderr = ::memfd_create("wufu-start", MFD_CLOEXEC);
  if (held_->captured_stderr >= 0) {
    held_->saved_stderr = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (held_->saved_stderr < 0 || ::dup2(held_->captured_stderr, STDERR_FILENO) < 0) {
      if (held_->saved_stderr >= 0) ::close(held_->saved_stderr);
      held_->saved_stderr = -1;
    }
  }
  Held::active = held_.get();
  held_->previous = qInstallMessageHandler(&Held::handle);
}

DisplayCheck::~DisplayCheck() {
  qInstallMessageHandler(held_->previous);
  Held::active = nullptr;
  held_->give_back_stderr();
  if (held_->captured_stderr >= 0) {
    char buffer[4096];
    off_t at = 0;
    for (;;) {
      const ssize_t n = ::pread(held_->captured_stderr, buffer, sizeof buffer, at);
      if (n <= 0) break;
      write_all(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
      at += n;
    }
    ::close(held_->captured_stderr);
  }
  // A platform tried before the one that started left its failures; they are no news.
  const bool fell_back =
      qApp != nullptr && QGuiApplication::platformName().toStdString() != held_->first_platform;
  for (const Held::Message& m : held_->messages) {
    if (fell_back && m.category.rfind("qt.qpa.", 0) == 0) continue;
    if (fell_back && m.text.contains(QStringLiteral("wl_display"))) continue;
    const QMessageLogContext context(m.file.c_str(), m.line, m.function.c_str(),
                                     m.category.c_str());
    held_->previous(m.type, context, m.text);
  }
}

}  // namespace wufu
