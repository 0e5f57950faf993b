// Render and text costs: a headless 1280 x 720 frame of many sprites and a
// tilemap screen, and laying out a paragraph of mixed Latin and Korean text.
#include <benchmark/benchmark.h>

#include <chrono>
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
    cam = eng::GameObject::Create("Main Camera")->AddComponent<eng::Camera>();
    cam->transform().SetPosition({0, 0, -10});
    cam->orthographicSize = 10;
  }
  eng::Camera* cam = nullptr;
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

// A chunk-sized tiled backdrop filling the 1280 x 720 screen at 32.7 pixels a
// tile (the game's scale): frames with the view still (its tiles copied from
// the cache) against frames with the view moving by a fraction of a pixel
// (every tile drawn), in the same run.
void BM_TiledBackdropStillVersusMoving(benchmark::State& state) {
  Scene s;
  auto tex = eng::Texture::Create(16, 16, eng::Color::white());
  tex->filterMode = eng::FilterMode::Point;
  for (int x = 0; x < 16; ++x)
    for (int y = 0; y < 16; ++y) {
      float k = 0.5f + 0.1f * float((x * 7 + y * 3) % 4);
      tex->SetPixel(x, y, {k * 0.4f, k * 0.4f, k * 0.45f, 1});
    }
  auto* sr = eng::GameObject::Create("ChunkBack")->AddComponent<eng::SpriteRenderer>();
  sr->sprite = eng::Sprite::FromTexture(tex, 16);
  sr->drawMode = eng::SpriteDrawMode::Tiled;
  sr->size = {64, 64};
  sr->color = {0.5f, 0.5f, 0.5f, 1};
  eng::Camera* cam = s.cam;
  cam->orthographicSize = 11;
  auto step = [&] {
    auto t0 = std::chrono::steady_clock::now();
    s.engine.Step(0.016f);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  step();
  step();
  double still = 0, moving = 0;
  int k = 0;
  for (auto _ : state) {
    double a = step();  // the same view as the frame before
    cam->transform().SetPosition({0.013f * float(++k % 7), 0, -10});
    double b = step();  // a new view: drawn directly
    still += a;
    moving += b;
    step();  // seen twice: the cache is built for the next round
    state.SetIterationTime(a / 1000);
  }
  double n = double(state.iterations());
  state.counters["still_ms"] = still / n;
  state.counters["moving_ms"] = moving / n;
  state.counters["ratio"] = moving > 0 ? still / moving : 0;
}
BENCHMARK(BM_TiledBackdropStillVersusMoving)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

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
