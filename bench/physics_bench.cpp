// The physics glue against raw Box2D: the same pile of falling boxes stepped
// through the engine's components and through a bare native world. Each
// iteration is one whole episode (fall, pile up, settle), so both sides pay
// for the same contacts; the ratio of the two is the glue's cost.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

constexpr int kSteps = 150;
constexpr float kDt = 0.02f;

// Boxes in rows of 25 above a floor, slightly staggered so the pile moves.
eng::Vector2 BoxPosition(int i) {
  return {-20.0f + static_cast<float>(i % 25) * 1.6f + static_cast<float>(i / 25 % 2) * 0.4f,
          1.0f + static_cast<float>(i / 25) * 1.3f};
}

using Clock = std::chrono::steady_clock;

// A bare native world: the floor and n boxes.
std::unique_ptr<b2World> RawWorld(int n) {
  auto world = std::make_unique<b2World>(b2Vec2(0, -9.81f));
  b2BodyDef gd;
  b2Body* ground = world->CreateBody(&gd);
  b2PolygonShape floor;
  floor.SetAsBox(40, 0.5f, b2Vec2(0, -0.5f), 0);
  ground->CreateFixture(&floor, 0);
  for (int i = 0; i < n; ++i) {
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    eng::Vector2 p = BoxPosition(i);
    bd.position = {p.x, p.y};
    b2Body* b = world->CreateBody(&bd);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1;
    fd.friction = 0.4f;
    b->CreateFixture(&fd);
  }
  return world;
}

// One episode in a bare native world; the seconds its steps took.
double RawEpisode(int n) {
  auto world = RawWorld(n);
  auto t0 = Clock::now();
  for (int s = 0; s < kSteps; ++s) world->Step(kDt, 8, 3);
  double secs = std::chrono::duration<double>(Clock::now() - t0).count();
  benchmark::DoNotOptimize(world->GetContactCount());
  return secs;
}

// The same scene through the engine's components: an engine holding the floor and n boxes.
std::unique_ptr<eng::Engine> EngineWorld(int n) {
  eng::EngineConfig cfg;
  cfg.dataDir = std::filesystem::temp_directory_path() / "vessrin-physics-bench";
  auto engine = std::make_unique<eng::Engine>(cfg);
  auto* floorGo = eng::GameObject::Create("Floor");
  floorGo->transform().SetPosition({0, -0.5f, 0});
  floorGo->AddComponent<eng::BoxCollider2D>()->SetSize({80, 1});
  for (int i = 0; i < n; ++i) {
    auto* go = eng::GameObject::Create("Box");
    eng::Vector2 p = BoxPosition(i);
    go->transform().SetPosition({p.x, p.y, 0});
    go->AddComponent<eng::Rigidbody2D>();
    go->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
  }
  eng::Physics2D::SyncTransforms();
  return engine;
}

// The same episode through the engine's components.
double EngineEpisode(int n) {
  auto engine = EngineWorld(n);
  auto t0 = Clock::now();
  for (int s = 0; s < kSteps; ++s) eng::Physics2D::Simulate(kDt);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Both, episode by episode in the same run: "ratio" is the glue's steps
// against the native ones.
void GlueAgainstRawBox2D(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double raw = 0, glue = 0;
  for (auto _ : state) {
    double r = RawEpisode(n);
    double g = EngineEpisode(n);
    raw += r;
    glue += g;
    state.SetIterationTime(g);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["raw_ms"] = raw / runs * 1e3;
  state.counters["glue_ms"] = glue / runs * 1e3;
  state.counters["ratio"] = glue / raw;
}
BENCHMARK(GlueAgainstRawBox2D)->Arg(100)->Arg(1000)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same pile once it has come to rest: both worlds settle first, then only
// the steps with every box asleep are timed. Box2D then does almost nothing,
// so what remains is the glue's own per-step cost over the scene's objects.
constexpr int kSettleSteps = 600;
constexpr int kRestSteps = 200;

int AwakeCount(const b2World& world) {
  int awake = 0;
  for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
    if (b->GetType() == b2_dynamicBody && b->IsAwake()) ++awake;
  return awake;
}

void GlueAtRestAgainstRawBox2D(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  double raw = 0, glue = 0;
  int awake = 0;
  for (auto _ : state) {
    auto world = RawWorld(n);
    for (int s = 0; s < kSettleSteps; ++s) world->Step(kDt, 8, 3);
    awake += AwakeCount(*world);
    auto t0 = Clock::now();
    for (int s = 0; s < kRestSteps; ++s) world->Step(kDt, 8, 3);
    raw += std::chrono::duration<double>(Clock::now() - t0).count();
    world.reset();

    auto engine = EngineWorld(n);
    for (int s = 0; s < kSettleSteps; ++s) eng::Physics2D::Simulate(kDt);
    auto t1 = Clock::now();
    for (int s = 0; s < kRestSteps; ++s) eng::Physics2D::Simulate(kDt);
    double g = std::chrono::duration<double>(Clock::now() - t1).count();
    glue += g;
    state.SetIterationTime(g);
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["raw_us_per_step"] = raw / runs / kRestSteps * 1e6;
  state.counters["glue_us_per_step"] = glue / runs / kRestSteps * 1e6;
  state.counters["ratio"] = glue / raw;
  state.counters["raw_awake"] = awake / runs;
}
BENCHMARK(GlueAtRestAgainstRawBox2D)->Arg(100)->Iterations(6)->UseManualTime()->Unit(benchmark::kMillisecond);

void RawBox2D(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = RawWorld(n);
    state.ResumeTiming();
    for (int s = 0; s < kSteps; ++s) world->Step(kDt, 8, 3);
    benchmark::DoNotOptimize(world->GetContactCount());
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(RawBox2D)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void EnginePhysics(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    {
      auto engine = EngineWorld(n);
      state.ResumeTiming();
      for (int s = 0; s < kSteps; ++s) eng::Physics2D::Simulate(kDt);
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
}
BENCHMARK(EnginePhysics)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
