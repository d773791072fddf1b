// The window kind's live window: a top-level widget made from record 0 of a window. It is the
// parent of the window's control widgets; the loaded window owns it, so closing it hides it
// (the toolkit's default) and says so, and it goes with the loaded window.
#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <memory>

#include "format/window_properties.h"
#include "loading/builder.h"
#include "loading/control.h"
#include "loading/kind.h"

namespace wufu {

class WindowBackground;

class WindowWidget : public QWidget, public WindowControl {
  Q_OBJECT

 public:
  // `controls` is the window's control table, which outlives the window.
  WindowWidget(WindowProperties properties, const Record& record, const ControlLookup& controls);
  ~WindowWidget() override;

  const WindowProperties& properties() const { return properties_; }
  // The outer rectangle the window asks for on the screen: stored or centred place, stored size.
  QRect requested_frame() const;

  // Control
  void move_into(Control*, int, int) override {}
  void stack_behind(Control&) override {}
  void stack_on_top() override {}
  void set_shown(bool shown) override { setVisible(shown); }
  bool is_shown() const override { return isVisible(); }
  void set_pointer(std::span<const std::uint8_t> pointer_data) override;

  // WindowControl
  const ControlLookup* controls() const override { return &controls_; }
  void show_window() override;
  // Open until it is closed; a closed window waits for its deletion.
  bool is_open() const override { return !closed_; }
  void restore_or_activate() override;
  const void* focus_token() const override;
  void restore_focus(const void* token) override;

  // The desktop's palette, or the standard light one when the desktop's face colour leaves a
  // stored text colour of a control unreadable; chosen when the window is shown and again at
  // every change of the desktop's palette.
  void choose_palette();

  // The address F1 opens, or an empty one when F1 opens nothing.
  QUrl help_address() const;

 signals:
  // The window was closed (by the user, Esc or close()); it is hidden now and no longer open.
  void closed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  // Keys the window looks at before they reach the focused control; true when used up.
  bool window_key(QKeyEvent* key);
  void move_focus(bool forward);
  // Moves the page of the paged container that holds the focus, else of the window's first one
  // that can; true when a page moved.
  bool move_page(int step);

  WindowProperties properties_;
  const Record& record_;
  const ControlLookup& controls_;
  // The background picture; nullptr when the window has none.
  std::unique_ptr<WindowBackground> background_;
  bool closed_ = false;
};

// The window widget of a loaded window.
WindowWidget& window_widget(const LoadedWindow& loaded);

// The window kind's create operation.
WindowControl* create_window_widget(const WindowProperties& properties,
                                    const CreateContext& context);

}  // namespace wufu
