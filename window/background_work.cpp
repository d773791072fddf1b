#include "window/background_work.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QThreadPool>

#include <utility>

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

}  // namespace

void run_in_background(std::function<void()> work, int priority) {
  background_pool().start(
      [work = std::move(work)] {
        lower_this_thread();
        work();
      },
      priority);
}

void wait_for_background_work() {
  background_pool().waitForDone();
}

}  // namespace wufu
