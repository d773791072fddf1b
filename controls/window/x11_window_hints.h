// What the window asks of an X11 window manager beyond what the toolkit's window flags say: no
// task-bar entry, no Move, and a window class of its own. Elsewhere (Wayland, offscreen) nothing
// is asked: no protocol there carries these requests.
#pragma once

#include <QByteArray>
#include <QWindow>

#include <cstdint>

namespace wufu {

// The Motif window manager hints (the _MOTIF_WM_HINTS property), five 32-bit words.
struct MotifHints {
  static constexpr std::uint32_t has_functions = 1u << 0;
  static constexpr std::uint32_t all_functions = 1u << 0;  // in `functions`: all but those named
  static constexpr std::uint32_t resize = 1u << 1;
  static constexpr std::uint32_t move = 1u << 2;
  static constexpr std::uint32_t minimize = 1u << 3;
  static constexpr std::uint32_t maximize = 1u << 4;
  static constexpr std::uint32_t close = 1u << 5;

  std::uint32_t flags = 0;
  std::uint32_t functions = 0;
  std::uint32_t decorations = 0;
  std::int32_t input_mode = 0;
  std::uint32_t status = 0;

  friend bool operator==(const MotifHints&, const MotifHints&) = default;
};

// The same hints with the Move function taken away and every other function they allow kept,
// named one by one: window managers such as openbox read the functions only as such a list.
MotifHints without_move(MotifHints hints);

struct X11WindowRequests {
  bool task_bar_entry = true;
  bool movable = true;
  // The class part of WM_CLASS (UTF-8); empty keeps the toolkit's.
  QByteArray window_class;
};

// Sets the requests on the window's native X11 window. Called before the window is mapped (its
// _NET_WM_STATE is then the window's own to set) and after the toolkit has written its own
// hints, which it merges with or leaves alone. Does nothing off X11 or without a native window.
void apply_x11_requests(QWindow& window, const X11WindowRequests& requests);

}  // namespace wufu
