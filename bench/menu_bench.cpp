// One frame of the menu scene: the port's main menu drawn and handled in the
// immediate-mode GUI (no rendering), in English and in Korean.
#include <benchmark/benchmark.h>

#include <filesystem>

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

}  // namespace
