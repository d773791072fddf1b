// The window's costs, headless: reading the description, loading the start window, loading
// windows of thousands of records (flat, or one long chain of parents), making its icon,
// switching to each page with its paint, repainting a shown page or one control, laying a
// label's text out, and a soak of many switches.
#include <benchmark/benchmark.h>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTabBar>
#include <QWidget>

#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "app/kinds.h"
#include "app/program_header.h"
#include "bench/support/process_clock.h"
#include "controls/label/label.h"
#include "controls/label/label_font.h"
#include "controls/label/label_text.h"
#include "controls/window/program_icon.h"
#include "controls/window/window_widget.h"
#include "format/description.h"
#include "format/label_properties.h"
#include "format/window_properties.h"
#include "loading/builder.h"

namespace {

using namespace wufu;

// The start window, loaded once and shown on the offscreen platform.
struct StartWindow {
  std::shared_ptr<LoadedWindow> loaded;
  QWidget* window = nullptr;
  QTabBar* strip = nullptr;
  QWidget* tabs = nullptr;

  StartWindow() {
    auto read = read_description(program_header.description_bytes());
    if (!read) std::abort();
    WindowBuilder builder(std::make_shared<const WindowDescription>(std::move(read).value()),
                          program_kinds());
    auto made = builder.load(0x52010001);
    if (!made) std::abort();
    loaded = std::move(made).value();
    window = &window_widget(*loaded);
    strip = window->findChild<QTabBar*>();
    if (strip == nullptr) std::abort();
    tabs = strip->parentWidget();
    QApplication::processEvents();
  }
  // A page switch as a click on its tab does it; then the events that showing and hiding posted
  // are handled as the message loop handles them, which repaints what changed into the window's
  // backing store.
  void show_page(int page) {
    strip->setCurrentIndex(page);
    QApplication::sendPostedEvents();
  }
  // The whole window painted again into its backing store, as an expose of it does.
  void repaint() { window->repaint(); }
};

std::unique_ptr<StartWindow> shared_window;

StartWindow& start_window() {
  if (!shared_window) shared_window = std::make_unique<StartWindow>();
  return *shared_window;
}

void ReadDescription(benchmark::State& state) {
  const ByteSpan bytes = program_header.description_bytes();
  for (auto _ : state) {
    auto d = read_description(bytes);
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(ReadDescription)->Unit(benchmark::kMicrosecond);

void LoadStartWindow(benchmark::State& state) {
  auto read = read_description(program_header.description_bytes());
  const auto description = std::make_shared<const WindowDescription>(std::move(read).value());
  for (auto _ : state) {
    WindowBuilder builder(description, program_kinds());
    auto loaded = builder.load(0x52010001);
    if (!loaded) {
      state.SkipWithError("the start window does not load");
      return;
    }
    QApplication::processEvents();
    state.PauseTiming();
    loaded->reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(LoadStartWindow)->Unit(benchmark::kMillisecond);

// The window's icon as the platform takes it when the window is made: every offered size as an
// image. The program's icon at its seven sizes, against the one stored 128 px image alone.
QByteArray own_icon() {
  QFile file(QStringLiteral(":/DEFAULT_ICON"));
  if (!file.open(QIODevice::ReadOnly)) std::abort();
  return file.readAll();
}

// A window of `count` labels: side by side on the window (flat), or each inside the label before
// it (one chain of parents as deep as the records go).
WindowDescription many_labels(std::size_t count, bool chain) {
  WindowEntry w;
  w.id = 0x52010001;
  Record window;
  window.id = 0x06010000;
  window.common.kind = 0x00010000u | window_kind_code;
  window.common.width = 750;
  window.common.height = 461;
  window.common.state = state_visible;
  w.records.push_back(window);
  for (std::size_t k = 1; k <= count; ++k) {
    Record r;
    r.id = static_cast<ControlId>(0x16000000u + k);
    r.common.kind = 0x00010000u | label_kind_code;
    r.common.parent = chain && k > 1 ? r.id - 1 : 0;
    r.common.left = 1;
    r.common.top = 1;
    r.common.width = 200;
    r.common.height = 40;
    r.common.state = state_visible;
    w.records.push_back(std::move(r));
  }
  WindowDescription d;
  d.windows.push_back(std::move(w));
  return d;
}

// Loading such a window, showing it with its first paint, and closing it again.
void LoadManyRecords(benchmark::State& state) {
  const auto description = std::make_shared<const WindowDescription>(
      many_labels(static_cast<std::size_t>(state.range(0)), state.range(1) != 0));
  for (auto _ : state) {
    WindowBuilder builder(description, program_kinds());
    auto loaded = builder.load(0x52010001);
    if (!loaded) std::abort();
    QApplication::sendPostedEvents();
    window_widget(**loaded).repaint();
  }
  state.SetLabel(state.range(1) != 0 ? "chain" : "flat");
}
BENCHMARK(LoadManyRecords)
    ->ArgsProduct({{1000, 4000, 8000}, {0, 1}})
    ->ArgNames({"records", "chain"})
    ->Unit(benchmark::kMillisecond);

// Decoding the seven images and reading every size from the icon they make, wherever it runs
// (the program decodes them in the thread pool while it builds its window).
void WindowIconEverySize(benchmark::State& state) {
  const QByteArray ico = own_icon();
  const ByteSpan bytes(reinterpret_cast<const std::uint8_t*>(ico.data()),
                       static_cast<std::size_t>(ico.size()));
  for (auto _ : state) {
    if (!is_program_icon(bytes)) std::abort();
    QIcon icon;
    for (const QImage& image : decode_program_icon_images())
      icon.addPixmap(QPixmap::fromImage(image));
    for (const QSize& size : icon.availableSizes()) {
      QImage image = icon.pixmap(size).toImage();
      benchmark::DoNotOptimize(image);
    }
  }
}
BENCHMARK(WindowIconEverySize)->Unit(benchmark::kMicrosecond);

// What the user-interface thread pays for the window's icon once the images are decoded: the
// icon made and every size read as X11 window managers are given it.
void WindowIconOnUserInterfaceThread(benchmark::State& state) {
  (void)program_icon().pixmap(QSize(16, 16));  // the images decoded once, as at start-up
  for (auto _ : state) {
    const QIcon icon = program_icon();
    for (const QSize& size : icon.availableSizes()) {
      QImage image = icon.pixmap(size).toImage();
      benchmark::DoNotOptimize(image);
    }
  }
}
BENCHMARK(WindowIconOnUserInterfaceThread)->Unit(benchmark::kMicrosecond);

void WindowIconStoredImageAlone(benchmark::State& state) {
  const QByteArray ico = own_icon();
  for (auto _ : state) {
    QPixmap pixmap;
    if (!pixmap.loadFromData(ico, "ICO")) std::abort();
    const QIcon icon(pixmap);
    QImage image = icon.pixmap(QSize(128, 128)).toImage();
    benchmark::DoNotOptimize(image);
  }
}
BENCHMARK(WindowIconStoredImageAlone)->Unit(benchmark::kMicrosecond);

const char* const captions[] = {"五福简介", "AR福",   "移动福",   "可口可乐福", "星巴克福",
                                "安慕希福", "其他福", "后续玩法", "说明"};

// Switching from another page to page p, with the paint it causes, per switch.
void SwitchToPage(benchmark::State& state) {
  StartWindow& w = start_window();
  const int page = static_cast<int>(state.range(0));
  state.SetLabel(captions[page]);
  for (auto _ : state) {
    state.PauseTiming();
    w.show_page(page == 0 ? 1 : 0);
    state.ResumeTiming();
    w.show_page(page);
  }
}
BENCHMARK(SwitchToPage)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

// Painting the shown page again, unchanged.
void RepaintPage(benchmark::State& state) {
  StartWindow& w = start_window();
  const int page = static_cast<int>(state.range(0));
  state.SetLabel(captions[page]);
  w.show_page(page);
  for (auto _ : state) w.repaint();
}
BENCHMARK(RepaintPage)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);

// Painting one shown control alone, without its children: where a repaint's time goes.
void RepaintControl(benchmark::State& state) {
  StartWindow& w = start_window();
  const auto id = static_cast<ControlId>(state.range(0));
  auto* widget = dynamic_cast<QWidget*>(w.loaded->controls().control(id));
  if (widget == nullptr) return state.SkipWithError("no such control");
  QImage target(widget->size(), QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter p(&target);
    widget->render(&p, QPoint(), QRegion(), QWidget::DrawWindowBackground);
  }
}
// 选择夹1, 标签10, 标签9, 标签8, 标签7, 分组框1, 图片框8, 图片框2
BENCHMARK(RepaintControl)
    ->Arg(0x16010002)
    ->Arg(0x16010014)
    ->Arg(0x16010013)
    ->Arg(0x16010011)
    ->Arg(0x1601000F)
    ->Arg(0x16010010)
    ->Arg(0x16010015)
    ->Arg(0x16010004)
    ->Unit(benchmark::kMicrosecond);

// Making one label's font and laying its text out, as each of its paints does first.
void LayOutLabel(benchmark::State& state) {
  StartWindow& w = start_window();
  const auto id = static_cast<ControlId>(state.range(0));
  const auto* label = dynamic_cast<const Label*>(w.loaded->controls().control(id));
  if (label == nullptr) return state.SkipWithError("no such label");
  const QSize inner = label->inner_area().size();
  for (auto _ : state) {
    const QFont font = label_font(label->properties().font);
    benchmark::DoNotOptimize(lay_out_label_text(label->text(), font, inner, label->properties()));
  }
}
// 标签10, 标签9, 标签8, 标签7, 标签1
BENCHMARK(LayOutLabel)
    ->Arg(0x16010014)
    ->Arg(0x16010013)
    ->Arg(0x16010011)
    ->Arg(0x1601000F)
    ->Arg(0x16010005)
    ->Unit(benchmark::kMicrosecond);

// Ten thousand page switches with their paints; reports how resident memory grew.
void Soak(benchmark::State& state) {
  StartWindow& w = start_window();
  for (int i = 0; i < 90; ++i) w.show_page(i % 9);  // every page painted once first
  const long before = bench::status_kib("VmRSS");
  for (auto _ : state) {
    for (int i = 0; i < 10000; ++i) w.show_page(i % 9);
  }
  state.counters["rss_growth_KiB"] = static_cast<double>(bench::status_kib("VmRSS") - before);
}
BENCHMARK(Soak)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  shared_window.reset();  // before the application goes
  return 0;
}
