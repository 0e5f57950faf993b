// GUI and retained-UI costs: one headless frame of the immediate-mode GUI
// pass over many components (most without a GUI), and a UI raycast over a
// canvas of many images.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gui/GuiLayout.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Screen.h"
#include "engine/core/Statics.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"

namespace {

eng::EngineConfig Config() {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench";
  return cfg;
}

// Draws 20 buttons on each GUI pass, label strings included, so building those strings is part of
// the measured cost. BeginArea and EndArea must stay paired.
class Menu : public eng::Component {
 public:
  void OnGUI() override {
    eng::GUILayout::BeginArea({20, 20, 400, 800});
    for (int i = 0; i < 20; ++i) eng::GUILayout::Button("Item " + std::to_string(i));
    eng::GUILayout::EndArea();
  }
};

// Has no OnGUI override, so adding more of them shows what components without a GUI cost the
// frame.
class Idle : public eng::Component {};

// The first argument is the number of idle components. The engine sits in an inner scope so that
// it is gone before the closing ResetAll clears the statics for the next benchmark.
void BM_GuiPass(benchmark::State& state) {
  eng::Statics::ResetAll();
  {
    eng::Engine engine(Config());
    eng::Screen::SetSize(1280, 720);
    eng::GuiSystem* gui = nullptr;
    if (state.range(1)) {
      gui = engine.AddOwnedSystem<eng::GuiSystem>();
      gui->readInput = false;
    }
    for (int i = 0; i < state.range(0); ++i) eng::GameObject::Create("idle")->AddComponent<Idle>();
    eng::GameObject::Create("menu")->AddComponent<Menu>();
    for (auto _ : state) {
      // The point lies inside the menu's area, which spans 20 to 420 across and 20 to 820 down.
      if (gui) gui->QueueClick({100, 100});
      engine.Step(1.0f / 60);
    }
  }
  eng::Statics::ResetAll();
}
// Second argument 0: the same frame without the GUI system, for comparison.
BENCHMARK(BM_GuiPass)->Args({0, 1})->Args({1000, 1})->Args({10000, 1})->Args({10000, 0})->Unit(benchmark::kMicrosecond);

// Times the query alone; the single Step before the loop keeps first-frame work out of the result.
void BM_UiRaycast(benchmark::State& state) {
  eng::Statics::ResetAll();
  {
    eng::Engine engine(Config());
    eng::Screen::SetSize(1280, 720);
    auto* canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::ui::Canvas>();
    canvas->AddComponent<eng::ui::GraphicRaycaster>();
    auto* es = eng::GameObject::Create("EventSystem")->AddComponent<eng::ui::EventSystem>();
    int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
      auto* go = eng::GameObject::Create("cell", canvas);
      auto* rt = go->AddComponent<eng::ui::RectTransform>();
      rt->SetAnchors({0, 0}, {0, 0});
      // Lays the images out 40 to a row, 32 apart, leaving a gap of 2 between them. Image 41 is at
      // column 1, row 1, so at (48, 48). With 100 images the rows sit at 16, 48 and 80, well short
      // of the queried (200, 200); 800 images make 20 rows, which reach past it.
      rt->SetAnchoredPosition({float(i % 40) * 32 + 16, float(i / 40) * 32 + 16});
      rt->SetSizeDelta({30, 30});
      go->AddComponent<eng::ui::Image>();
    }
    engine.Step(1.0f / 60);
    for (auto _ : state) benchmark::DoNotOptimize(es->RaycastAll({200, 200}));
  }
  eng::Statics::ResetAll();
}
BENCHMARK(BM_UiRaycast)->Arg(100)->Arg(800)->Unit(benchmark::kMicrosecond);

}  // namespace
