// The part of Control that every kind's widget does the same way: placing, stacking, showing
// and the pointer. A kind's widget derives from ControlWidget.
#pragma once

#include <QCursor>
#include <QWidget>

#include "format/gbk.h"
#include "loading/control.h"
#include "loading/kind.h"
#include "platform/mouse_pointer.h"
#include "platform/widget_geometry.h"

namespace wufu {

// The window's widget, the parent of every control until the builder moves it into a container.
inline QWidget* window_widget(const CreateContext& context) {
  return dynamic_cast<QWidget*>(context.window);
}

class ControlWidget : public QWidget, public Control {
 public:
  // Created hidden at its stored place and size, clipped against its siblings, disabled as the
  // record says, and named as its record is.
  explicit ControlWidget(const CreateContext& context) : QWidget(window_widget(context)) {
    const auto& f = context.record.common;
    window_ = window_widget(context);
    // The control's stored name (图片框8), by which its accessible description is found.
    setObjectName(from_gbk(f.name));
    setAttribute(Qt::WA_ShowWithoutActivating);
    hide();
    setGeometry(widget_place(f.left), widget_place(f.top), widget_size(f.width),
                widget_size(f.height));
    setEnabled(!f.disabled());
  }

  void move_into(Control* container, int left, int top) override {
    QWidget* parent = container != nullptr ? dynamic_cast<QWidget*>(container) : window_;
    if (parent != nullptr && parent != parentWidget()) setParent(parent);
    move(widget_place(left), widget_place(top));
  }
  void stack_behind(Control& sibling) override {
    if (auto* w = dynamic_cast<QWidget*>(&sibling);
        w != nullptr && w->parentWidget() == parentWidget()) {
      stackUnder(w);
    }
  }
  void stack_on_top() override { raise(); }
  void set_shown(bool shown) override {
    if (shown) {
      show();
    } else {
      hide();
    }
  }
  // Shown as far as the control itself goes; its container may still hide it.
  bool is_shown() const override { return !isHidden(); }
  // The pointer its record's pointer data makes (the standard arrow for number 0).
  void set_pointer(std::span<const std::uint8_t> pointer_data) override {
    setCursor(mouse_pointer(pointer_data, window_));
  }

 protected:
  QWidget* window_ = nullptr;
};

}  // namespace wufu
