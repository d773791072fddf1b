// Where the window can be shown. The toolkit is asked, not second-guessed: it tries the platforms
// that the session names in turn (X11 through DISPLAY, Wayland through WAYLAND_DISPLAY), and when
// none of them can show a window the process ends with one line that names the displays tried
// and what to do, and exit status 1, in place of the toolkit's own report and abort.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace wufu {

// The environment that decides where the window goes.
struct DisplayEnvironment {
  std::string display;          // DISPLAY
  std::string wayland_display;  // WAYLAND_DISPLAY
  std::string qpa_platform;     // QT_QPA_PLATFORM
  std::string session_type;     // XDG_SESSION_TYPE
  std::string desktop;          // XDG_CURRENT_DESKTOP and XDG_SESSION_DESKTOP

  static DisplayEnvironment of_process();
};

// The platforms the toolkit is to try, in order, separated by ';'. Empty when QT_QPA_PLATFORM
// names them. Otherwise the toolkit's own preference (Wayland first on a Wayland session other
// than GNOME's, else X11), with Wayland added behind X11 when a Wayland display is named, so
// that a Wayland session without an X server shows the window too.
std::string platforms_to_try(const DisplayEnvironment& env);

// The platforms that will be tried: `list`, or QT_QPA_PLATFORM when `list` is empty; each
// without its options (the part after ':').
std::vector<std::string> platforms_in(std::string_view list, const DisplayEnvironment& env);

// The one line for a start on none of `tried`.
std::string no_display_line(std::string_view program, const DisplayEnvironment& env,
                            std::span<const std::string> tried);

// Watches the toolkit's start: while it lives, the toolkit's messages and whatever is written to
// standard error are held back. Should the toolkit find no platform that starts, the process
// prints `line` alone and ends with status 1. When it is destroyed after a good start, what was
// held back is passed on, except the failures of platforms tried before the one that started.
class DisplayCheck {
 public:
  DisplayCheck(std::string line, std::string first_platform);
  ~DisplayCheck();
  DisplayCheck(const DisplayCheck&) = delete;
  DisplayCheck& operator=(const DisplayCheck&) = delete;

  struct Held;

 private:
  std::unique_ptr<Held> held_;
};

}  // namespace wufu
