// Accessible interfaces for the parts of a widget that are no widgets of their own, and the
// installing of the interface factories.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace wufu {

// A part of a widget that a reader sees as an object of its own (a tab of a strip, a box's
// caption) but that is drawn by the widget: no object behind it, no children, in the widget's
// window, and the widget's interface for its parent. The widget is held weakly, since a reader
// may keep the part's interface after the widget is gone; each kind says what makes it valid.
template <typename Widget>
class WidgetPartAccessible : public QAccessibleInterface {
 public:
  explicit WidgetPartAccessible(Widget* widget) : widget_(widget) {}

  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return widget_ != nullptr ? widget_->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(widget_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  // Its texts come from the widget's stored data; a reader does not change them.
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!this->isValid()) return {};
    return on_screen(place());
  }
  // A part that is no longer there (its widget gone, or what it stood for removed) says only so.
  QAccessible::State state() const override {
    if (this->isValid()) return valid_state();
    QAccessible::State s;
    s.invalid = true;
    return s;
  }

 protected:
  // Null once the widget is gone.
  Widget* widget() const { return widget_.data(); }
  // Where the part is drawn, in the widget's pixels; asked only while the part is valid.
  virtual QRect place() const = 0;
  // The part's state while it is valid.
  virtual QAccessible::State valid_state() const = 0;
  // A rectangle in the widget's pixels, on the screen.
  QRect on_screen(const QRect& in_widget) const {
    return QRect(widget_->mapToGlobal(in_widget.topLeft()), in_widget.size());
  }

 private:
  QPointer<Widget> widget_;
};

// The interface factory of a kind whose widgets are all of class `Widget` and whose interface is
// `Accessible`, made from the widget.
template <typename Widget, typename Accessible>
QAccessibleInterface* make_accessible(const QString&, QObject* object) {
  if (auto* widget = dynamic_cast<Widget*>(object)) return new Accessible(widget);
  return nullptr;
}

// Installs `factory` the first time a kind offers its interfaces; later offers do nothing, so
// that each kind can offer them wherever one of its widgets is made.
template <QAccessible::InterfaceFactory factory>
void install_accessible_factory_once() {
  static const bool installed = [] {
    QAccessible::installFactory(factory);
    return true;
  }();
  (void)installed;
}

}  // namespace wufu
