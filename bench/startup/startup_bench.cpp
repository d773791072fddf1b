// Start-up of the whole process to its first painted window, side by side with a bare Qt window
// and with the bare window that also shows the first page's texts in QLabels, and the bare
// libraries' decode time of the eight stored pictures. Needs an X server with a window manager
// (the bench command runs it on a desktop of its own: Xvfb with openbox).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "bench/startup/first_page_texts.h"
#include "bench/support/bare_decoders.h"
#include "bench/support/process_clock.h"

extern char** environ;

namespace {

// The marks a measured program prints on its way to the first paint, in the order they come.
constexpr const char* mark_names[] = {"main", "application", "window", "shown", "paint"};
constexpr int mark_count = static_cast<int>(std::size(mark_names));

struct Launch {
  double seconds = 0;  // from the spawn to the first paint flushed
  long peak_kib = 0;
  // Each mark's time from the spawn in seconds; negative when the program did not print it.
  std::array<double, mark_count> marks{};
  bool ok = false;
};

// Starts the program with its arguments, waits for its first-paint line and its end.
Launch launch(const char* exe, std::vector<std::string> arguments = {}) {
  int out[2];
  if (pipe(out) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> argv{const_cast<char*>(exe)};
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const long long start = wufu::bench::monotonic_ns();
  const int spawned = posix_spawn(&pid, exe, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return {};
  }
  std::string text;
  char buf[256];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  Launch r;
  r.marks.fill(-1);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    long long at = 0;
    long peak = 0;
    char name[32] = {};
    if (std::sscanf(line.c_str(), "first paint %lld ns, peak %ld KiB", &at, &peak) == 2) {
      r.seconds = static_cast<double>(at - start) / 1e9;
      r.peak_kib = peak;
      r.ok = true;
    } else if (std::sscanf(line.c_str(), "mark %31s %lld", name, &at) == 2) {
      for (int i = 0; i < mark_count; ++i) {
        if (std::strcmp(name, mark_names[i]) == 0) {
          r.marks[static_cast<std::size_t>(i)] = static_cast<double>(at - start) / 1e9;
        }
      }
    }
  }
  return r;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// What one program's launches gave: medians in milliseconds, the highest peak in MiB.
struct Launches {
  std::vector<double> seconds;
  std::array<std::vector<double>, mark_count> marks;
  long peak_kib = 0;

  void add(const Launch& l) {
    seconds.push_back(l.seconds);
    for (std::size_t i = 0; i < marks.size(); ++i) {
      if (l.marks[i] >= 0) marks[i].push_back(l.marks[i]);
    }
    peak_kib = std::max(peak_kib, l.peak_kib);
  }
  double median_ms() const { return median(seconds) * 1e3; }
  void report(benchmark::State& state, const std::string& prefix) const {
    state.counters[prefix + "_ms"] = median_ms();
    state.counters[prefix + "_peak_MiB"] = static_cast<double>(peak_kib) / 1024.0;
    for (std::size_t i = 0; i < marks.size(); ++i) {
      if (!marks[i].empty()) {
        state.counters[prefix + "_" + mark_names[i] + "_ms"] = median(marks[i]) * 1e3;
      }
    }
  }
};

// The program, the bare window, the bare window with the first page's texts and the same with
// the program's icon started in turn, so that all see the same machine; each iteration is one
// start of each. Reports the medians of each, the program's ratio to each bare window, the peaks
// and their differences, and the median time of each mark on the way.
void StartupBesideBareWindow(benchmark::State& state) {
  const std::string texts = (std::filesystem::temp_directory_path() /
                             ("wufu-first-page-texts-" + std::to_string(getpid())))
                                .string();
  if (wufu::bench::write_first_page_texts(WUFU_DESCRIPTION_BLOCK, texts) < 1) {
    state.SkipWithError("the stored block's first page has no label to show");
    return;
  }
  Launches wufu;
  Launches bare;
  Launches text;
  Launches icon;
  for (auto _ : state) {
    const Launch b = launch(WUFU_BARE_WINDOW);
    const Launch t = launch(WUFU_BARE_WINDOW, {"--texts", texts});
    const Launch i = launch(WUFU_BARE_WINDOW, {"--texts", texts, "--icon", WUFU_ICON_FILES});
    const Launch w = launch(WUFU_STARTUP_PROBE);
    if (!b.ok || !t.ok || !i.ok || !w.ok) {
      state.SkipWithError("a program did not report its first paint (is there a display?)");
      break;
    }
    bare.add(b);
    text.add(t);
    icon.add(i);
    wufu.add(w);
    state.SetIterationTime(w.seconds);
  }
  std::remove(texts.c_str());
  if (state.error_occurred()) return;
  wufu.report(state, "wufu");
  bare.report(state, "bare");
  text.report(state, "bare_text");
  icon.report(state, "bare_text_icon");
  state.counters["ratio"] = wufu.median_ms() / bare.median_ms();
  state.counters["ratio_to_bare_text"] = wufu.median_ms() / text.median_ms();
  state.counters["ratio_to_bare_text_icon"] = wufu.median_ms() / icon.median_ms();
  state.counters["peak_over_bare_MiB"] =
      static_cast<double>(wufu.peak_kib - bare.peak_kib) / 1024.0;
  state.counters["peak_over_bare_text_MiB"] =
      static_cast<double>(wufu.peak_kib - text.peak_kib) / 1024.0;
  state.counters["peak_over_bare_text_icon_MiB"] =
      static_cast<double>(wufu.peak_kib - icon.peak_kib) / 1024.0;
}
BENCHMARK(StartupBesideBareWindow)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);

std::vector<std::uint8_t> read_asset(const std::string& name) {
  std::ifstream in(std::string(WUFU_PICTURE_ASSETS) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The eight stored pictures decoded by the bare libraries, one after the other.
void BareLibrariesDecodeAllPictures(benchmark::State& state) {
  std::vector<std::vector<std::uint8_t>> jpegs;
  for (int i = 1; i <= 7; ++i) jpegs.push_back(read_asset("图片框" + std::to_string(i) + ".jpg"));
  const auto png = read_asset("图片框8.png");
  for (auto _ : state) {
    for (const auto& j : jpegs) wufu::bench::bare_jpeg(j);
    wufu::bench::bare_png(png);
  }
}
BENCHMARK(BareLibrariesDecodeAllPictures)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
