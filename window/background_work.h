// The program's own work beside the user-interface thread: decoding its icon and its pictures.
#pragma once

#include <functional>

namespace wufu {

// Runs `work` on the program's background thread, after the work handed over before it unless
// `priority` is higher. A pool of its own, not the toolkit's global one: the toolkit splits some
// of its image work (format conversions, smooth scaling) over the global pool and waits for it on
// the calling thread, so that a long decode there would hold up the user-interface thread's own
// painting. One thread, below the user-interface thread's priority: the decodes take what the
// user-interface thread and the display server leave of the processor.
void run_in_background(std::function<void()> work, int priority = 0);

// Blocks until no background work is running or waiting. The application object's end does this
// too, as it does for the toolkit's pool, so that no work outlives the toolkit it may use.
void wait_for_background_work();

}  // namespace wufu
