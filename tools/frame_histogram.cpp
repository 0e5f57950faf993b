// Frame times of a scripted minute of play in the game scene, every frame
// drawn headless by the software renderer at 1280 x 720, or with --window in a
// window as the executable opens it (on SDL's offscreen video driver unless
// SDL_VIDEODRIVER names another, e.g. x11 under xvfb-run): percentiles and a
// histogram. Usage: frame_histogram [--window] [SCRIPT] [FRAMES]. Without a
// script the player walks left and right in the start pod and points around.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameScriptProbes.h"
#include "app/GameSetup.h"
#include "app/InputScript.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"

namespace {

constexpr int kLoadFrames = 300;  // the layer is generated and the camera settled before timing

std::string DefaultScript(int frames) {
  std::string s;
  for (int t = kLoadFrames; t < kLoadFrames + frames; t += 480) {
    s += std::to_string(t) + " key D down\n" + std::to_string(t + 90) + " key D up\n";
    s += std::to_string(t + 120) + " mouse 400 300\n" + std::to_string(t + 200) + " mouse 900 500\n";
    s += std::to_string(t + 240) + " key A down\n" + std::to_string(t + 330) + " key A up\n";
    s += std::to_string(t + 360) + " mouse 640 360\n";
  }
  return s;
}

}  // namespace

int main(int argc, char** argv) {
  const bool window = argc > 1 && std::string(argv[1]) == "--window";
  if (window) {
    --argc;
    ++argv;
  }
  int frames = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3600;
  std::string error;
  auto script = argc > 1 && std::string(argv[1]) != "-" ? app::InputScript::Load(argv[1], &error)
                                                        : app::InputScript::Parse(DefaultScript(frames), &error);
  if (!script) {
    std::fprintf(stderr, "frame_histogram: %s\n", error.c_str());
    return 2;
  }
  if (window) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
  }
  eng::EngineConfig cfg = app::HeadlessConfig("vessrin-frame-histogram", 1);
  cfg.headless = !window;
  eng::Engine engine(cfg);
  eng::RenderSystem* render = nullptr;
  if (window) {
    app::AppOptions opts;
    opts.headless = false;
    opts.scene = "SampleScene";
    int status = 0;
    render = app::InstallGame(engine, opts, &status);
    if (!render || !render->windowed()) {
      std::fprintf(stderr, "frame_histogram: no window could be opened\n");
      return 2;
    }
    std::printf("window, presented by %s\n", render->device().presentPath().c_str());
  } else {
    render = app::BootDrawnHeadless(engine, "SampleScene");
  }
  if (!render) return 2;
  app::GameScriptProbes probes;
  app::ScriptPlayer player(std::move(*script), &probes, &std::cerr);
  std::vector<double> ms;
  for (int i = 0; i < kLoadFrames + frames; ++i) {
    player.BeforeFrame(eng::InputSystem::current(), render);
    auto t0 = std::chrono::steady_clock::now();
    engine.Step(1.0f / 60);
    double d = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    if (i >= kLoadFrames) ms.push_back(d);
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  auto pct = [&](double p) { return sorted[std::min(sorted.size() - 1, size_t(p * double(sorted.size())))]; };
  std::printf("frames %zu  median %.2f ms  p90 %.2f ms  p99 %.2f ms  max %.2f ms  over 16.7 ms: %zu\n", ms.size(),
              pct(0.5), pct(0.9), pct(0.99), sorted.back(),
              size_t(std::count_if(ms.begin(), ms.end(), [](double d) { return d > 1000.0 / 60; })));
  // The slowest frames by number (counted from the start, loading included), to find what makes them slow.
  std::vector<size_t> order(ms.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return ms[a] > ms[b]; });
  std::printf("slowest:");
  for (size_t i = 0; i < std::min<size_t>(12, order.size()); ++i)
    std::printf(" %zu (%.1f)", order[i] + kLoadFrames, ms[order[i]]);
  std::printf("\n");
  const double edges[] = {2, 4, 6, 8, 12, 16.7, 25, 33, 50, 100, 1e30};
  double lo = 0;
  for (double hi : edges) {
    size_t n = size_t(std::count_if(ms.begin(), ms.end(), [&](double d) { return d >= lo && d < hi; }));
    std::string bar(std::min<size_t>(60, (n * 60 + ms.size() - 1) / ms.size()), '#');
    if (hi > 1e29) std::printf("  >= %5.1f ms %6zu %s\n", lo, n, bar.c_str());
    else std::printf("  < %6.1f ms %6zu %s\n", hi, n, bar.c_str());
    lo = hi;
  }
  return 0;
}
