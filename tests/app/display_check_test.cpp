// Where the window may be shown: the platforms the toolkit is asked to try, and the one line when
// none of them starts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/display_check.h"

namespace wufu {
namespace {

// Takes the display, Wayland display, QT_QPA_PLATFORM, session type and desktop values in that
// order. Most cases give only the first two.
DisplayEnvironment env(std::string display, std::string wayland, std::string platform = {},
                       std::string session = {}, std::string desktop = ":") {
  DisplayEnvironment e;
  e.display = std::move(display);
  e.wayland_display = std::move(wayland);
  e.qpa_platform = std::move(platform);
  e.session_type = std::move(session);
  e.desktop = std::move(desktop);
  return e;
}

// A description for failure messages, the environment, and the semicolon-separated list
// platforms_to_try must return.
struct TryCase {
  const char* what;
  DisplayEnvironment environment;
  std::string expected;
};

class PlatformsToTry : public ::testing::TestWithParam<TryCase> {};

TEST_P(PlatformsToTry, FollowTheSession) {
  EXPECT_EQ(platforms_to_try(GetParam().environment), GetParam().expected) << GetParam().what;
}

// In these cases xcb comes first unless the session type is wayland on a desktop other than GNOME.
// wayland is listed only when WAYLAND_DISPLAY is set, and a set QT_QPA_PLATFORM leaves the list
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlatformsToTry,
    ::testing::Values(TryCase{"X11 alone", env(":0", ""), "xcb"},
                      TryCase{"nothing named: the toolkit's default", env("", ""), "xcb"},
                      TryCase{"Wayland without an X server", env("", "wayland-0"), "xcb;wayland"},
                      TryCase{"XWayland outside a Wayland session", env(":0", "wayland-0"),
                              "xcb;wayland"},
                      TryCase{"a Wayland session",
                              env(":0", "wayland-0", "", "wayland", "KDE:plasma"), "wayland;xcb"},
                      TryCase{"GNOME's Wayland session stays on XWayland",
                              env(":0", "wayland-0", "", "wayland", "ubuntu:GNOME"), "xcb;wayland"},
                      TryCase{"an X11 session", env(":0", "", "", "x11"), "xcb"},
                      TryCase{"QT_QPA_PLATFORM decides", env("", "wayland-0", "offscreen"), ""}));

TEST(DisplayCheck, PlatformsTriedLoseTheirOptions) {
  // With an empty first argument, platforms_in falls back to QT_QPA_PLATFORM. Each entry loses
  // everything from its colon on, so the decorations option disappears.
  const DisplayEnvironment e = env("", "", "wayland:decorations=none;xcb");
  EXPECT_EQ(platforms_in("", e), (std::vector<std::string>{"wayland", "xcb"}));
  // A list given explicitly is used as it stands, in its own order, ahead of the environment's.
  EXPECT_EQ(platforms_in("xcb;wayland", e), (std::vector<std::string>{"xcb", "wayland"}));
  EXPECT_TRUE(platforms_in("", env("", "")).empty());
  // Empty entries before, between or after semicolons are dropped.
  EXPECT_EQ(platforms_in(";;xcb;", e), (std::vector<std::string>{"xcb"}));
}

// The environment, the platforms that were tried, and phrases the no-display line must contain.
struct LineCase {
  const char* what;
  DisplayEnvironment environment;
  std::vector<std::string> tried;
  std::vector<std::string> named;  // what the line must say
};

class NoDisplayLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(NoDisplayLine, IsOneLineNamingTheDisplaysAndWhatToDo) {
  const LineCase& c = GetParam();
  const std::string line = no_display_line("wufu", c.environment, c.tried);
  // Unlike the command-line refusal, this line carries no newline at all.
  EXPECT_EQ(line.find('\n'), std::string::npos) << line;
  // rfind from position 0 checks that the line opens with the program name and a colon.
  EXPECT_EQ(line.rfind("wufu: ", 0), 0u) << line;
  EXPECT_NE(line.find("xvfb-run -a wufu"), std::string::npos) << line;
  for (const std::string& word : c.named) EXPECT_NE(line.find(word), std::string::npos) << line;
}

// Each unset variable is named as not set, and each set one is named with its value. A platform
// that fails to start is quoted and named through QT_QPA_PLATFORM. Wayland asked for with no
// WAYLAND_DISPLAY mentions wayland-0.
INSTANTIATE_TEST_SUITE_P(
    Cases, NoDisplayLine,
    ::testing::Values(
        LineCase{"none", env("", ""), {"xcb"}, {"neither DISPLAY nor WAYLAND_DISPLAY is set"}},
        LineCase{"X unreachable", env("unix:77", ""), {"xcb"}, {"DISPLAY=unix:77"}},
        LineCase{"Wayland unreachable",
                 env("", "wayland-9"),
                 {"xcb", "wayland"},
                 {"DISPLAY is not set", "WAYLAND_DISPLAY=wayland-9"}},
        LineCase{"both unreachable",
                 env(":5", "w"),
                 {"xcb", "wayland"},
                 {"DISPLAY=:5", "WAYLAND_DISPLAY=w"}},
        LineCase{"a platform that does not start",
                 env(":0", "", "foo"),
                 {"foo"},
                 {"\"foo\"", "QT_QPA_PLATFORM=foo"}},
        LineCase{"Wayland asked for without a display named",
                 env("", "", "wayland"),
                 {"wayland"},
                 {"wayland-0", "QT_QPA_PLATFORM=wayland"}}));

}  // namespace
}  // namespace wufu
