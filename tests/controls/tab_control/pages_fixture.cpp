/*
 * Test helpers for windows with tab controls. They provide a kind registry where the label and
 * picture box codes build PlainControl widgets, and property structs made from UTF-8 captions
 * converted to GBK and written as blocks through the same layouts the reader parses. They also
 * offer a query of which listed controls are shown, a synthetic tab click, and a palette and a
 * style for painting tests. page_kinds_with_stand_ins starts from page_kinds and changes only the
 * label entry.
 */
#include "tests/controls/tab_control/pages_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleFactory>

#include "app/kinds.h"
#include "controls/window/window_widget.h"
#include "format/gbk.h"
#include "format/window_properties.h"
#include "tests/support/window_fixture.h"

namespace wufu::testing {

namespace {

// The properties are ignored; the template flag alone decides whether the widget takes the focus.
template <bool focusable, class P>
Control* create_plain(const P&, const CreateContext& context) {
  return new PlainControl(focusable, context);
}

}  // namespace

PlainControl::PlainControl(bool focusable, const CreateContext& context)
    : ControlWidget(context), focusable_(focusable) {
  // StrongFocus accepts the focus by Tab and by click; NoFocus never takes it.
  setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
}

KindRegistry page_kinds() {
  KindRegistry kinds = program_kinds();
  // Each registry entry is found by its properties type and only its create function is replaced,
  // so the label's code makes a focusable plain widget and the picture box's code a non-focusable
  // one.
  std::get<KindCreate<LabelProperties>>(kinds).create = &create_plain<true, LabelProperties>;
  std::get<KindCreate<PictureBoxProperties>>(kinds).create =
      &create_plain<false, PictureBoxProperties>;
  return kinds;
}

KindRegistry page_kinds_with_stand_ins() {
  KindRegistry kinds = page_kinds();
  // Here the label's code also makes a non-focusable plain widget.
  std::get<KindCreate<LabelProperties>>(kinds).create = &create_plain<false, LabelProperties>;
  return kinds;
}

std::set<ControlId> PagesWindow::shown(const std::vector<ControlId>& ids) const {
  std::set<ControlId> result;
  for (ControlId id : ids) {
    // An id with no control is left out, just as a hidden one is.
    if (Control* c = control(id); c != nullptr && c->is_shown()) result.insert(id);
  }
  return result;
}

TabControlProperties tab_properties(const std::vector<std::string>& captions_utf8,
                                    std::int32_t initial_page) {
  TabControlProperties p;
  // Cleared first so the result holds exactly the given captions, whatever a default-made struct
  // starts with.
  p.captions.clear();
  for (const auto& c : captions_utf8) {
    // A caption that cannot be converted to GBK becomes empty instead of failing.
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
  return make_record(id, focusable ? focusable_plain_kind_code : plain_kind_code, "plain", parent,
                     left, top, width, height, {}, {}, state);
}

void click_tab(TabControl& tabs, int index) {
  QWidget* strip = tabs.strip();
  // tab_rect is in tab control coordinates; subtracting the strip's position gives the point
  // inside the strip that the events carry.
  const QPointF at = tabs.tab_rect(index).center() - strip->pos();
  const QPointF global = strip->mapToGlobal(at);
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(strip, &press);
  // On release no button is still held, so the buttons argument is NoButton.
  QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(strip, &release);
}

void darken_palette(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles) {
  QPalette dark = widget.palette();
  // darker(300) divides each colour's brightness by three.
  for (const auto role : roles) dark.setColor(role, dark.color(role).darker(300));
  widget.setPalette(dark);
}

QStyle* windows_style() {
  // The style is made on the first call and kept for the rest of the program's run.
  static const std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Windows")));
  return style.get();
}

}  // namespace wufu::testing
