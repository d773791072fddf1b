// What the window offers assistive technology: a window (a frame to AT-SPI) named by its title,
// so that screen readers announce it as they announce any application's window.
#pragma once

namespace wufu {

// Has the toolkit ask the window kind for its windows' accessible interfaces; once per process.
void offer_window_widget_accessibility();

}  // namespace wufu
