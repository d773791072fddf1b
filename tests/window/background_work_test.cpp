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
#include <future>
#include <mutex>
#include <vector>

#include "window/background_work.h"

namespace wufu::testing {
namespace {

TEST(BackgroundWork, LeavesTheToolkitPoolFreeForTheInterfaceThreadsImageWork) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  run_in_background([&started, released] {
    started.set_value();
    released.wait();
  });
  started.get_future().wait();
  // A long decode holds the background thread; the toolkit splits a smooth scaling over its
  // global pool and waits for that on the calling thread. It ends while the decode still runs.
  EXPECT_EQ(QThreadPool::globalInstance()->activeThreadCount(), 0);
  QImage big(2048, 2048, QImage::Format_RGB32);
  big.fill(Qt::red);
  auto scaled = std::async(std::launch::async, [&big] {
    return big.scaled(1000, 1000, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  });
  const bool ended = scaled.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
  release.set_value();
  EXPECT_TRUE(ended) << "the scaling waited for the background work";
  EXPECT_EQ(scaled.get().pixel(7, 7), QColor(Qt::red).rgb());
  wait_for_background_work();
}

TEST(BackgroundWork, RunsInTheOrderHandedOverAfterHigherPriorities) {
  std::mutex mutex;
  std::vector<int> order;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  // The first holds the thread while the others queue behind it.
  run_in_background([&started, released] {
    started.set_value();
    released.wait();
  });
  started.get_future().wait();
  for (const int n : {1, 2, 3}) {
    run_in_background([&, n] {
      const std::lock_guard lock(mutex);
      order.push_back(n);
    });
  }
  run_in_background(
      [&] {
        const std::lock_guard lock(mutex);
        order.push_back(0);
      },
      1);
  release.set_value();
  wait_for_background_work();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(BackgroundWork, RunsBelowTheInterfaceThreadsPriority) {
  errno = 0;
  const int here = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()));
  int there = here;
  run_in_background(
      [&there] { there = ::getpriority(PRIO_PROCESS, static_cast<id_t>(::gettid())); });
  wait_for_background_work();
  EXPECT_GT(there, here);
}

TEST(BackgroundWork, HeldBackUntilTheLastHoldGoesThenInItsOrder) {
  std::mutex mutex;
  std::vector<int> order;
  auto note = [&](int n) {
    return [&, n] {
      const std::lock_guard lock(mutex);
      order.push_back(n);
    };
  };
  BackgroundHold first = hold_background_work();
  BackgroundHold second = hold_background_work();
  ASSERT_TRUE(first.holds());
  for (const int n : {1, 2, 3}) run_in_background(note(n));
  run_in_background(note(0), 1);
  wait_for_background_work();  // waits for nothing held
  EXPECT_TRUE(order.empty());
  first.release();
  first.release();  // a second release of the same hold lets nothing go
  BackgroundHold moved = std::move(second);
  EXPECT_FALSE(second.holds());
  wait_for_background_work();
  EXPECT_TRUE(order.empty()) << "one hold is left";
  moved = BackgroundHold();  // the last hold goes
  run_in_background(note(4));
  wait_for_background_work();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(BackgroundWork, WorkStartedBeforeAHoldGoesOn) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::promise<void> started;
  std::atomic<bool> done = false;
  run_in_background([&started, &done, released] {
    started.set_value();
    released.wait();
    done = true;
  });
  started.get_future().wait();
  {
    BackgroundHold hold = hold_background_work();
    release.set_value();
    wait_for_background_work();
    EXPECT_TRUE(done);
  }
}

}  // namespace
}  // namespace wufu::testing
