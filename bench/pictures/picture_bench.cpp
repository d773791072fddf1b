// Decoding each stored picture, set against the bare library call for the same bytes, and
// drawing the largest picture into its box.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/bare_decoders.h"
#include "pictures/decoded_picture.h"
#include "pictures/picture_drawing.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace wufu::pictures;

// The stored pictures are named after their picture boxes.
struct StoredPicture {
  const char* file;
  const char* label;
};
const StoredPicture stored_pictures[] = {
    {"图片框1.jpg", "box1_papercut_409x396_progressive"},
    {"图片框2.jpg", "box2_brush_1225x813_progressive"},
    {"图片框3.jpg", "box3_china_mobile_330x275_baseline"},
    {"图片框4.jpg", "box4_cola_522x376_baseline"},
    {"图片框5.jpg", "box5_coffee_560x397_baseline"},
    {"图片框6.jpg", "box6_yogurt_438x195_baseline"},
    {"图片框7.jpg", "box7_qr_169x195_progressive"},
    {"图片框8.png", "box8_payment_580x489_png"},
};

Bytes read_asset(const std::string& name) {
  std::ifstream in(std::string(WUFU_PICTURE_ASSETS) + "/" + name, std::ios::binary);
  if (!in) return {};
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

using wufu::bench::bare_jpeg;
using wufu::bench::bare_png;

bool is_png(const std::string& name) {
  return name.ends_with(".png");
}

void BM_Decode(benchmark::State& state, std::string name) {
  const Bytes image = read_asset(name);
  if (image.empty()) return state.SkipWithError(("missing " + name).c_str());
  for (auto _ : state) {
    auto picture = decode_picture(image);
    if (!picture) return state.SkipWithError(("cannot decode " + name).c_str());
    benchmark::DoNotOptimize(picture->pixels.data());
  }
}

void BM_BareLibrary(benchmark::State& state, std::string name) {
  const Bytes image = read_asset(name);
  if (image.empty()) return state.SkipWithError(("missing " + name).c_str());
  for (auto _ : state) {
    if (!(is_png(name) ? bare_png(image) : bare_jpeg(image)))
      return state.SkipWithError(("cannot decode " + name).c_str());
  }
}

// Both decodes of the same bytes in turns, so that a busy machine slows both alike. The counters
// give our decode's time over the bare library's: of the fastest run of each, and of the medians.
void BM_DecodeRatio(benchmark::State& state, std::string name) {
  const Bytes image = read_asset(name);
  if (image.empty()) return state.SkipWithError(("missing " + name).c_str());
  using Clock = std::chrono::steady_clock;
  std::vector<double> ours, bare;
  auto time = [](auto&& decode) {
    const auto start = Clock::now();
    decode();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  };
  bool ours_first = true;
  for (auto _ : state) {
    // The order alternates, so that neither decode always finds the caches warmed by the other.
    auto run_ours = [&] {
      ours.push_back(time([&] { benchmark::DoNotOptimize(decode_picture(image)); }));
    };
    auto run_bare = [&] {
      bare.push_back(time([&] { is_png(name) ? bare_png(image) : bare_jpeg(image); }));
    };
    if (ours_first) {
      run_ours();
      run_bare();
    } else {
      run_bare();
      run_ours();
    }
    ours_first = !ours_first;
  }
  auto median = [](std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
    return v[v.size() / 2];
  };
  state.counters["fastest_ratio"] =
      *std::min_element(ours.begin(), ours.end()) / *std::min_element(bare.begin(), bare.end());
  state.counters["median_ratio"] = median(ours) / median(bare);
  state.counters["bare_us"] = median(bare);
}

// A small baseline JPEG whose frame header claims `width` x `height`: its data end after the
// first rows, and the rest of the picture comes from no data (a hostile picture of a few hundred
// bytes that decodes to megabytes).
Bytes jpeg_claiming(std::uint16_t width, std::uint16_t height) {
  jpeg_compress_struct c{};
  jpeg_error_mgr error{};
  c.err = jpeg_std_error(&error);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = 16;
  c.image_height = 16;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 50, TRUE);
  c.optimize_coding = TRUE;
  jpeg_start_compress(&c, TRUE);
  std::vector<std::uint8_t> row(16 * 3);
  while (c.next_scanline < c.image_height) {
    for (std::size_t i = 0; i < row.size(); ++i)
      row[i] = std::uint8_t(i * 13 + c.next_scanline * 7);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  Bytes jpeg(out, out + size);
  jpeg_destroy_compress(&c);
  std::free(out);
  // The size sits in the start-of-frame segment: height, then width, after the precision byte.
  for (std::size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
      jpeg[i + 5] = std::uint8_t(height >> 8);
      jpeg[i + 6] = std::uint8_t(height);
      jpeg[i + 7] = std::uint8_t(width >> 8);
      jpeg[i + 8] = std::uint8_t(width);
      break;
    }
  }
  return jpeg;
}

// The hostile picture decoded by the program (which copies the row that no data give once the
// data have run out) and by the bare library (which decodes every row of it).
void BM_DecodeClaimingHuge(benchmark::State& state, bool bare) {
  const Bytes image = jpeg_claiming(560, 64882);
  state.counters["bytes"] = double(image.size());
  for (auto _ : state) {
    if (bare) {
      bare_jpeg(image);
    } else {
      auto picture = decode_picture(image);
      if (!picture) return state.SkipWithError("no picture");
      benchmark::DoNotOptimize(picture->pixels.data());
    }
  }
}

struct DrawCase {
  const char* name;
  const char* label;
  int width, height;
};

// One paint of a stretched box: composition (PNG only), the smooth scaled copy and the copy onto
// the box, as a box whose size or composition colour has just changed pays it.
void BM_DrawFresh(benchmark::State& state, DrawCase c) {
  const auto picture = decode_picture(read_asset(c.name));
  if (!picture) return state.SkipWithError("missing or undecodable picture");
  QImage box(c.width, c.height, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&box);
    draw_picture(painter, *picture, {0, 0, c.width, c.height}, 0xFFF0F0F0, 32);
  }
}

// A repaint of an unchanged box: the kept scaled copy is copied onto it.
void BM_DrawKept(benchmark::State& state, DrawCase c) {
  auto picture = decode_picture(read_asset(c.name));
  if (!picture) return state.SkipWithError("missing or undecodable picture");
  PictureDrawing drawing(std::move(*picture));
  QImage box(c.width, c.height, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&box);
    drawing.draw(painter, {0, 0, c.width, c.height}, 0xFFF0F0F0, 32);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  for (const StoredPicture& p : stored_pictures) {
    benchmark::RegisterBenchmark((std::string("Decode/") + p.label).c_str(), BM_Decode, p.file)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("BareLibrary/") + p.label).c_str(), BM_BareLibrary,
                                 p.file)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("DecodeRatio/") + p.label).c_str(), BM_DecodeRatio,
                                 p.file)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("DecodeClaimingHuge/jpeg_560x64882", BM_DecodeClaimingHuge, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BareLibrary/jpeg_claiming_560x64882", BM_DecodeClaimingHuge, true)
      ->Unit(benchmark::kMillisecond);
  for (const DrawCase c : {DrawCase{"图片框2.jpg", "box2_jpeg_1225x813", 344, 248},
                           DrawCase{"图片框8.png", "box8_png_580x489", 248, 200},
                           // At its own size: drawn from the decoded pixels.
                           DrawCase{"图片框3.jpg", "box3_jpeg_330x275", 330, 275},
                           DrawCase{"图片框8.png", "box8_png_580x489", 580, 489}}) {
    const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
    const std::string label = std::string(c.label) + "_into_" + size;
    benchmark::RegisterBenchmark(("DrawFresh/" + label).c_str(), BM_DrawFresh, c)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("DrawKept/" + label).c_str(), BM_DrawKept, c)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
