// The program's own work beside the user-interface thread: decoding its icon and its pictures.
#pragma once

#include <functional>
#include <utility>

namespace wufu {

// Runs `work` on the program's background thread, after the work handed over before it unless
// `priority` is higher. A pool of its own, not the toolkit's global one: the toolkit splits some
// of its image work (format conversions, smooth scaling) over the global pool and waits for it on
// the calling thread, so that a long decode there would hold up the user-interface thread's own
// painting. One thread, below the user-interface thread's priority: the decodes take what the
// user-interface thread and the display server leave of the processor.
void run_in_background(std::function<void()> work, int priority = 0);

// Holds back the background work handed over while it lives: the work waits, in its order, and
// starts when the last hold goes or is released. Work already started goes on. A program holds
// the work its window's creation hands over until the window has first painted, so that nothing
// the first paint does not need competes with it for the processor or the memory.
class BackgroundHold {
 public:
  BackgroundHold() = default;  // holds nothing
  BackgroundHold(BackgroundHold&& other) noexcept;
  BackgroundHold& operator=(BackgroundHold&& other) noexcept;
  BackgroundHold(const BackgroundHold&) = delete;
  BackgroundHold& operator=(const BackgroundHold&) = delete;
  ~BackgroundHold() { release(); }

  // Lets the held work go, if this was the last hold; later calls do nothing.
  void release();
  bool holds() const { return held_; }

 private:
  friend BackgroundHold hold_background_work();
  explicit BackgroundHold(bool held) : held_(held) {}
  bool held_ = false;
};

BackgroundHold hold_background_work();

// Blocks until no background work that has started is running or waiting to start in turn (work
// still held back is not waited for). The application object's end does this too, as it does for
// the toolkit's pool, so that no work outlives the toolkit it may use.
void wait_for_background_work();

}  // namespace wufu
