// Headless game frames of a cave with the player's body and 0, 1, 10 or 30
// legged crawlers wandering and charging in it: the frame without crawlers is
// the baseline of the same run, so the added cost per crawler can be read off.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "creatures/CreatureTemplates.h"
#include "creatures/SpiderHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "player/PlayerCamera.h"
#include "run/RunSettings.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"
#include "world/WorldObjectTemplates.h"

namespace {

// A 4 x 4 chunk layer: rock all round a cave 120 cells wide and 40 high, every chunk shown.
void MakeCave() {
  WorldGeneration* w = bench::MakeBareLayer(4);
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 256; ++y) w->Cell(x, y) = (x > 68 && x < 188 && y > 108 && y < 148) ? 0 : 1;
  w->UpdateWorld();
  for (auto* r : w->renderChunks)
    if (r) r->SetEnabled(true);
  auto* fluids = eng::GameObject::Create("Fluids")->AddComponent<FluidManager>();
  fluids->SetEnabled(false);
  fluids->ResetGrid();
  eng::Physics2D::SetGravity({0, -55});
}

struct Cave {
  eng::Engine engine{bench::Config("creatures")};
  Cave(int crawlers) {
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
    MakeCave();
    WorldObjectTemplates::RegisterAll();
    CreatureTemplates::RegisterAll();
    auto* cam = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
    cam->body = BodyTemplate::CreateBody(0, {0, -18});
    eng::Random::InitState(7);
    for (int i = 0; i < crawlers; ++i)
      eng::Templates::Instantiate("shadecrawler", {-50.0f + 100.0f * i / 30, -2.0f - (i % 3) * 4, 0}, 0);
    engine.StepFrames(60, 1.0f / 60);
  }
};

void BM_CaveFrameWithCrawlers(benchmark::State& state) {
  Cave cave(static_cast<int>(state.range(0)));
  for (auto _ : state) cave.engine.Step(1.0f / 60);
  state.counters["crawlers"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_CaveFrameWithCrawlers)->Arg(0)->Arg(1)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
