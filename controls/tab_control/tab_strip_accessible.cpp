/*
 * Builds what assistive technology sees of a tab strip: a factory gives each multi-row tab bar or
 * TabStrip a page-tab-list interface whose children are its tabs first, then its shown scroll
 * buttons. Each tab's interface is made on first request by child(), registered with the toolkit,
 * and deleted with the strip's interface. The two announce functions send events that name
 * children by the same indices, so they rely on the tabs coming first.
 */
#include "controls/tab_control/tab_strip_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <vector>

#include "controls/tab_control/multi_row_tab_bar.h"
#include "controls/tab_control/tab_strip.h"
#include "platform/accessible_part.h"
#include "platform/accessible_text.h"

namespace wufu {

namespace {

// The strip's scroll buttons that are shown (only the toolkit's tab bar has them).
std::vector<QWidget*> shown_buttons(const QWidget* strip) {
  std::vector<QWidget*> shown;
  // A strip that is no QTabBar yields no buttons, so its children are its tabs alone.
  if (qobject_cast<const QTabBar*>(strip) == nullptr) return shown;
  for (QToolButton* b : strip->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
    // Hidden buttons are left out, so the child count and the buttons' indices change as the
    // buttons appear or vanish.
    if (b->isVisible()) shown.push_back(b);
  }
  return shown;
}

// One tab of the strip; it is no widget of its own.
template <typename Strip>
class TabAccessible : public WidgetPartAccessible<Strip>, public QAccessibleActionInterface {
 public:
  TabAccessible(Strip* strip, int index) : WidgetPartAccessible<Strip>(strip), index_(index) {}

  // The index is fixed at creation; once tabs are removed down to it or below, the interface
  // reports itself invalid and gives no name.
  bool isValid() const override { return strip() != nullptr && index_ < strip()->count(); }

  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) return {};
    return shown_text(strip()->tabText(index_));
  }
  QAccessible::Role role() const override { return QAccessible::PageTab; }
  QAccessible::State valid_state() const override {
    QAccessible::State s;
    s.invisible = !strip()->isVisible();
    s.disabled = !strip()->isEnabled();
    s.selectable = true;
    s.selected = strip()->currentIndex() == index_;
    s.focusable = strip()->focusPolicy() != Qt::NoFocus && strip()->isVisible();
    // Only the selected tab is ever focused, matching focusChild().
    s.focused = s.selected && strip()->hasFocus();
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
    // A press on a tab that no longer exists is ignored.
    if (name == pressAction() && isValid()) strip()->setCurrentIndex(index_);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 protected:
  QRect place() const override { return strip()->tabRect(index_); }

 private:
  Strip* strip() const { return this->widget(); }

  int index_;
};

template <typename Strip>
class StripAccessible : public QAccessibleWidget {
 public:
  explicit StripAccessible(Strip* strip)
      : QAccessibleWidget(strip, QAccessible::PageTabList), strip_(strip) {}
  ~StripAccessible() override {
    for (QAccessible::Id id : tabs_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) return shown_text(strip_->tabText(strip_->currentIndex()));
    return QAccessibleWidget::text(t);
  }
  int childCount() const override {
    // For example, 9 tabs with both scroll buttons shown give 11 children, indices 9 and 10 being
    // the buttons.
    return strip_->count() + static_cast<int>(shown_buttons(strip_).size());
  }
  QAccessibleInterface* child(int index) const override {
    const int count = strip_->count();
    if (index < 0) return nullptr;
    if (index >= count) {
      const std::vector<QWidget*> buttons = shown_buttons(strip_);
      const auto at = static_cast<std::size_t>(index - count);
      // Button interfaces are the toolkit's own, asked for each time rather than kept; an index
      // past the shown buttons gives null.
      return at < buttons.size() ? QAccessible::queryAccessibleInterface(buttons[at]) : nullptr;
    }
    const auto at = static_cast<std::size_t>(index);
    // Grows on demand with 0 marking a tab not yet made: asking for child 4 while two are kept
    // resizes to five, leaving slots 2 and 3 at 0. It never shrinks.
    if (tabs_.size() <= at) tabs_.resize(at + 1, 0);
    if (tabs_[at] == 0) {
      tabs_[at] = QAccessible::registerAccessibleInterface(new TabAccessible<Strip>(strip_, index));
    }
    return QAccessible::accessibleInterface(tabs_[at]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    // Walks every child through child(), which makes any tab interface not yet made.
    for (int i = 0; i < childCount(); ++i) {
      if (this->child(i) == child) return i;
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = strip_->mapFromGlobal(QPoint(x, y));
    // The buttons lie over the tabs they scroll.
    for (QWidget* button : shown_buttons(strip_)) {
      if (button->geometry().contains(at)) return QAccessible::queryAccessibleInterface(button);
    }
    // Off every tab tabAt gives -1, for which child() returns null.
    return child(strip_->tabAt(at));
  }
  QAccessibleInterface* focusChild() const override {
    return strip_->hasFocus() ? child(strip_->currentIndex()) : nullptr;
  }

 private:
  Strip* strip_;
  // The tabs' interfaces, made when first asked for and kept with the strip's.
  mutable std::vector<QAccessible::Id> tabs_;
};

QAccessibleInterface* tab_strip_accessible(const QString&, QObject* object) {
  // Any other object gets null, so the toolkit's usual interface applies to it.
  if (auto* strip = qobject_cast<MultiRowTabBar*>(object)) {
    return new StripAccessible<MultiRowTabBar>(strip);
  }
  if (auto* strip = qobject_cast<TabStrip*>(object)) return new StripAccessible<QTabBar>(strip);
  return nullptr;
}

}  // namespace

void offer_tab_strip_accessibility() {
  install_accessible_factory_once<&tab_strip_accessible>();
}

void announce_tab_selection(QWidget& strip, int previous, int current) {
  if (!QAccessible::isActive()) return;
  // The name goes first, since the strip's name is the selected tab's caption.
  QAccessibleEvent renamed(&strip, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&renamed);
  // The bridge reports each tab's selected state as it is now.
  if (previous >= 0) {
    QAccessibleEvent left(&strip, QAccessible::SelectionRemove);
    left.setChild(previous);
    QAccessible::updateAccessibility(&left);
  }
  if (current >= 0) {
    QAccessibleEvent chosen(&strip, QAccessible::SelectionAdd);
    chosen.setChild(current);
    QAccessible::updateAccessibility(&chosen);
  }
}

void announce_focused_tab_soon(QWidget& strip) {
  if (!QAccessible::isActive()) return;
  // Posted with the strip as context, so the call is dropped if the strip goes first, and runs
  // only after the current event is handled.
  QTimer::singleShot(0, &strip, [at = &strip] {
    // The focus may have moved on before the call runs.
    if (!at->hasFocus() || !QAccessible::isActive()) return;
    QAccessibleInterface* self = QAccessible::queryAccessibleInterface(at);
    if (self == nullptr) return;
    QAccessibleInterface* tab = self->focusChild();
    const int index = tab != nullptr ? self->indexOfChild(tab) : -1;
    if (index < 0) return;
    QAccessibleEvent focused(at, QAccessible::Focus);
    focused.setChild(index);
    QAccessible::updateAccessibility(&focused);
  });
}

}  // namespace wufu
