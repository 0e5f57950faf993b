// 1,000 loose items through one frame (decay, chunk test, physics switch); the
// catalogue build; drawing every item's picture.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/core/Templates.h"
#include "engine/core/Statics.h"
#include "items/Item.h"
#include "items/ItemPictures.h"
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
  // The world built the catalogue; food meal decays in 10 minutes.
  ItemTemplates::RegisterAll();
  for (int i = 0; i < 1000; ++i)
    eng::Templates::Instantiate("foliagemeal", {static_cast<float>(i % 200) - 100, static_cast<float>(i / 200) * 2}, 0);
  engine.Step(1.0f / 60);
  for (auto _ : state) engine.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
  Item::GlobalItems.clear();
}
BENCHMARK(BM_ThousandLooseItemsOneFrame)->Unit(benchmark::kMicrosecond);

// The whole catalogue build a world start runs: 305 rows, names, loot pools.
void BM_CatalogueBuild(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench-items";
  eng::Engine engine(cfg);
  for (auto _ : state) Item::SetupItems();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Item::GlobalItems.size()));
  Item::GlobalItems.clear();
}
BENCHMARK(BM_CatalogueBuild)->Unit(benchmark::kMicrosecond);

// Drawing every item's picture once with a liquid window half full (the cost
// a liquid container pays when its fill changes), cache emptied each round.
void BM_DrawEveryItemPicture(benchmark::State& state) {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench-items";
  eng::Engine engine(cfg);
  Item::SetupItems();
  for (auto _ : state) {
    state.PauseTiming();
    eng::Statics::ResetAll();  // empties the picture cache (and the catalogue)
    Item::SetupItems();
    state.ResumeTiming();
    for (const std::string& id : Item::CatalogueIds())
      benchmark::DoNotOptimize(ItemPictures::Get(id, ItemPictures::RowsFor(id, 0.5f), {0.3f, 0.5f, 0.9f, 1}));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Item::CatalogueIds().size()));
  Item::GlobalItems.clear();
}
BENCHMARK(BM_DrawEveryItemPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
