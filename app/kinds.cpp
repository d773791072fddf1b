/*
 * Builds the registry that pairs each control kind of the window description with the function
 * that creates its widget. The tab control's entry also carries controls_past_first_page beside
 * its create function.
 */
#include "app/kinds.h"

#include "controls/group_box/group_box.h"
#include "controls/label/label.h"
#include "controls/picture_box/picture_box.h"
#include "controls/tab_control/tab_control.h"
#include "controls/window/window_widget.h"

namespace wufu {

KindRegistry program_kinds() {
  // In the order of the format's kind table (format/kinds.h).
  return KindRegistry{
      KindCreate<WindowProperties>{&create_window_widget},
      KindCreate<PictureBoxProperties>{&create_picture_box},
      KindCreate<GroupBoxProperties>{&create_group_box},
      KindCreate<LabelProperties>{&create_label},
      KindCreate<TabControlProperties>{&create_tab_control, &controls_past_first_page},
  };
}

}  // namespace wufu
