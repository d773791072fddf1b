// What a multi-row tab strip offers assistive technology, as the toolkit's tab bar does: a page
// tab list named by the selected tab, with one page tab per caption that a screen reader can
// press to select it.
#pragma once

namespace wufu {

// Has the toolkit ask for the multi-row strips' accessible interfaces here; once per process.
void offer_multi_row_tab_bar_accessibility();

}  // namespace wufu
