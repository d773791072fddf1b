#include "controls/tab_control/tab_control.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>

#include <algorithm>

#include "controls/tab_control/page_switch.h"
#include "controls/tab_control/tab_control_accessible.h"
#include "controls/tab_control/tab_strip.h"
#include "format/gbk.h"
#include "platform/kept_image.h"
#include "platform/page_visibility.h"
#include "platform/platform_values.h"
#include "platform/reading_order.h"

namespace wufu {

QTabBar::Shape tab_shape(std::uint32_t tab_position) {
  switch (tab_position) {
    case 1:
      return QTabBar::RoundedSouth;
    case 2:
      return QTabBar::RoundedWest;
    case 3:
      return QTabBar::RoundedEast;
    default:
      return QTabBar::RoundedNorth;
  }
}

TabControl::TabControl(TabControlProperties properties, const CreateContext& context)
    : ControlWidget(context),
      properties_(std::move(properties)),
      controls_(context.controls),
      runs_(page_runs(context.record.common.children)),
      shape_(tab_shape(properties_.tab_position)) {
  // The stored initial page stays as it is; only the selection is clamped.
  const auto first = clamp_page(properties_.initial_page, properties_.captions.size());
  current_ = first ? static_cast<int>(*first) : -1;
  if (properties_.header_hidden != 1) make_strip();
  lay_out();
}

TabControl::~TabControl() {
  // The strip goes after this part of the control; nothing it reports may reach it any more.
  if (strip_ != nullptr) disconnect(strip_, nullptr, this, nullptr);
}

void TabControl::make_strip() {
  const QFont font = make_font(properties_.font);
  if (properties_.multi_line == 1) {
    multi_row_ = new MultiRowTabBar(this);
    multi_row_->setShape(shape_);
    multi_row_->setFont(font);
    for (const auto& caption : properties_.captions) multi_row_->addTab(from_gbk(caption));
    if (current_ >= 0) multi_row_->setCurrentIndex(current_);
    connect(multi_row_, &MultiRowTabBar::tabBarClicked, this, &TabControl::strip_clicked);
    connect(multi_row_, &MultiRowTabBar::currentChanged, this, &TabControl::user_selected);
    strip_ = multi_row_;
  } else {
    single_row_ = new TabStrip(this);
    single_row_->setShape(shape_);
    single_row_->setFont(font);
    single_row_->setUsesScrollButtons(true);
    single_row_->setExpanding(false);
    single_row_->setElideMode(Qt::ElideNone);
    // The frame round the page panel stands in for the strip's own base line.
    single_row_->setDrawBase(false);
    for (const auto& caption : properties_.captions) single_row_->addTab(from_gbk(caption));
    if (current_ >= 0) single_row_->setCurrentIndex(current_);
    connect(single_row_, &QTabBar::tabBarClicked, this, &TabControl::strip_clicked);
    connect(single_row_, &QTabBar::currentChanged, this, &TabControl::user_selected);
    strip_ = single_row_;
  }
  setFocusProxy(strip_);
}

int TabControl::strip_current() const {
  if (single_row_ != nullptr) return single_row_->currentIndex();
  if (multi_row_ != nullptr) return multi_row_->currentIndex();
  return -1;
}

QSize TabControl::strip_size() const {
  if (single_row_ != nullptr) return single_row_->sizeHint();
  if (multi_row_ != nullptr) {
    const bool vertical = shape_ == QTabBar::RoundedWest || shape_ == QTabBar::RoundedEast;
    // The rows run along the whole edge.
    return multi_row_->size_for_edge(vertical ? height() : width());
  }
  return {};
}

QStyleOptionTabWidgetFrame TabControl::frame_option() const {
  QStyleOptionTabWidgetFrame option;
  option.initFrom(this);
  option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
  option.shape = shape_;
  option.tabBarSize = strip_size();
  if (strip_ != nullptr) {
    option.tabBarRect = strip_->geometry();
    option.selectedTabRect = tab_rect(strip_current());
  }
  return option;
}

void TabControl::lay_out() {
  if (strip_ == nullptr) {
    panel_ = QRect();
    return;
  }
  const QStyleOptionTabWidgetFrame option = frame_option();
  strip_->setGeometry(style()->subElementRect(QStyle::SE_TabWidgetTabBar, &option, this));
  panel_ = style()->subElementRect(QStyle::SE_TabWidgetTabPane, &option, this);
  update();
}

QRect TabControl::tab_rect(int index) const {
  QRect r;
  if (single_row_ != nullptr) r = single_row_->tabRect(index);
  if (multi_row_ != nullptr) r = multi_row_->tabRect(index);
  return r.isValid() ? r.translated(strip_->pos()) : QRect();
}

void TabControl::user_selected(int index) {
  if (index < 0 || index == current_) return;
  emit page_switching(current_, index);
  current_ = index;
  emit page_switched(index);
  update();  // the frame meets the newly selected tab
  show_current_page();
}

void TabControl::set_current_page(int page) {
  const auto p = clamp_page(page, properties_.captions.size());
  current_ = p ? static_cast<int>(*p) : -1;
  if (current_ >= 0) {
    const QSignalBlocker quiet(strip_);
    if (single_row_ != nullptr) single_row_->setCurrentIndex(current_);
    if (multi_row_ != nullptr) multi_row_->setCurrentIndex(current_);
    update();
  }
  show_current_page();
}

void TabControl::apply_current_page(bool move_focus) {
  const auto page = static_cast<std::size_t>(current_ < 0 ? 0 : current_);
  // The focus on a page control (a text or picture that Tab reached for a screen reader).
  QPointer<QWidget> focused = QApplication::focusWidget();
  const bool focus_on_page = focused != nullptr && strip_ != nullptr && focused != strip_ &&
                             isAncestorOf(focused) && !strip_->isAncestorOf(focused);
  const PageSwitch done = show_page(controls_, runs_, page, this);
  for (const auto* changed : {&done.hidden, &done.shown}) {
    for (const SwitchedControl& c : *changed) {
      if (auto* w = dynamic_cast<QWidget*>(c.control)) {
        announce_page_visibility(*w, changed == &done.shown);
      }
    }
  }
  if (strip_ == nullptr) {
    // Without a strip nothing is drawn under the page controls; the window repaints where the
    // hidden ones were.
    for (const SwitchedControl& c : done.hidden) {
      if (auto* w = dynamic_cast<QWidget*>(c.control); w != nullptr && w->parentWidget()) {
        w->parentWidget()->update(w->geometry());
      }
    }
    return;
  }
  if (move_focus) {
    if (Control* focus = page_focus_target(controls_, done.shown)) focus->take_focus();
  }
  // A text or picture that had the focus went with its page: the focus goes to the strip, on the
  // new page's tab, not wherever the toolkit passed it on, unless the switch gave it to a control
  // of the new page.
  if (focus_on_page && (focused == nullptr || !focused->isVisible())) {
    const QWidget* now = QApplication::focusWidget();
    const bool on_new_page = now != nullptr && now != focused && now->isVisible() &&
                             isAncestorOf(now) && !strip_->isAncestorOf(now) && now != strip_;
    if (now != strip_ && !on_new_page) take_focus();
  }
}

std::vector<QWidget*> TabControl::children_in_reading_order() const {
  std::vector<QWidget*> order;
  if (strip_ != nullptr) order.push_back(strip_);
  const auto placed = [&](const QWidget* w) {
    return std::find(order.begin(), order.end(), w) != order.end();
  };
  const bool right_to_left = layoutDirection() == Qt::RightToLeft;
  for (const PageRun& run : runs_) {
    std::vector<QWidget*> page;
    std::vector<QRect> places;
    for (ControlId id : run) {
      auto* w = dynamic_cast<QWidget*>(controls_.control(id));
      if (w == nullptr || w == this || w->parentWidget() != this || placed(w) ||
          std::find(page.begin(), page.end(), w) != page.end()) {
        continue;
      }
      page.push_back(w);
      places.push_back(w->geometry());
    }
    for (std::size_t i : reading_order(places, right_to_left)) order.push_back(page[i]);
  }
  for (QObject* child : children()) {
    auto* w = qobject_cast<QWidget*>(child);
    if (w != nullptr && !w->isWindow() && !placed(w)) order.push_back(w);
  }
  return order;
}

bool TabControl::switch_page(int step) {
  const int count = page_count();
  if (strip_ == nullptr || count < 2 || !isVisible() || !isEnabled()) return false;
  const int from = current_ < 0 ? 0 : current_;
  const int to = ((from + step) % count + count) % count;
  // Through the strip, so that the switch reports and shows its page as a click's does.
  if (single_row_ != nullptr) single_row_->setCurrentIndex(to);
  if (multi_row_ != nullptr) multi_row_->setCurrentIndex(to);
  return true;
}

void TabControl::take_focus() {
  if (strip_ != nullptr) strip_->setFocus(Qt::OtherFocusReason);
}

void TabControl::paintEvent(QPaintEvent* event) {
  if (strip_ == nullptr) {
    if (properties_.background_filled == 1) {
      QPainter painter(this);
      painter.fillRect(rect(), resolve_background_colour(properties_.background, this));
    }
    return;
  }
  QPainter painter(this);
  QStyleOptionTabWidgetFrame option = frame_option();
  option.rect = panel_;
  draw_panel_frame(painter, option, event->rect());
}

void TabControl::draw_panel_frame(QPainter& painter, const QStyleOptionTabWidgetFrame& option,
                                  const QRect& painted) {
  if (option.rect.isEmpty()) return;
  // Kept at the pixmap's origin: the rectangles it is drawn from are taken relative to it.
  const QPoint origin = option.rect.topLeft();
  QStyleOptionTabWidgetFrame at_origin = option;
  at_origin.rect.moveTopLeft(QPoint(0, 0));
  at_origin.tabBarRect.translate(-origin);
  at_origin.selectedTabRect.translate(-origin);
  const qreal ratio = painted_device_ratio(painter, *this);
  KeptImage<FrameLook>::Key key{
      image_basis(*this, at_origin.rect.size(), ratio),
      {at_origin.tabBarRect, at_origin.selectedTabRect, at_origin.tabBarSize, at_origin.shape,
       at_origin.lineWidth, at_origin.midLineWidth, static_cast<int>(at_origin.state),
       mapTo(window(), origin)}};
  // The strip's kept image holds the frame beneath it: drawn otherwise than at the last paint,
  // the strip paints afresh. This control paints before its strip does.
  if (single_row_ != nullptr && !frame_.painted_before(key)) single_row_->forget_kept_image();
  const bool allowed =
      keeps_image(ratio, *this, at_origin.rect.size()) && only_ancestors_beneath(*this);
  const QPixmap* kept = frame_.for_paint(std::move(key), allowed, [&] {
    // Opaque: what lies beneath the panel, then the frame over it, as a repaint paints them,
    // so that every pixel comes out as it does there and a paint copies it.
    QPixmap image(at_origin.rect.size() * ratio);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    render_beneath(image, *this, option.rect);
    QPainter on_image(&image);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &at_origin, &on_image, this);
    on_image.end();
    return image;
  });
  if (kept != nullptr) {
    draw_kept_image(painter, origin, *kept, kept->rect());
    return;
  }
  paint_in_bands(painter, option.rect & painted, [&](const QRect&) {
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &painter, this);
  });
}

void TabControl::resizeEvent(QResizeEvent* event) {
  lay_out();
  QWidget::resizeEvent(event);
}

void TabControl::changeEvent(QEvent* event) {
  if (event->type() == QEvent::StyleChange) {
    // The new style draws its own frame.
    frame_.forget();
    lay_out();
  }
  QWidget::changeEvent(event);
}

Control* create_tab_control(const TabControlProperties& properties, const CreateContext& context) {
  if (window_widget(context) == nullptr) return nullptr;
  offer_tab_control_accessibility();
  return new TabControl(properties, context);
}

std::vector<ControlId> controls_past_first_page(const Record& record) {
  const std::vector<PageRun> runs = page_runs(record.common.children);
  std::vector<ControlId> hidden;
  for (std::size_t run = 1; run < runs.size(); ++run) {
    hidden.insert(hidden.end(), runs[run].begin(), runs[run].end());
  }
  return hidden;
}

}  // namespace wufu
