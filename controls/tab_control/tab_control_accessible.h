// What a tab control offers assistive technology: its strip and its page controls as children in
// the order a reader goes through them (the strip, then each page's controls top to bottom and
// left to right), whatever their stacking. Page switches announce what they show and hide (see
// page_visibility.h).
#pragma once

namespace wufu {

// Has the toolkit ask the tab control kind for its controls' accessible interfaces; once per
// process.
void offer_tab_control_accessibility();

}  // namespace wufu
