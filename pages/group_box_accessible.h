// What a group box offers assistive technology: a grouping named by its caption as shown, whose
// children are the controls it frames.
#pragma once

namespace wufu {

// Has the toolkit ask the group box kind for its boxes' accessible interfaces; once per process.
void offer_group_box_accessibility();

}  // namespace wufu
