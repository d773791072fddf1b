// Fixtures for the page-structure tests: a kind registry of the window, the tab control, the
// group box and a plain stand-in control kind; windows loaded through it; hand-made tab
// controls and group boxes; and clicks on tabs.
#pragma once

#include <QWidget>

#include <QPalette>
#include <QStyle>

#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/group_box/group_box.h"
#include "controls/tab_control/tab_control.h"
#include "format/description.h"
#include "loading/builder.h"
#include "tests/support/window_fixture.h"

namespace wufu::testing {

// Kind codes of the stand-in control, a plain widget: under the picture box's code it does not
// take the keyboard focus, under the label's it does.
constexpr std::uint16_t plain_kind_code = picture_box_kind_code;
constexpr std::uint16_t focusable_plain_kind_code = label_kind_code;

class PlainControl : public ControlWidget {
 public:
  PlainControl(bool focusable, const CreateContext& context);
  bool takes_focus() const override { return focusable_; }
  void take_focus() override { setFocus(Qt::OtherFocusReason); }

 private:
  bool focusable_;
};

// The window, tab control and group box kinds, and the stand-ins under their codes.
KindRegistry page_kinds();
// The same, with the stand-in also under the label and picture box kind codes, so that the
// stored description loads with its real tab control and group box whatever those kinds do.
KindRegistry page_kinds_with_stand_ins();

// A window loaded through the page kinds (or another registry) and the program's builder.
class PagesWindow : public LoadedWindow {
 public:
  PagesWindow(WindowDescription description, KindRegistry kinds = page_kinds())
      : LoadedWindow(std::move(description), kinds) {}
  PagesWindow(const Bytes& block, KindRegistry kinds) : LoadedWindow(block, kinds) {}

  TabControl* tab_control(ControlId id) const { return dynamic_cast<TabControl*>(control(id)); }
  GroupBox* group_box(ControlId id) const { return dynamic_cast<GroupBox*>(control(id)); }
  // The ids among `ids` whose controls are shown (as far as they themselves go).
  std::set<ControlId> shown(const std::vector<ControlId>& ids) const;
};

// A tab control's properties with these captions (UTF-8) and initial page.
TabControlProperties tab_properties(const std::vector<std::string>& captions_utf8,
                                    std::int32_t initial_page = 0);
Bytes tab_block(const TabControlProperties& properties);
GroupBoxProperties group_properties(const std::string& caption_utf8, std::uint32_t alignment = 0,
                                    ColourValue background = unset_colour);
Bytes group_block(const GroupBoxProperties& properties);
// A stand-in control record; state defaults to visible.
Record plain_record(ControlId id, ControlId parent, int left, int top, int width = 40,
                    int height = 20, std::uint32_t state = state_visible, bool focusable = false);

// A press and release of the left button in the middle of a tab, as the user clicks it.
void click_tab(TabControl& tabs, int index);

// Gives `widget` its palette with each of `roles` three times darker: a change of palette that
// every style shows.
void darken_palette(QWidget& widget, std::initializer_list<QPalette::ColorRole> roles);
// The toolkit's Windows style, made once: a style other than the one in use.
QStyle* windows_style();

}  // namespace wufu::testing
