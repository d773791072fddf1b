// What a group box offers assistive technology: a grouping named by its caption as shown and
// labelled by it; its children are the caption, a label of its own where the style draws it, and
// then the controls it frames.
#pragma once

namespace wufu {

// Has the toolkit ask the group box kind for its boxes' accessible interfaces; once per process.
void offer_group_box_accessibility();

}  // namespace wufu
