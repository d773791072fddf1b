// The background work that the start window's making hands over waits for the window's first
// paint, or for the window to go without one.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

#include "app/first_paint_release.h"
#include "platform/background_work.h"

namespace wufu::testing {
namespace {

struct Case {
  const char* name;
  std::function<void(std::unique_ptr<QWidget>&)> after_handing_over;
};

TEST(FirstPaintRelease, HeldUntilTheWindowFirstPaintsOrGoes) {
  const Case cases[] = {
      {"shown and painted",
       [](std::unique_ptr<QWidget>& w) {
         w->show();
         ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
       }},
      {"closed before painting", [](std::unique_ptr<QWidget>& w) { w->close(); }},
      {"destroyed before painting", [](std::unique_ptr<QWidget>& w) { w.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = std::make_unique<QWidget>();
    window->resize(120, 80);
    new FirstPaintRelease(*window, hold_background_work());
    auto ran = std::make_shared<std::atomic<bool>>(false);
    run_in_background([ran] { *ran = true; });
    // Work held back is not waited for: it has not started.
    wait_for_background_work();
    EXPECT_FALSE(*ran);
    c.after_handing_over(window);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ran->load(); }, 60000));
    wait_for_background_work();
  }
}

}  // namespace
}  // namespace wufu::testing
