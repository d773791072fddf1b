#include "app/kinds.h"

#include "controls/group_box/group_box.h"
#include "controls/label/label.h"
#include "controls/picture_box/picture_box.h"
#include "controls/tab_control/tab_control.h"
#include "controls/window/window_widget.h"
#include "format/group_box_properties.h"
#include "format/label_properties.h"
#include "format/picture_box_properties.h"
#include "format/tab_control_properties.h"
#include "format/window_properties.h"

namespace wufu {

KindRegistry program_kinds() {
  static const Kind kinds[] = {
      make_kind<WindowProperties, &window_layout, &create_window_widget>(window_kind_code, "窗口"),
      make_kind<PictureBoxProperties, &picture_box_layout, &create_picture_box>(
          picture_box_kind_code, "图片框"),
      make_kind<GroupBoxProperties, &group_box_layout, &create_group_box>(group_box_kind_code,
                                                                          "分组框"),
      make_kind<LabelProperties, &label_layout, &create_label>(label_kind_code, "标签"),
      make_kind<TabControlProperties, &tab_control_layout, &create_tab_control>(
          tab_control_kind_code, "选择夹", &controls_past_first_page),
  };
  return kinds;
}

}  // namespace wufu
