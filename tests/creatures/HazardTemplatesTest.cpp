// The hazards' registration as the game's start-up runs it: every hazard name
// the layer population places has its template, and each builds a world object
// that can be hovered, shot and broken.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "creatures/CreatureTemplates.h"
#include "creatures/HazardTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "items/Item.h"
#include "items/ItemsFixture.h"
#include "world/BuildingEntity.h"
#include "world/PopulationTable.h"

namespace {

class HazardTemplatesTest : public itemstest::ItemsTest {};

TEST_F(HazardTemplatesTest, NoHazardThePopulationPlacesWaitsAndEachCanBeBroken) {
  HazardTemplates::RegisterAll();
  const auto waiting = PopulationTable::Waiting();
  for (const char* n : {"spikestabber", "sidestabber", "sidestabberflip", "beartrap", "fan", "landmine", "spentfuel",
                        "soundcannon", "coil", "turret", "stalactite", "icestalactite", "sawblade", "piston",
                        "pistonright", "pistonleft", "skullcrusher", "laserdrone", "geyser", "lavageyser", "bouncecap", "cactus",
                        "corpse", "animalcorpse", "barbedwirefence", "ceilingturret", "gunmine", "bananaplant"}) {
    EXPECT_EQ(std::find(waiting.begin(), waiting.end(), n), waiting.end()) << n << " waits";
    const auto& names = PopulationTable::TemplateNames();
    EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n << " is placed by no layer";
  }
  const int descriptor = eng::LayerMask::NameToLayer("Descriptor");
  for (const std::string& n : HazardTemplates::Names()) {
    // The facility's wall turret and the grabber plant (a tentacle, not a building)
    // have their own tests.
    if (n == "turret" || n == "grabberplant") continue;
    eng::GameObject* go = eng::Templates::Instantiate(n, {0, 40, 0}, 0);
    ASSERT_NE(go, nullptr) << n;
    auto* be = go->GetComponent<BuildingEntity>();
    ASSERT_NE(be, nullptr) << n;
    EXPECT_GT(be->health(), 0) << n;
    EXPECT_EQ(go->layer(), descriptor) << n;
    eng::Engine::Destroy(go);
  }
}

// On a first layer that may turn the run mercenary, the ball the world makes below a body
// that went deep enough is where the nanotech scanner comes from: broken, it leaves one.
TEST_F(HazardTemplatesTest, TheMercenaryBallLeavesTheNanotechScannerWhenBroken) {
  CreatureTemplates::RegisterAll();
  world->canStartMercRun = true;
  world->spawnedMercBall = false;
  body->transform().SetPosition({0, 0.2f * std::floor(static_cast<float>(world->height) / 2) - 1, 0});
  world->TickMercBall();
  ASSERT_TRUE(world->spawnedMercBall);
  BuildingEntity* ball = nullptr;
  for (BuildingEntity* be : eng::Engine::FindObjectsOfType<BuildingEntity>())
    if (be->id == "techball") ball = be;
  ASSERT_NE(ball, nullptr);
  auto loose = [] {
    int n = 0;
    for (Item* it : Item::allItems) n += it->id == "nanotechscanner" && !it->transform().parent();
    return n;
  };
  EXPECT_EQ(loose(), 0);
  ball->SetHealth(0);
  step();
  EXPECT_EQ(loose(), 1);
}

}  // namespace
