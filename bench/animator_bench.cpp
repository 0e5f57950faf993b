// The studio's video export: 300 frames at 1280 x 720 turned into JPEGs and
// written as one MJPEG AVI, against the bare JPEG encoding of the same frames
// in the same run (the ratio is the cost of stretching the capture and of the
// container). Frames per second are reported as the "fps" counter.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "animator/ZQAnimatorAviExporter.h"
#include "animator/ZQAnimatorAviWriter.h"
#include "engine/io/Image.h"

namespace {

constexpr int kFrames = 300;

// A picture with edges and gradients like a studio frame, shifted per frame.
eng::Image Frame(int w, int h, int i) {
  eng::Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &img.rgba[(size_t(y) * w + x) * 4];
      const bool panel = (x / 64 + y / 48 + i / 10) % 5 == 0;
      p[0] = panel ? 40 : uint8_t((x + i * 3) * 255 / w);
      p[1] = panel ? 60 : uint8_t(y * 255 / h);
      p[2] = uint8_t(90 + (x ^ y) % 40);
      p[3] = 255;
    }
  return img;
}

void BM_EncodeOnly(benchmark::State& state) {
  const eng::Image a = Frame(1280, 720, 0), b = Frame(1280, 720, 17);
  for (auto _ : state) {
    size_t bytes = 0;
    for (int i = 0; i < kFrames; ++i) bytes += (i % 2 ? a : b).EncodeJpeg(ZQAnimatorAviExporter::kJpegQuality).size();
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["fps"] = benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}

// Captures of a 1600 x 900 window stretched to the video's size, encoded and written.
void BM_Export300Frames(benchmark::State& state) {
  const eng::Image a = Frame(1600, 900, 0), b = Frame(1600, 900, 17);
  const auto path = std::filesystem::temp_directory_path() / "vessrin_animator_bench.avi";
  for (auto _ : state) {
    std::vector<std::vector<uint8_t>> jpgs;
    jpgs.reserve(kFrames);
    for (int i = 0; i < kFrames; ++i) jpgs.push_back(ZQAnimatorAviExporter::EncodeFrame(i % 2 ? a : b, 1280, 720));
    ZQAnimatorAvi::WriteAvi(path, jpgs, 30, 1280, 720);
  }
  std::filesystem::remove(path);
  state.counters["fps"] = benchmark::Counter(double(kFrames) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_EncodeOnly)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Export300Frames)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
