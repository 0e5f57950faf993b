// The game's object templates as its start-up registers them: every row of every
// layer's population finds its template, and the ionized layers' drums stand on
// the ground and irradiate what comes near.
#include <gtest/gtest.h>

#include <string>

#include "creatures/RadioactiveObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "run/GameTemplates.h"
#include "world/BuildingEntity.h"
#include "world/LayerModifier.h"
#include "world/LayerTerrain.h"
#include "world/PopulationProcedures.h"
#include "world/PopulationPrograms.h"
#include "world/PopulationTable.h"
#include "world/WorldFixture.h"

namespace {

class GameTemplatesTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    GameTemplates::RegisterAll();
  }
};

TEST_F(GameTemplatesTest, NoPopulationRowOfAnyLayerWaitsForATemplate) {
  for (int depth = 0; depth <= 10; ++depth)
    for (const PopulationStep& s : PopulationPrograms::Program(depth)) {
      if (s.templ && *s.templ) {
        EXPECT_TRUE(eng::Templates::Exists(s.templ)) << "layer " << depth << ": " << s.templ;
      }
      for (const char* n : PopulationProcedures::TemplatesOf(s.kind))
        EXPECT_TRUE(eng::Templates::Exists(n)) << "layer " << depth << ": " << n;
    }
  std::string waiting;
  for (const std::string& n : PopulationTable::Waiting()) waiting += " " + n;
  EXPECT_TRUE(waiting.empty()) << "waiting:" << waiting;
}

TEST_F(GameTemplatesTest, TheIonizedLayerIsStrewnWithLeakingDrumsStandingOnTheGround) {
  MakeWorld(4, 2);
  world->biomeDepth = 4;
  eng::Random::InitState(11);
  ASSERT_TRUE(GenerateTerrainNow(*world));
  world->UpdateWorld();
  step();
  const auto& table = LayerModifier::availableModifiers();
  LayerModifier& ionized = *table.at(9);
  ASSERT_STREQ(ionized.ClassName(), "IonizedModifier");
  ionized.Initialize(*world);
  EXPECT_GT(world->entitySites[LayerModifier::kIonizedTemplate], 0);
  EXPECT_EQ(world->entityPlacements[LayerModifier::kIonizedTemplate], world->entitySites[LayerModifier::kIonizedTemplate]);
  int drums = 0;
  for (RadioactiveObject* r : eng::Engine::FindObjectsOfType<RadioactiveObject>(false)) {
    auto* be = r->GetComponent<BuildingEntity>();
    if (!be || be->id != RadioactiveObject::kBarrelTemplate) continue;
    ++drums;
    EXPECT_GT(r->RateAt(0), RadioactiveObject::kThreshold);
    EXPECT_LT(r->RateAt(20), RadioactiveObject::kThreshold);  // a few strides off it is harmless
    // Its foot, 1.5 below where it hangs from, is on the block it was spread on.
    const eng::Vector3 p = r->transform().position();
    EXPECT_EQ(world->GetBlock(eng::Vector2{p.x, p.y - 1.25f}), 0) << p.x << "," << p.y;
    EXPECT_NE(world->GetBlock(eng::Vector2{p.x, p.y - 1.75f}), 0) << p.x << "," << p.y;
  }
  EXPECT_EQ(drums, world->entityPlacements[LayerModifier::kIonizedTemplate]);
}

}  // namespace
