// The program's background work runs on a thread of its own, in the order it is handed over,
// below the user-interface thread's priority, and never on the toolkit's global pool, whose
// threads the toolkit's own image work on the user-interface thread waits for.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QImage>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <mutex>
#include <vector>

#include "platform/background_work.h"

namespace wufu::testing {
namespace {

// The background thread taken by work that waits until let go (at the latest when this goes).
class HeldThread {
 public:
  explicit HeldThread(std::function<void()> after = {}) {
    std::promise<void> started;
    run_in_background([&started, released = released_, after = std::move(after)] {
      started.set_value();
      released.wait();
      if (after) after();
    });
    started.get_future().wait();
  }
  ~HeldThread() { let_go(); }
  void let_go() {
    if (!let_go_) release_.set_value();
    let_go_ = true;
  }

 private:
  std::promise<void> release_;
  std::shared_future<void> released_ = release_.get_future().share();
  bool let_go_ = false;
};

// Work that notes its number, in the order the work runs.
struct RunOrder {
  std::mutex mutex;
  std::vector<int> order;

  std::function<void()> note(int n) {
    return [this, n] {
      const std::lock_guard lock(mutex);
      order.push_back(n);
    };
  }
};

TEST(BackgroundWork, LeavesTheToolkitPoolFreeForTheInterfaceThreadsImageWork) {
  HeldThread decode;
  // A long decode holds the background thread; the toolkit splits a smooth scaling over its
  // global pool and waits for that on the calling thread. It ends while the decode still runs.
  EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
  QImage big(2048, 2048, QImage::Format_RGB32);
  big.fill(Qt::red);
  auto scaled = std::async(std::launch::async, [&big] {
    return big.scaled(1000, 1000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  });
  const bool ended = scaled.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  decode.let_go();
  EXPECT_TRUE(ended) << "the scaling waited for the background work";
  EXPECT_EQ(scaled.get().pixel(7, 7), QColor(Qt::red).rgb());
  wait_for_background_work();
}

TEST(BackgroundWork, RunsInTheOrderHandedOverAfterHigherPriorities) {
  RunOrder run;
  HeldThread first;  // the others queue behind it
  for (const int n : {1, 2, 3}) run_in_background(run.note(n));
  run_in_background(run.note(0), 1);
  first.let_go();
  wait_for_background_work();
  EXPECT_EQ(run.order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(BackgroundWork, RunsBelowTheInterfaceThreadsPriority) {
  const int here = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
  int there = here;
  run_in_background(
      [&there] { there = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())); });
  wait_for_background_work();
  EXPECT_GT(there, here);
}

TEST(BackgroundWork, HeldBackUntilTheLastHoldGoesThenInItsOrder) {
  RunOrder run;
  BackgroundHold first = hold_background_work();
  BackgroundHold second = hold_background_work();
  ASSERT_TRUE(first.holds());
  for (const int n : {1, 2, 3}) run_in_background(run.note(n));
  run_in_background(run.note(0), 1);
  wait_for_background_work();  // waits for nothing held
  EXPECT_TRUE(run.order.empty());
  first.release();
  first.release();  // a second release of the same hold lets nothing go
  BackgroundHold moved = std::move(second);
  EXPECT_FALSE(second.holds());
  wait_for_background_work();
  EXPECT_TRUE(run.order.empty()) << "one hold is left";
  moved = BackgroundHold();  // the last hold goes
  run_in_background(run.note(4));
  wait_for_background_work();
  EXPECT_EQ(run.order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(BackgroundWork, WorkStartedBeforeAHoldGoesOn) {
  std::atomic<bool> done = false;
  HeldThread running([&done] { done = true; });
  BackgroundHold hold = hold_background_work();
  running.let_go();
  wait_for_background_work();
  EXPECT_TRUE(done);
}

}  // namespace
}  // namespace wufu::testing
