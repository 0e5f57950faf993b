// One frame of the menu scene: the port's main menu drawn and handled in the
// immediate-mode GUI (no rendering), in English and in Korean; and the boot of
// the whole game into the menu's first frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/GameSetup.h"
#include "engine/render/RenderSystem.h"

#include "core/CoreInstallers.h"
#include "core/LocaleInstallers.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/gui/GuiSystem.h"
#include "port/frontend/FrontendInstallers.h"
#include "port/frontend/ZQLanguageV106.h"

namespace {

void BM_MenuFrame(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench-menu";
  std::filesystem::remove_all(cfg.dataDir);
  eng::Engine engine(cfg);
  auto* gui = engine.AddOwnedSystem<eng::GuiSystem>();
  gui->SetScreenSizeOverride({1920, 1080});
  ZQPrefs::SetInt("skipintro", 1);
  RegisterCoreInstallers();
  RegisterLocaleInstallers();
  RegisterFrontendInstallers();
  engine.Boot("PreGen");
  std::string err;
  if (state.range(0) == 1) ZQLanguageV106::Apply("KO", err);
  engine.StepFrames(120);
  for (auto _ : state) engine.Step(1.0f / 60);
  state.SetLabel(state.range(0) == 1 ? "Korean" : "English");
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The game booted as the executable boots it (headless, every frame drawn) into the menu scene, cold (once,
// first in its process: the menu art and the fonts are made for it),
// through its first frame; against a menu frame of the same run a few seconds later ("ratio").
// The music's synthesis runs on its own thread meanwhile and holds neither.
void BM_BootToMenuFirstFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  // The main thread's own processor time too: on a loaded machine its wall time counts the waits for a core.
  auto cpu = [] {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000 + double(ts.tv_nsec) / 1e6;
  };
  double boot = 0, first = 0, later = 0, firstCpu = 0;
  for (auto _ : state) {
    const double c0 = cpu();
    const auto t0 = Clock::now();
    eng::Engine engine(app::HeadlessConfig("vessrin-bench-boot", 1));
    eng::RenderSystem* render = app::BootDrawnHeadless(engine, "PreGen");
    if (!render) {
      state.SkipWithError("the menu did not boot");
      return;
    }
    const auto t1 = Clock::now();
    engine.Step(1.0f / 60);
    const auto t2 = Clock::now();
    firstCpu += cpu() - c0;
    engine.StepFrames(120);
    const auto t3 = Clock::now();
    engine.Step(1.0f / 60);
    const auto t4 = Clock::now();
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    boot += ms(t1 - t0);
    first += ms(t2 - t0);
    later += ms(t4 - t3);
    state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
  }
  const double n = double(state.iterations());
  state.counters["boot_ms"] = boot / n;
  state.counters["first_frame_ms"] = first / n;
  state.counters["first_frame_main_cpu_ms"] = firstCpu / n;
  state.counters["menu_frame_ms"] = later / n;
  state.counters["ratio"] = later > 0 ? first / later : 0;
}
BENCHMARK(BM_BootToMenuFirstFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
