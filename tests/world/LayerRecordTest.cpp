// Every layer 0 to 10 at the game scene's size, built and populated with the
// game's templates from one seed, then run for a second, against values
// recorded from an earlier build (the second's from the GCC build). Whole
// scripted runs replay on these layers, so a change to how fast a layer is
// built must leave all of it as it was: the grid, every place the program
// tried, every object made (name, pose, parent) and the random generator's
// state, after the build and after the second.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "run/GameTemplates.h"
#include "support/HashTrace.h"
#include "world/LayerTerrain.h"
#include "world/WorldFixture.h"
#include "world/WorldGeneration.h"

namespace {

class LayerRecordTest : public test::WorldTest {
 protected:
  static void NoteRandom(testsupport::Trace& t) {
    const eng::RandomGenerator::State s = eng::Random::global().state();
    for (uint32_t v : {s.s0, s.s1, s.s2, s.s3}) t.Int(v);
  }
  static void NoteObjects(testsupport::Trace& t) {
    eng::Engine::current().ForEachObject([&](eng::GameObject* g) {
      if (g->pendingDestroy()) return;
      t.Text(g->name());
      t.Int(g->activeSelf() ? 1u : 0u);
      t.Text(g->parent() ? g->parent()->name() : "-");
      const eng::Vector3 p = g->transform().position(), s = g->transform().localScale();
      for (float f : {p.x, p.y, p.z, g->transform().rotation(), s.x, s.y}) t.Float(f);
    });
  }
};

TEST_F(LayerRecordTest, EveryLayerIsBuiltAsRecorded) {
  struct Record {
    uint64_t built, after;
  };
  const Record recorded[11] = {
      {0x31192b8364c777d1ull, 0xfe3a6ec4dcaeea80ull},
      {0x005b6058fffd6b8bull, 0xcd8c068715a7ac2full},
      {0x4e8e98b9b78715dfull, 0xd3dd38bf3b987b25ull},
      {0xc998f784a202af3bull, 0xdb3921ecd94da849ull},
      {0xf731f4b3c5e90a22ull, 0x322263bf58a8af55ull},
      {0xd0f1cc334bd88107ull, 0xef3659bbc482bfdaull},
      {0x0d71451235a3a6deull, 0x4465d58f11eca9c0ull},
      {0x8fdf26c664424354ull, 0xfd51564e17b983ceull},
      {0x503a65324ac144c3ull, 0x4c706ea57f5da246ull},
      {0x63720460672b8aa8ull, 0x699d7eb82092637dull},
      {0x6d99be99858540e9ull, 0x613fd31fe42457fdull},
  };
  for (int depth = 0; depth <= 10; ++depth) {
    SCOPED_TRACE(depth);
    restartEngine();
    GameTemplates::RegisterAll();
    MakeWorld(16, 8);
    world->biomeDepth = depth;
    eng::Random::InitState(4100 + static_cast<uint32_t>(depth));
    GenerateTerrainNow(*world);
    world->UpdateWorld();
    step();
    world->PopulateLayer();
    testsupport::Trace built;
    for (uint16_t b : world->worldBlocks) built.Int(b);
    for (const auto& site : world->entitySiteList) {
      built.Text(site.templ);
      built.Float(site.position.x);
      built.Float(site.position.y);
      built.Int(site.placed ? 1u : 0u);
    }
    NoteRandom(built);
    NoteObjects(built);
    step(60);
    testsupport::Trace after;
    NoteRandom(after);
    NoteObjects(after);
    EXPECT_EQ(built.h, recorded[depth].built) << std::hex << "built 0x" << built.h;
#if defined(__GNUC__) && !defined(__clang__)
    // The second of physics is recorded from the GCC build the scripted runs
    // replay on; another compiler's float code moves the bodies by a rounding.
    EXPECT_EQ(after.h, recorded[depth].after) << std::hex << "after 0x" << after.h;
#endif
  }
}

}  // namespace
