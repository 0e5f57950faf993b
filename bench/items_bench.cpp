// 1,000 loose items through one frame (decay, chunk test, physics switch).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/core/Templates.h"
#include "items/Item.h"
#include "items/ItemTemplates.h"
#include "world/BlockInfo.h"
#include "world/WorldGeneration.h"

namespace {

void BM_ThousandLooseItemsOneFrame(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench-items";
  eng::Engine engine(cfg);
  auto* wgo = eng::GameObject::Create("World");
  auto* world = wgo->AddComponent<WorldGeneration>();
  world->SetEnabled(false);
  world->chunkWidth = 4;
  world->chunkHeight = 2;
  world->InstantiateChunks();
  for (auto* r : world->renderChunks)
    if (r) r->SetEnabled(true);
  auto info = std::make_unique<ItemInfo>();
  info->weight = 0.4f;
  info->tags = "cangetwet";
  info->decayMinutes = 10;
  info->rotSpeed = 1.666f / 10;
  Item::AddRow("bread", std::move(info));
  ItemTemplates::Register("bread");
  for (int i = 0; i < 1000; ++i)
    eng::Templates::Instantiate("bread", {static_cast<float>(i % 200) - 100, static_cast<float>(i / 200) * 2}, 0);
  engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
  Item::GlobalItems.clear();
}
BENCHMARK(BM_ThousandLooseItemsOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
