// Render and text costs: a headless 1280 x 720 frame of many sprites and a
// tilemap screen, and laying out a paragraph of mixed Latin and Korean text.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/render/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/TextLayout.h"
#include "engine/tilemap/Tilemap.h"
#include "engine/tilemap/TilemapRenderer.h"

namespace {

struct Scene {
  eng::Engine engine;
  Scene() : engine(Config()) {
    eng::RenderSystem::Install(engine, {});
    auto* cam = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
    cam->transform().SetPosition({0, 0, -10});
    cam->orthographicSize = 10;
  }
  static eng::EngineConfig Config() {
    eng::EngineConfig cfg;
    cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench";
    return cfg;
  }
};

void BM_FrameWithSprites(benchmark::State& state) {
  Scene s;
  auto sprite = eng::Sprite::Solid(16, 16, eng::Color::white(), 16);
  int n = int(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto* sr = eng::GameObject::Create("s")->AddComponent<eng::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingOrder = i % 7;
    sr->transform().SetPosition({float(i % 34) - 17, float(i / 34 % 20) - 10, 0});
  }
  s.engine.Step(0.016f);
  for (auto _ : state) s.engine.Step(0.016f);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameWithSprites)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_FrameWithTilemapScreen(benchmark::State& state) {
  Scene s;
  auto* go = eng::GameObject::Create("map");
  auto* map = go->AddComponent<eng::Tilemap>();
  go->AddComponent<eng::TilemapRenderer>();
  auto tile = std::make_shared<eng::Tile>();
  tile->sprite = eng::Sprite::Solid(16, 16, eng::Color::gray(), 16);
  map->FillBlock({-64, -64, 64, 64}, tile);  // 16,384 cells, ~720 in view
  s.engine.Step(0.016f);
  for (auto _ : state) s.engine.Step(0.016f);
}
BENCHMARK(BM_FrameWithTilemapScreen)->Unit(benchmark::kMillisecond);

void BM_LayoutParagraph(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < 8; ++i)
    text += "The <b>wound</b> bleeds \xED\x94\xBC\xEA\xB0\x80 \xEB\x82\x9C\xEB\x8B\xA4 <color=#ff4040>fast</color>. ";
  eng::TextStyle st;
  st.size = 18;
  eng::TextLayout::Layout(text, st, 400);
  for (auto _ : state) benchmark::DoNotOptimize(eng::TextLayout::Layout(text, st, 400));
  state.SetBytesProcessed(state.iterations() * int64_t(text.size()));
}
BENCHMARK(BM_LayoutParagraph)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {
void BM_EmptyFrame(benchmark::State& state) {
  Scene s;
  s.engine.Step(0.016f);
  for (auto _ : state) s.engine.Step(0.016f);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond);
}  // namespace
