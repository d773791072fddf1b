/*
 * Builds the accessibility tree of a multi-row tab strip. The strip's interface is a page tab list
 * with one page-tab interface per tab, each made and registered on first request and kept by its
 * index. Each tab interface reads its name, place and selection from the strip by index every time
 * it is asked, and its press action selects that tab. offer_multi_row_tab_bar_accessibility
 * installs the factory that hands out the strip's interface, once per process.
 */
#include "pages/multi_row_tab_bar_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <vector>

#include "pages/multi_row_tab_bar.h"
#include "window/accessible_text.h"

namespace wufu {

namespace {

// One tab of the strip; it is no widget of its own.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TabAccessible(MultiRowTabBar* strip, int index) : strip_(strip), index_(index) {}

  // Valid only while the strip lives and still has a tab at this index, so a kept tab interface
  // reads as invalid once its tab is removed.
  bool isValid() const override { return strip_ != nullptr && index_ < strip_->count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    return strip_ != nullptr ? strip_->window()->windowHandle() : nullptr;
  }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(strip_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return {};
    return shown_text(strip_->tabText(index_));
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    const QRect r = strip_->tabRect(index_);
    return QRect(strip_->mapToGlobal(r.topLeft()), r.size());
  }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QAccessible::State state() const override {
    QAccessible::State s;
    if (!isValid()) {
      s.invalid = true;
      return s;
    }
    // Visibility, enabled state and focusability follow the whole strip, because a tab is no
    // widget of its own; only selected and focused tell the tabs apart.
    s.invisible = !strip_->isVisible();
    s.disabled = !strip_->isEnabled();
    s.selectable = true;
    s.selected = strip_->currentIndex() == index_;
    s.focusable = strip_->focusPolicy() != Qt::NoFocus && strip_->isVisible();
    s.focused = s.selected && strip_->hasFocus();
    return s;
  }

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ActionInterface) {
      return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    // Press is the only action, and it selects the tab through setCurrentIndex.
    if (name == pressAction() && isValid()) strip_->setCurrentIndex(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  QPointer<MultiRowTabBar> strip_;
  int index_;
};

class MultiRowTabBarAccessible : public QAccessibleWidget {
 public:
  explicit MultiRowTabBarAccessible(MultiRowTabBar* strip)
      : QAccessibleWidget(strip, QAccessible::PageTabList), strip_(strip) {}
  ~MultiRowTabBarAccessible() override {
    // Deletes each registered tab interface; an Id of 0 marks a slot that was never asked for.
    for (QAccessible::Id id : tabs_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  QString text(QAccessible::Text t) const override {
    // Named by the caption of the current tab.
    if (t == QAccessible::Name) return shown_text(strip_->tabText(strip_->currentIndex()));
    return QAccessibleWidget::text(t);
  }
  int childCount() const override { return strip_->count(); }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= strip_->count()) return nullptr;
    const auto at = static_cast<std::size_t>(index);
    // The Id list grows to cover the index asked for, and new slots are filled with 0. With four
    // tabs, asking for child(3) first gives four slots with only the last one registered.
    if (tabs_.size() <= at) tabs_.resize(at + 1, 0);
    if (tabs_[at] == 0) {
      tabs_[at] = QAccessible::registerAccessibleInterface(new TabAccessible(strip_, index));
    }
    // The same tab gives the same interface on every call.
    return QAccessible::accessibleInterface(tabs_[at]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int i = 0; i < childCount(); ++i) {
      // Compares by identity, so any child that was never asked for is registered here along the
      // way.
      if (this->child(i) == child) return i;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    // The screen point is mapped into the strip; an index out of range is turned into nullptr by
    // child().
    return child(strip_->tabAt(strip_->mapFromGlobal(QPoint(x, y))));
  }
  QAccessibleInterface* focusChild() const override {
    // The current tab is reported as the focus child only while the strip itself has the focus.
    return strip_->hasFocus() ? child(strip_->currentIndex()) : nullptr;
  }

 private:
  MultiRowTabBar* strip_;
  // The tabs' interfaces, made when first asked for and kept with the strip's.
  mutable std::vector<QAccessible::Id> tabs_;
};

QAccessibleInterface* multi_row_tab_bar_accessible(const QString&, QObject* object) {
  if (auto* strip = qobject_cast<MultiRowTabBar*>(object)) {
    return new MultiRowTabBarAccessible(strip);
  }
  return nullptr;
}

}  // namespace

void offer_multi_row_tab_bar_accessibility() {
  static const bool offered = [] {
    QAccessible::installFactory(&multi_row_tab_bar_accessible);
    return true;
  }();
  (void)offered;
}

}  // namespace wufu
