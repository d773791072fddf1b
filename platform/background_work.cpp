#include "platform/background_work.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define WUFU_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define WUFU_THREAD_SANITIZER 1
#endif
#ifdef WUFU_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

namespace wufu {

namespace {

// The nice value of the background thread. The toolkit's thread priorities change nothing under
// Linux's normal scheduling policy but the idle one, and a thread under the idle policy may not
// run at all on a busy machine while the user-interface thread waits for the picture it decodes;
// a raised nice value keeps a share of the processor whatever else runs.
constexpr int background_nice = 10;

void lower_this_thread() {
  thread_local bool lowered = false;
  if (lowered) return;
  lowered = true;
  // Best effort: where it is refused the work runs at the usual priority.
  (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), background_nice);
}

// Made once and never destroyed, as the work queued on it may run while the process runs its
// exit handlers; the application object's end waits for it instead.
QThreadPool& background_pool() {
  static QThreadPool* const pool = [] {
    auto* made = new QThreadPool;
    made->setMaxThreadCount(1);
    return made;
  }();
  // Once for each application object, from the thread that hands work over.
  static const QCoreApplication* waited_by = nullptr;
  if (const QCoreApplication* app = QCoreApplication::instance(); app != waited_by) {
    waited_by = app;
    if (app != nullptr) qAddPostRoutine([] { wait_for_background_work(); });
  }
  return *pool;
}

// The holds and the work held back, in the order it was handed over.
struct Held {
  std::mutex mutex;
  int holds = 0;
  std::vector<std::pair<std::function<void()>, int>> work;

  static Held& instance() {
    static Held* const held = new Held;  // never destroyed, as the pool
    return *held;
  }
};

// The pool hands work to its thread, and reports it done, through the toolkit's own locks, which
// a thread-sanitizer build cannot see (the toolkit is not built with it). These tell it what the
// locks order: all that came before a hand-over comes before the work, and the work before a wait
// that sees it done. They do nothing in any other build.
[[maybe_unused]] char background_order = 0;
void order_before_what_follows() {
#ifdef WUFU_THREAD_SANITIZER
  __tsan_release(&background_order);
#endif
}
void order_after_what_came_before() {
#ifdef WUFU_THREAD_SANITIZER
  __tsan_acquire(&background_order);
#endif
}

void start(std::function<void()> work, int priority) {
  QRunnable* runnable = QRunnable::create([work = std::move(work)] {
    order_after_what_came_before();
    lower_this_thread();
    work();
    order_before_what_follows();
  });
  order_before_what_follows();
  background_pool().start(runnable, priority);
}

}  // namespace

void run_in_background(std::function<void()> work, int priority) {
  Held& held = Held::instance();
  // Started under the lock, so that work handed over as a hold ends starts after the held work.
  const std::lock_guard lock(held.mutex);
  if (held.holds > 0) {
    held.work.emplace_back(std::move(work), priority);
  } else {
    start(std::move(work), priority);
  }
}

BackgroundHold hold_background_work() {
  Held& held = Held::instance();
  const std::lock_guard lock(held.mutex);
  ++held.holds;
  return BackgroundHold(true);
}

BackgroundHold::BackgroundHold(BackgroundHold&& other) noexcept
    : held_(std::exchange(other.held_, false)) {}

BackgroundHold& BackgroundHold::operator=(BackgroundHold&& other) noexcept {
  if (this != &other) {
    release();
    held_ = std::exchange(other.held_, false);
  }
  return *this;
}

void BackgroundHold::release() {
  if (!held_) return;
  held_ = false;
  Held& held = Held::instance();
  const std::lock_guard lock(held.mutex);
  if (--held.holds > 0) return;
  // By priority, and in their order within one, as the pool would have run them: the first
  // starts at once on an idle thread, before the pool sees the rest.
  std::stable_sort(held.work.begin(), held.work.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  for (auto& [work, priority] : held.work) start(std::move(work), priority);
  held.work.clear();
}

void wait_for_background_work() {
  background_pool().waitForDone();
  order_after_what_came_before();
}

}  // namespace wufu
