// A window without a maximise button keeps its size when something asks for it to be maximised or
// made full screen; with one, or shown maximised, it is maximised as asked. (The offscreen
// platform maximises to the whole screen, as a window manager would.)
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include <QApplication>
#include <QWidget>
#include <QWindow>

#include "controls/window/maximise_refusal.h"
#include "format/window_properties.h"
#include "tests/support/window_fixture.h"

namespace wufu {
namespace {

using testing::LoadedWindow;
using testing::one_window;
using testing::window_record;

struct RefusalCase {
  const char* what;
  std::uint32_t border, maximize_button, position;
  Qt::WindowState request;
  bool refused;
};

class MaximiseRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(MaximiseRefusal, KeepsTheSizeOfAWindowWithoutMaximiseButton) {
  const RefusalCase& c = GetParam();
  WindowProperties p;
  p.border = c.border;
  p.maximize_button = c.maximize_button;
  p.position = c.position;
  LoadedWindow loaded(one_window({window_record(layout::write_block(window_layout(), p))}));
  ASSERT_TRUE(loaded.ok()) << loaded.error();
  QWidget* window = loaded.window_widget();
  loaded.window()->show_window();
  QWindow* handle = window->windowHandle();
  ASSERT_NE(handle, nullptr);
  const QSize shown = window->size();
  const bool maximised_at_start = handle->windowStates() & Qt::WindowMaximized;
  EXPECT_EQ(maximised_at_start, c.position == 3) << c.what;

  // As the title bar a Wayland client draws for itself asks, and as a window manager reports it.
  handle->setWindowStates(c.request);
  QApplication::processEvents();
  if (c.refused) {
    EXPECT_FALSE(handle->windowStates() & (Qt::WindowMaximized | Qt::WindowFullScreen)) << c.what;
    EXPECT_FALSE(window->isMaximized() || window->isFullScreen()) << c.what;
    EXPECT_EQ(window->size(), shown) << c.what;
  } else {
    EXPECT_TRUE(handle->windowStates() & c.request) << c.what;
  }
  // Minimising stays possible.
  handle->setWindowStates(Qt::WindowMinimized);
  QApplication::processEvents();
  EXPECT_TRUE(handle->windowStates() & Qt::WindowMinimized) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaximiseRefusal,
    ::testing::Values(
        RefusalCase{"fixed, no button, maximise", 2, 0, 1, Qt::WindowMaximized, true},
        RefusalCase{"fixed, no button, full screen", 2, 0, 1, Qt::WindowFullScreen, true},
        RefusalCase{"sizable, no button, maximise", 1, 0, 0, Qt::WindowMaximized, true},
        RefusalCase{"fixed with a button, maximise", 2, 1, 1, Qt::WindowMaximized, false},
        RefusalCase{"shown maximised", 2, 0, 3, Qt::WindowMaximized, false}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
      std::string name;
      for (const char c : std::string(info.param.what)) {
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
      }
      return name;
    });

TEST(MaximiseRefusalOfAPlainWidget, StartsWithTheWindowAlreadyMade) {
  QWidget window;
  window.setFixedSize(300, 200);
  window.show();
  refuse_maximise(window);  // after the native window exists
  window.windowHandle()->setWindowStates(Qt::WindowMaximized);
  QApplication::processEvents();
  EXPECT_EQ(window.windowHandle()->windowStates(), Qt::WindowNoState);
  EXPECT_EQ(window.size(), QSize(300, 200));
}

}  // namespace
}  // namespace wufu
