#include "controls/window/window_widget.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QIcon>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QUrl>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <vector>

#include "controls/window/maximise_refusal.h"
#include "controls/window/program_icon.h"
#include "controls/window/window_background.h"
#include "controls/window/window_shape.h"
#include "controls/window/window_widget_accessible.h"
#include "controls/window/x11_window_hints.h"
#include "format/description.h"
#include "format/gbk.h"
#include "format/help_file.h"
#include "pictures/window_picture_budget.h"
#include "platform/kept_image.h"
#include "platform/mouse_pointer.h"
#include "platform/platform_values.h"
#include "platform/readable_palette.h"
#include "platform/reading_order.h"
#include "platform/widget_geometry.h"

namespace wufu {

namespace {

Qt::WindowFlags frame_flags(const WindowProperties& p) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint;
  if (p.border == 0) return flags | Qt::FramelessWindowHint;
  const bool title_bar = !p.title.empty() || p.control_button == 1;
  if (title_bar) flags |= Qt::WindowTitleHint;
  if (p.control_button == 1) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (p.minimize_button == 1) flags |= Qt::WindowMinimizeButtonHint;
  if (p.maximize_button == 1) flags |= Qt::WindowMaximizeButtonHint;
  if (p.border == 3 || p.border == 4) flags |= Qt::Tool;
  if (p.always_on_top == 1) flags |= Qt::WindowStaysOnTopHint;
  return flags;
}

bool sizable(const WindowProperties& p) {
  return p.border == 1 || p.border == 3 || p.border == 5;
}

QIcon icon_from(const Bytes& ico) {
  // The program's own icon is offered at every size it is drawn at, so that task switchers and
  // docks need not scale the 128 px image.
  if (is_program_icon(ico)) return program_icon();
  if (!ico.empty()) {
    QPixmap pixmap;
    if (pixmap.loadFromData(ico.data(), static_cast<uint>(ico.size()), "ICO")) {
      return QIcon(pixmap);
    }
  }
  // A window without icon data shows the program's own icon.
  return program_icon();
}

// The page keys: Ctrl+Tab and Ctrl+PageDown go one page on, Ctrl+Shift+Tab and Ctrl+PageUp one
// page back; 0 for any other key.
int page_step(const QKeyEvent& key) {
  const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  const Qt::KeyboardModifiers ctrl_shift = Qt::ControlModifier | Qt::ShiftModifier;
  switch (key.key()) {
    case Qt::Key_Tab:
      if (modifiers == ctrl) return 1;
      return modifiers == ctrl_shift ? -1 : 0;
    case Qt::Key_Backtab:
      return modifiers == ctrl_shift ? -1 : 0;
    case Qt::Key_PageDown:
      return modifiers == ctrl ? 1 : 0;
    case Qt::Key_PageUp:
      return modifiers == ctrl ? -1 : 0;
    default:
      return 0;
  }
}

}  // namespace

WindowWidget::WindowWidget(WindowProperties properties, const Record& record,
                           const ControlLookup& controls)
    : QWidget(nullptr, frame_flags(properties)),
      properties_(std::move(properties)),
      record_(record),
      controls_(controls) {
  setWindowTitle(from_gbk(properties_.title));
  if (!properties_.class_name.empty()) setObjectName(from_gbk(properties_.class_name));
  const ClientSize client = client_size_for(properties_, widget_size(record_.common.width),
                                            widget_size(record_.common.height));
  if (sizable(properties_)) {
    resize(client.width, client.height);
  } else {
    setFixedSize(client.width, client.height);
  }
  const QRect frame = requested_frame();
  move(frame.topLeft());
  setWindowIcon(icon_from(properties_.icon));
  setFont(default_gui_font());
  if (properties_.shape == 1) setMask(ellipse_region(size()));
  if (!properties_.background_picture.empty()) {
    background_ = std::make_unique<WindowBackground>(properties_.background_picture,
                                                     *window_picture_budget(*this));
  }
  setEnabled(!record_.common.disabled());
  // Without a maximise button the window is not maximised, unless it is shown so.
  if (properties_.maximize_button != 1 && properties_.position != 3) refuse_maximise(*this);
  qApp->installEventFilter(this);
}

WindowWidget::~WindowWidget() {
  qApp->removeEventFilter(this);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted() && !closed_) {
    closed_ = true;
    emit closed();
  }
}

QRect WindowWidget::requested_frame() const {
  const auto& f = record_.common;
  const int width = widget_size(f.width);
  const int height = widget_size(f.height);
  QPoint place(widget_place(f.left), widget_place(f.top));
  if (properties_.position == 1) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect full = screen != nullptr ? screen->geometry() : QRect(0, 0, width, height);
    const ScreenPoint p = centred_on_screen(full.width(), full.height(), width, height);
    place = full.topLeft() + QPoint(p.x, p.y);
  }
  return QRect(place, QSize(width, height));
}

void WindowWidget::set_pointer(std::span<const std::uint8_t> pointer_data) {
  setCursor(mouse_pointer(pointer_data, this));
}

void WindowWidget::choose_palette() {
  std::vector<QColor> text_colours;
  for (const QObject* child : findChildren<QObject*>()) {
    if (const auto* control = dynamic_cast<const DrawsOnFaceColour*>(child)) {
      const std::vector<QColor> colours = control->text_colours_on_face();
      text_colours.insert(text_colours.end(), colours.begin(), colours.end());
    }
  }
  const std::optional<QPalette> chosen =
      readable_palette(QApplication::palette(), light_palette(), text_colours);
  if (chosen) {
    setPalette(*chosen);
  } else if (testAttribute(Qt::WA_SetPalette)) {
    setPalette(QPalette());  // back to the desktop's
  }
}

bool WindowWidget::event(QEvent* event) {
  const bool used = QWidget::event(event);
  // Sent to top-level widgets only, when the desktop's palette has changed.
  if (event->type() == QEvent::ApplicationPaletteChange) choose_palette();
  // Likewise for the application's font: the window's own font follows it, and with it every
  // control that draws in the window's font or, without a font description, in the default one.
  if (event->type() == QEvent::ApplicationFontChange) setFont(default_gui_font());
  return used;
}

void WindowWidget::show_window() {
  choose_palette();
  switch (properties_.position) {
    case 2:
      showMinimized();
      break;
    case 3:
      showMaximized();
      break;
    default:
      // A window shown for the first time is on top already; showing activates it.
      show();
      activateWindow();
      break;
  }
}

void WindowWidget::restore_or_activate() {
  if (isMinimized()) {
    showNormal();
  } else {
    activateWindow();
    raise();
  }
}

// The window's own focus child, which is known before the window is active (the application's
// focus widget changes only once the window manager has activated it).
const void* WindowWidget::focus_token() const {
  return focusWidget();
}

void WindowWidget::restore_focus(const void* token) {
  // The token is only compared against the widgets that still exist.
  for (QWidget* w : findChildren<QWidget*>()) {
    if (w == token) {
      w->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  if (token == this) setFocus(Qt::OtherFocusReason);
}

bool WindowWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget != nullptr && widget->window() == this) {
      auto* key = static_cast<QKeyEvent*>(event);
      if (event->type() == QEvent::ShortcutOverride) {
        // Claim the window's keys before any shortcut sees them.
        const int k = key->key();
        if (k == Qt::Key_Escape || k == Qt::Key_Tab || k == Qt::Key_Backtab ||
            page_step(*key) != 0) {
          event->accept();
        }
        return false;
      }
      return window_key(key);
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool WindowWidget::window_key(QKeyEvent* key) {
  if (const int step = page_step(*key); step != 0) return move_page(step);
  const bool shift = (key->modifiers() & Qt::ShiftModifier) != 0;
  switch (key->key()) {
    case Qt::Key_Tab:
      move_focus(!shift);
      return true;
    case Qt::Key_Backtab:
      move_focus(false);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (properties_.enter_moves_focus != 1) return false;
      move_focus(!shift);
      return true;
    case Qt::Key_Escape:
      if (properties_.esc_closes != 1) return false;
      close();
      return true;
    case Qt::Key_F1:
      if (properties_.f1_opens_help != 1) return false;
      if (const QUrl help = help_address(); !help.isEmpty()) QDesktopServices::openUrl(help);
      return true;
    default:
      return false;
  }
}

bool WindowWidget::move_page(int step) {
  // The paged container that holds the focus, the innermost first ...
  for (QWidget* w = focusWidget(); w != nullptr && w != this; w = w->parentWidget()) {
    if (auto* control = dynamic_cast<Control*>(w); control != nullptr) {
      if (control->switch_page(step)) return true;
    }
  }
  // ... else the window's first one, in record order, that can switch.
  for (std::size_t i = 1; i < controls_.size(); ++i) {
    if (Control* control = controls_.control_at(i); control != nullptr) {
      if (control->switch_page(step)) return true;
    }
  }
  return false;
}

void WindowWidget::move_focus(bool forward) {
  // Tab-stop controls that are visible and enabled, in tab order (record order among equals).
  // While an assistive technology is active, also every control that takes the focus and every
  // text and picture, in reading order: a screen reader speaks each as Tab reaches it.
  const bool reading = QAccessible::isActive();
  struct Stop {
    std::uint32_t order;
    QWidget* widget;
  };
  std::vector<Stop> stops;
  for (std::size_t i = 1; i < controls_.size(); ++i) {
    const Record& r = controls_.record_at(i);
    Control* control = controls_.control_at(i);
    auto* w = dynamic_cast<QWidget*>(control);
    if (w == nullptr || !w->isVisible() || !w->isEnabled()) continue;
    if (r.common.tab_stop() || (reading && (control->takes_focus() || control->read_on_tab()))) {
      stops.push_back({r.common.tab_order, w});
    }
  }
  if (stops.empty()) return;
  if (reading) {
    // Where each stop shows what takes the focus (a tab control's strip, not its whole area).
    std::vector<QRect> places;
    for (const Stop& s : stops) {
      const QWidget* shown = s.widget->focusProxy() != nullptr ? s.widget->focusProxy() : s.widget;
      places.emplace_back(shown->mapTo(this, QPoint()), shown->size());
    }
    std::vector<Stop> ordered;
    for (std::size_t i : reading_order(places, layoutDirection() == Qt::RightToLeft)) {
      ordered.push_back(stops[i]);
    }
    stops = std::move(ordered);
  } else {
    std::stable_sort(stops.begin(), stops.end(),
                     [](const Stop& a, const Stop& b) { return a.order < b.order; });
  }
  QWidget* focused = QApplication::focusWidget();
  std::size_t at = stops.size();
  for (std::size_t i = 0; i < stops.size(); ++i) {
    // A control whose focus proxy has the focus (the strip of a tab control) has it too.
    for (QWidget* w = stops[i].widget; w != nullptr; w = w->focusProxy()) {
      if (w == focused) at = i;
    }
  }
  std::size_t next = 0;
  if (at == stops.size()) {
    next = forward ? 0 : stops.size() - 1;
  } else {
    next = forward ? (at + 1) % stops.size() : (at + stops.size() - 1) % stops.size();
  }
  stops[next].widget->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

QUrl WindowWidget::help_address() const {
  if (properties_.f1_opens_help != 1) return {};
  return help_url(from_gbk(properties_.help_file), properties_.help_topic, description_folder());
}

void WindowWidget::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const QColor background = resolve_background_colour(properties_.background, this);
  paint_in_bands(painter, event->rect() & rect(),
                 [&](const QRect& band) { painter.fillRect(band, background); });
  if (background_) {
    background_->paint(painter, rect(), properties_.picture_mode, background, screen_depth(*this));
  }
}

// Before the window is mapped, after the toolkit has made its native window and written its own
// hints: what the window manager is asked beyond them.
void WindowWidget::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (event->spontaneous() || windowHandle() == nullptr) return;
  X11WindowRequests requests;
  requests.task_bar_entry = properties_.show_in_task_bar != 0;
  requests.movable = properties_.movable != 0;
  requests.window_class = from_gbk(properties_.class_name).toUtf8();
  apply_x11_requests(*windowHandle(), requests);
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
  // A window that may not be moved is not moved from its client area either.
  if (properties_.drag_anywhere == 1 && properties_.movable != 0 &&
      event->button() == Qt::LeftButton && windowHandle()) {
    windowHandle()->startSystemMove();
    return;
  }
  QWidget::mousePressEvent(event);
}

WindowControl* create_window_widget(const WindowProperties& properties,
                                    const CreateContext& context) {
  offer_window_widget_accessibility();
  return new WindowWidget(properties, context.record, context.controls);
}

WindowWidget& window_widget(const LoadedWindow& loaded) {
  return dynamic_cast<WindowWidget&>(loaded.window_control());
}

}  // namespace wufu
