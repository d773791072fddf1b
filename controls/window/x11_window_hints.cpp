/*
 * Writes X11 window-manager properties on a top-level's native window: a skip-taskbar state, Motif
 * hints without the Move function, and a WM_CLASS class name. apply_x11_requests finds the xcb
 * connection, then each helper reads the property already set, merges its request into it and
 * replaces the whole property, so values the toolkit wrote earlier survive. Replies are held in
 * owning pointers freed with free(), as xcb replies require. A build without xcb support compiles
 * apply_x11_requests as a no-op.
 */
#include "controls/window/x11_window_hints.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>
#endif

namespace wufu {

// Example: functions holding all_functions and resize mean every function but resize, so allowed
// is move, minimize, maximize and close; dropping move leaves minimize, maximize and close.
MotifHints without_move(MotifHints hints) {
  constexpr std::uint32_t every = MotifHints::resize | MotifHints::move | MotifHints::minimize |
                                  MotifHints::maximize | MotifHints::close;
  // Without the has_functions flag the window manager allows every function.
  std::uint32_t allowed = every;
  if ((hints.flags & MotifHints::has_functions) != 0) {
    allowed = (hints.functions & MotifHints::all_functions) != 0 ? every & ~hints.functions
                                                                 : hints.functions & every;
  }
  // The result always names functions one by one: allowed lies within every, so the all_functions
  // bit stays clear.
  hints.flags |= MotifHints::has_functions;
  hints.functions = allowed & ~MotifHints::move;
  return hints;
}

#if QT_CONFIG(xcb)

namespace {

struct FreeReply {
  void operator()(void* p) const { std::free(p); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  const Reply<xcb_intern_atom_reply_t> reply(
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The property's value as 32-bit words, or as bytes; empty when it is not set.
template <class Word>
std::vector<Word> property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t name, xcb_atom_t type) {
  // The length of 1024 counts 32-bit units; a reply whose format or type differs from what Word
  // expects yields an empty vector.
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, name, type, 0, 1024), nullptr));
  std::vector<Word> words;
  if (!reply || reply->format != sizeof(Word) * 8 || reply->type != type) return words;
  const auto* value = static_cast<const Word*>(xcb_get_property_value(reply.get()));
  words.assign(value, value + reply->value_len);
  return words;
}

void drop_move(xcb_connection_t* c, xcb_window_t w) {
  const xcb_atom_t motif = atom(c, "_MOTIF_WM_HINTS");
  if (motif == XCB_ATOM_NONE) return;
  MotifHints hints;
  const std::vector<std::uint32_t> set = property<std::uint32_t>(c, w, motif, motif);
  // Fewer than five words leaves all-zero hints, which without_move turns into every function but
  // Move.
  if (set.size() >= 5) {
    hints = MotifHints{set[0], set[1], set[2], static_cast<std::int32_t>(set[3]), set[4]};
  }
  hints = without_move(hints);
  const std::uint32_t words[5] = {hints.flags, hints.functions, hints.decorations,
                                  static_cast<std::uint32_t>(hints.input_mode), hints.status};
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, motif, motif, 32, 5, words);
}

void skip_task_bar(xcb_connection_t* c, xcb_window_t w) {
  const xcb_atom_t state = atom(c, "_NET_WM_STATE");
  const xcb_atom_t skip = atom(c, "_NET_WM_STATE_SKIP_TASKBAR");
  if (state == XCB_ATOM_NONE || skip == XCB_ATOM_NONE) return;
  std::vector<xcb_atom_t> states = property<xcb_atom_t>(c, w, state, XCB_ATOM_ATOM);
  // An atom already in the list leaves the property unwritten; otherwise the list is replaced by
  // the old states plus the new one.
  for (xcb_atom_t s : states) {
    if (s == skip) return;
  }
  states.push_back(skip);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32,
                      static_cast<std::uint32_t>(states.size()), states.data());
}

// WM_CLASS holds the instance name and the class name, each ending in a NUL byte.
void set_window_class(xcb_connection_t* c, xcb_window_t w, const QByteArray& window_class) {
  const std::vector<char> held = property<char>(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
  QByteArray instance(held.data(), static_cast<qsizetype>(held.size()));
  // Keeps the held instance name up to its first NUL, so a held "app\0App\0" with class "Tool"
  // becomes "app\0Tool\0"; an empty instance name takes the class name.
  instance.truncate(instance.indexOf('\0') < 0 ? instance.size() : instance.indexOf('\0'));
  if (instance.isEmpty()) instance = window_class;
  QByteArray value = instance + '\0' + window_class + '\0';
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                      static_cast<std::uint32_t>(value.size()), value.constData());
}

}  // namespace

void apply_x11_requests(QWindow& window, const X11WindowRequests& requests) {
  const auto* x11 =
      qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  // handle() is checked before winId(), which would otherwise create the native window.
  if (x11 == nullptr || x11->connection() == nullptr || window.handle() == nullptr) return;
  xcb_connection_t* c = x11->connection();
  const auto w = static_cast<xcb_window_t>(window.winId());
  if (!requests.task_bar_entry) skip_task_bar(c, w);
  if (!requests.movable) drop_move(c, w);
  // A class name that cannot be held in WM_CLASS (a NUL inside it) keeps the toolkit's.
  if (!requests.window_class.isEmpty() && !requests.window_class.contains('\0')) {
    set_window_class(c, w, requests.window_class);
  }
  // xcb buffers requests; the flush sends them now.
  xcb_flush(c);
}

#else

void apply_x11_requests(QWindow&, const X11WindowRequests&) {}

#endif

}  // namespace wufu
