#include "tests/controls/tab_control/pages_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleFactory>

#include "app/kinds.h"
#include "controls/window/window_widget.h"
#include "format/gbk.h"
#include "format/window_properties.h"
#include "tests/support/window_fixture.h"

namespace wufu::testing {

namespace {

constexpr PropertyCodec plain_codec{
    [](ByteSpan block) -> Result<std::any> { return std::any(block.size() == 1 && block[0] == 1); },
    [](const std::any& p) { return std::any_cast<bool>(p) ? Bytes{1} : Bytes{}; },
    [](const std::any&) { return SourceEntries{}; },
    [](const SourceEntries&) -> Result<std::any> { return std::any(false); },
};

Control* create_plain(const std::any& properties, const CreateContext& context) {
  return new PlainControl(std::any_cast<bool>(properties), context);
}

}  // namespace

PlainControl::PlainControl(bool focusable, const CreateContext& context)
    : ControlWidget(context), focusable_(focusable) {
  setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
}

// The program's own kind of this code.
const Kind& program_kind(std::uint16_t code) {
  return *find_kind(program_kinds(), code);
}

KindRegistry page_kinds() {
  static const Kind kinds[] = {
      program_kind(window_kind_code),
      program_kind(group_box_kind_code),
      program_kind(tab_control_kind_code),
      {plain_kind_code, "plain", plain_codec, &create_plain},
  };
  return kinds;
}

KindRegistry page_kinds_with_stand_ins() {
  static const Kind kinds[] = {
      program_kind(window_kind_code),
      program_kind(group_box_kind_code),
      program_kind(tab_control_kind_code),
      {10, "label stand-in", plain_codec, &create_plain},
      {6, "picture box stand-in", plain_codec, &create_plain},
  };
  return kinds;
}

PagesWindow::PagesWindow(WindowDescription description, KindRegistry kinds)
    : description_(std::make_unique<WindowDescription>(std::move(description))) {
  load(kinds);
}

PagesWindow::PagesWindow(const Bytes& block, KindRegistry kinds) {
  auto d = read_description(block);
  if (!d) {
    error_ = d.error().what;
    return;
  }
  description_ = std::make_unique<WindowDescription>(std::move(d).value());
  load(kinds);
}

void PagesWindow::load(KindRegistry kinds) {
  builder_ = std::make_unique<WindowBuilder>(*description_, kinds);
  auto r = builder_->load(test_window_id);
  if (!r) {
    error_ = r.error().what;
    return;
  }
  window_ = *r;
}

PagesWindow::~PagesWindow() {
  if (window_ != nullptr) {
    QPointer<QWidget> w = window_widget();
    builder_->window_destroyed(window_);
    delete w.data();
  }
}

QWidget* PagesWindow::window_widget() const {
  return dynamic_cast<QWidget*>(window_);
}

Control* PagesWindow::control(ControlId id) const {
  if (window_ == nullptr || window_->controls() == nullptr) return nullptr;
  return window_->controls()->control(id);
}

std::set<ControlId> PagesWindow::shown(const std::vector<ControlId>& ids) const {
  std::set<ControlId> result;
  for (ControlId id : ids) {
    if (Control* c = control(id); c != nullptr && c->is_shown()) result.insert(id);
  }
  return result;
}

TabControlProperties tab_properties(const std::vector<std::string>& captions_utf8,
                                    std::int32_t initial_page) {
  TabControlProperties p;
  p.captions.clear();
  for (const auto& c : captions_utf8) {
    p.captions.push_back(to_gbk(QString::fromStdString(c)).value_or(std::string()));
  }
  p.initial_page = initial_page;
  return p;
}

Bytes tab_block(const TabControlProperties& properties) {
  return layout::write_block(tab_control_layout(), properties);
}

GroupBoxProperties group_properties(const std::string& caption_utf8, std::uint32_t alignment,
                                    ColourValue background) {
  GroupBoxProperties p;
  p.caption = to_gbk(QString::fromStdString(caption_utf8)).value_or(std::string());
  p.caption_alignment = alignment;
  p.background = background;
  return p;
}

Bytes group_block(const GroupBoxProperties& properties) {
  return layout::write_block(group_box_layout(), properties);
}

Record plain_record(ControlId id, ControlId parent, int left, int top, int width, int height,
                    std::uint32_t state, bool focusable) {
  return make_record(id, plain_kind_code, "plain", parent, left, top, width, height, {},
                     focusable ? Bytes{1} : Bytes{}, state);
}

void click_tab(TabControl& tabs, int index) {
  QWidget* strip = tabs.strip();
  const QPointF at = tabs.tab_rect(index).center() - strip->pos();
  const QPointF global = strip->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(strip, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(strip, &release);
}

void darken_palette(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles) {
  QPalette dark = widget.palette();
  for (const auto role : roles) dark.setColor(role, dark.color(role).darker(300));
  widget.setPalette(dark);
}

QStyle* windows_style() {
  static const std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Windows")));
  return style.get();
}

}  // namespace wufu::testing
