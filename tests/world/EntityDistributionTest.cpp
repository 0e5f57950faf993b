// The entity distributor and the crystal placement, on a one-chunk layer with
// a floor four cells thick (its top at world y = -28).
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "world/BuildingEntity.h"
#include "world/WorldFixture.h"
#include "world/WorldObjectTemplates.h"

namespace {

class EntityDistributionTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    WorldObjectTemplates::RegisterAll();
    MakeWorld(1, 1);
    Fill(0, 0, 63, 3, 1);
    world->UpdateWorld();
    step();  // colliders built
  }
  void TearDown() override {
    WorldObjectTemplates::UnregisterAll();
    WorldTest::TearDown();
  }
  std::vector<BuildingEntity*> Placed() {
    std::vector<BuildingEntity*> out;
    for (BuildingEntity* b : eng::Engine::FindObjectsOfType<BuildingEntity>())
      if (!b->pendingDestroy()) out.push_back(b);
    return out;
  }
};

TEST_F(EntityDistributionTest, ObjectsStandOnTheGroundTheCheckAccepts) {
  eng::Random::InitState(11);
  std::vector<eng::Vector2Int> asked;
  world->DistributeEntities("SoothingCrystal", 60, 60, 2, 0, 0, false, true,
                            [&](eng::Vector2Int c) {
                              asked.push_back(c);
                              return c.x % 2 == 0;
                            },
                            false, eng::Vector2{0, 0}, false);
  auto placed = Placed();
  ASSERT_FALSE(placed.empty());
  int accepted = 0;
  for (auto c : asked) {
    EXPECT_EQ(c.y, 3);  // the floor's top cell, under the contact
    accepted += c.x % 2 == 0;
  }
  EXPECT_EQ(static_cast<int>(placed.size()), accepted);
  EXPECT_LE(asked.size(), 60u);  // one attempt per object at most
  std::set<float> scales;
  for (BuildingEntity* b : placed) {
    eng::Vector3 p = b->transform().position();
    EXPECT_FLOAT_EQ(p.y, -26.0f);  // two units above the floor's top
    EXPECT_LT(std::fabs(p.x), 31.0f);
    EXPECT_EQ(b->blockPlacedOn.y, 3);
    EXPECT_EQ(b->blockPlacedOn.x % 2, 0);
    scales.insert(b->transform().localScale().x);
  }
  EXPECT_EQ(scales, (std::set<float>{-1.0f, 1.0f}));  // half mirrored
}

TEST_F(EntityDistributionTest, DensityRoundsUpToAttemptsAndNothingBelowZero) {
  world->DistributeEntities("BloodCrystal", 0, 0, 2, 0, 0, false, false, {}, false, eng::Vector2{0, 0}, false);
  EXPECT_TRUE(Placed().empty());
  // 0.01 per chunk on one chunk is still one attempt; points in rock make none.
  eng::Random::InitState(5);
  int placed = 0;
  for (int i = 0; i < 40; ++i) {
    world->DistributeEntities("BloodCrystal", 0.01f, 0.01f, 2, 0, 0, false, false, {}, false, eng::Vector2{0, 0},
                              true);
    placed = static_cast<int>(Placed().size());
  }
  EXPECT_GT(placed, 20);
  EXPECT_LE(placed, 40);
  for (BuildingEntity* b : Placed()) EXPECT_EQ(b->transform().localScale().x, -1.0f);  // forced mirror
}

TEST_F(EntityDistributionTest, CrystalsAreFivePicksOfTheSeven) {
  eng::Random::InitState(21);
  world->PlaceCrystals();
  int total = 0;
  for (const auto& [name, n] : world->entityPlacements) {
    bool known = false;
    for (const char* c : WorldGeneration::kCrystalTemplates) known |= name == c;
    EXPECT_TRUE(known) << name;
    total += n;
  }
  EXPECT_GE(total, 3);  // most points lie in the air above the floor
  EXPECT_LE(total, 5);
}

}  // namespace
