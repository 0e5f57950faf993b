// Saving and continuing a typical run: an injured body with a few effects,
// both hands full, a pouch and a worn pack of supplies, liquids.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "body/Limb.h"
#include "body/SleepingPills.h"
#include "core/ZQPlatformPaths.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/physics/Physics2D.h"
#include "items/BodySlots.h"
#include "items/Container.h"
#include "items/Item.h"
#include "items/ItemTemplates.h"
#include "player/PlayerCamera.h"
#include "run/RunSettings.h"
#include "run/SaveSystem.h"
#include "substances/Painkillers.h"
#include "substances/WaterContainerItem.h"
#include "world/WorldGeneration.h"

namespace {

// Owns the engine and the run built in it. The raw pointers refer to objects created while that
// engine exists, so a Run has to outlive each use of world, cam and body. The constructor's order
// matters: settings come before the world, templates are registered before Spawn looks one up, and
// the body exists before it is injured or given items.
struct Run {
  std::unique_ptr<eng::Engine> engine;
  WorldGeneration* world = nullptr;
  PlayerCamera* cam = nullptr;
  Body* body = nullptr;

  Run() {
    eng::EngineConfig cfg;
    cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-bench-save";
    cfg.headless = true;
    engine = std::make_unique<eng::Engine>(cfg);
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
    world = eng::GameObject::Create("World")->AddComponent<WorldGeneration>();
    world->SetEnabled(false);
    eng::Physics2D::SetGravity({0, 0});
    ItemTemplates::RegisterAll();
    cam = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
    body = BodyTemplate::CreateBody(0, {0, 0});
    BodySlots::Build(body);
    cam->body = body;
    engine->Step(1.0f / 60);
    // The two indices need a template that yields at least eight limbs; nothing here checks the
    // count.
    body->limbs[4]->broken = true;
    body->limbs[7]->bleedAmount = 3;
    body->gameObject()->AddComponent<Painkillers>()->opiateAmount = 20;
    body->gameObject()->AddComponent<SleepingPills>()->amount = 10;
    Fill();
  }
  // The result of Instantiate is dereferenced unchecked, so id must name a registered template.
  Item* Spawn(const char* id) { return eng::Templates::Instantiate(id, {0, 0}, 0)->GetComponent<Item>(); }
  // Leaves three surface items, the wrench, the medkit and the worn pack, with 4 bandages in the
  // medkit and 6 breads and 3 bottles in the pack. BM_LoadTypicalRun checks for that 3, so a
  // change here must be matched there.
  void Fill() {
    body->PickUpItem(Spawn("wrench"), 0, true);
    Item* pouch = Spawn("medkit");
    body->PickUpItem(pouch, 1, true);
    for (int i = 0; i < 4; ++i) pouch->GetComponent<Container>()->LoadItem(Spawn("bandage"));
    Item* pack = Spawn("smallpack");
    body->WearWearable(pack);
    for (int i = 0; i < 6; ++i) pack->GetComponent<Container>()->LoadItem(Spawn("bread"));
    for (int i = 0; i < 3; ++i) {
      Item* b = Spawn("waterbottle");
      // Replaces the whole stack, so each bottle holds 400 + 100 = 500 whatever the template put
      // in it.
      b->GetComponent<WaterContainerItem>()->stack = {{"water", 400}, {"juice", 100}};
      pack->GetComponent<Container>()->LoadItem(b);
    }
  }
  void Empty() {
    for (Item* it : body->GetSurfaceInventoryItems()) eng::Engine::DestroyImmediate(it->gameObject());
  }
};

void BM_SaveTypicalRun(benchmark::State& state) {
  Run run;
  for (auto _ : state) SaveSystem::SaveGame();
  state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(ZQPlatformPaths::SaveFilePath()));
}

// Saves once, then removes the items with the timer paused before each load, so the timing covers
// loading alone. The item count is checked after the loop and so reflects the last load.
void BM_LoadTypicalRun(benchmark::State& state) {
  Run run;
  SaveSystem::SaveGame();
  for (auto _ : state) {
    state.PauseTiming();
    run.Empty();
    state.ResumeTiming();
    // Set in every round, so no load depends on the flag surviving the one before.
    SaveSystem::loadedRun = true;
    SaveSystem::TryLoadGame();
  }
  if (run.body->GetSurfaceInventoryItems().size() != 3) state.SkipWithError("the run did not come back");
}

BENCHMARK(BM_SaveTypicalRun)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadTypicalRun)->Unit(benchmark::kMillisecond);

}  // namespace
