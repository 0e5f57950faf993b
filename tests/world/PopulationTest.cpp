// The layers' population: the placement checks, the programs' rows per layer
// on generated terrain, the trap band and the rows still waiting for templates.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "items/ItemTemplates.h"
#include "run/GameTemplates.h"
#include "substances/WaterContainerItem.h"
#include "world/LayerTerrain.h"
#include "world/PopulationProcedures.h"
#include "world/PopulationPrograms.h"
#include "world/PopulationTable.h"
#include "world/TerrainIds.h"
#include "world/WorldFixture.h"
#include "world/WorldObjectTemplates.h"

namespace {

class PopulationTest : public test::WorldTest {
 protected:
  // The game's templates, as its start-up registers them: hazards and
  // creatures draw from the generator when they are made, which moves every
  // later place of the program.
  void SetUp() override {
    WorldTest::SetUp();
    GameTemplates::RegisterAll();
  }
  void TearDown() override {
    WorldObjectTemplates::UnregisterAll();
    WorldTest::TearDown();
  }
  // A generated layer with its colliders, populated from `seed`. Layer 9's
  // mantle bowl needs the full width to leave its open centre.
  void Populate(int depth, uint32_t seed, float trapDensity = -1) {
    if (depth == 9) MakeWorld(16, 8);
    else MakeWorld(4, 2);
    world->biomeDepth = depth;
    if (trapDensity >= 0) world->trapRarityMultiplier = trapDensity;
    eng::Random::InitState(seed);
    GenerateTerrainNow(*world);
    world->UpdateWorld();
    step();
    world->PopulateLayer();
  }
  // The most attempts the program's rows of a template can make.
  int Bound(int depth, const std::string& templ) const {
    int n = 0;
    for (const PopulationStep& s : PopulationPrograms::Program(depth)) {
      if (s.kind != PopulationStep::Kind::Row || templ != s.templ) continue;
      float k = s.scale == DensityScale::Loot   ? world->totalLootRarity()
                : s.scale == DensityScale::Trap ? world->totalTrapRarity()
                                                : 1;
      n += static_cast<int>(std::ceil(std::max(s.lo, s.hi) * k * static_cast<float>(world->chunkCount())));
    }
    return n;
  }
};

TEST_F(PopulationTest, PlacementChecksAcceptTheirBlocks) {
  MakeWorld(1, 1);
  struct Case {
    PlaceCheck check;
    uint16_t block;
    bool accepted;
  };
  const Case table[] = {
      {PlaceCheck::LowOrSoil, block::kAir, true},        {PlaceCheck::LowOrSoil, block::kLightRock, true},
      {PlaceCheck::LowOrSoil, block::kClay, true},       {PlaceCheck::LowOrSoil, block::kGranite, false},
      {PlaceCheck::Soil, block::kFungus, true},          {PlaceCheck::Soil, block::kMushroomCap, true},
      {PlaceCheck::Soil, block::kSand, false},           {PlaceCheck::SandOrSoil, block::kSandstone, true},
      {PlaceCheck::SandOrSoil, block::kGrass, true},     {PlaceCheck::SandOrSoil, block::kLightRock, false},
      {PlaceCheck::Stone, block::kMarble, true},         {PlaceCheck::Stone, block::kSandstone, false},
      {PlaceCheck::HeatedRock, block::kHeatedRock, true}, {PlaceCheck::HeatedRock, block::kObsidian, false},
      {PlaceCheck::NotHeatedRock, block::kHeatedRock, false}, {PlaceCheck::NotHeatedRock, block::kAir, true},
      {PlaceCheck::Mush, block::kMush, true},            {PlaceCheck::Mush, block::kCrimsonGrass, false},
      {PlaceCheck::CrimsonOrSoil, block::kCrimsonGrass, true}, {PlaceCheck::CrimsonOrSoil, block::kMush, false},
      {PlaceCheck::None, block::kAir, true},
  };
  for (const Case& c : table) {
    world->Cell(10, 10) = c.block;
    EXPECT_EQ(PopulationProcedures::Accepts(*world, c.check, {10, 10}), c.accepted)
        << static_cast<int>(c.check) << " on block " << c.block;
  }
  // Flat support: the cell and both neighbours solid.
  Fill(20, 5, 22, 5, block::kLightRock);
  EXPECT_TRUE(PopulationProcedures::Accepts(*world, PlaceCheck::FlatSupport, {21, 5}));
  world->Cell(22, 5) = block::kAir;
  EXPECT_FALSE(PopulationProcedures::Accepts(*world, PlaceCheck::FlatSupport, {21, 5}));
  EXPECT_FALSE(PopulationProcedures::Accepts(*world, PlaceCheck::FlatSupport, {22, 5}));
}

TEST_F(PopulationTest, EachLayerPlacesItsOwnRowsWithinTheirDensities) {
  struct Expect {
    int depth;
    uint32_t seed;
    std::set<std::string> present;  // rows that find places on this seed
    std::set<std::string> absent;   // rows of other layers
  };
  const Expect table[] = {
      {0, 900, {"glowplant", "geotree", "leadbush", "geyser", "corpse"}, {"barbedwirefence", "CaveTicks", "cactus"}},
      {1, 901, {"glowplant", "barbedwirefence", "geyser", "hydreed"}, {"fleshchunk", "cactus"}},
      {2, 902, {"drybush", "stalagmite", "barbedwirefence", "droppings"}, {"spentfuel", "coil", "geotree"}},
      {3, 903, {"drybush", "spentfuel", "soundcannon", "pop"}, {"wallbiter", "barbedwirefence", "droppings"}},
      {4, 904, {"droppings", "corpse", "skullcrusher", "geotree"}, {"cactus", "heatfern"}},
      {5, 905, {"icestalagmite", "glowplant", "droppings", "heatfern"}, {"geotree", "cactus"}},
      {6, 906, {"brownshroom", "mushroomtree", "glowshroom", "mushroomplatform"}, {"cactus", "geotree"}},
      {7, 907, {"LoreNote", "geyser"}, {"glowplant", "droppings"}},
      {8, 1008, {"stalagmitedark", "lavalamp", "coldpuff", "spicevine", "spicevineceiling"}, {"glowplant", "cactus"}},
      {9, 909, {"stalagmitedark", "stoneplant", "skullcrusher"}, {"lavalamp", "corpse"}},
      {10, 910, {"mushlight", "crimsonbush", "leadbush", "ceilingrye"}, {"corpse", "medcrate", "beartrap"}},
  };
  for (const Expect& e : table) {
    SCOPED_TRACE(e.depth);
    Populate(e.depth, e.seed);
    for (const std::string& t : e.present) EXPECT_GT(world->entitySites[t], 0) << t;
    for (const std::string& t : e.absent) EXPECT_EQ(world->entitySites.count(t), 0u) << t;
    for (const auto& [t, n] : world->entitySites) {
      const int bound = Bound(e.depth, t);
      if (bound > 0) {
        EXPECT_LE(n, bound) << t;
      }
    }
    // The steps run in program order: the places of a row come after those of every earlier row.
    std::map<std::string, int> stepOf;
    std::set<std::string> repeated;
    const auto program = PopulationPrograms::Program(e.depth);
    for (int i = 0; i < static_cast<int>(program.size()); ++i) {
      std::vector<std::string> names;
      if (*program[i].templ) names.push_back(program[i].templ);
      for (const char* n : PopulationProcedures::TemplatesOf(program[i].kind)) names.push_back(n);
      for (const std::string& n : names)
        if (!stepOf.emplace(n, i).second) repeated.insert(n);
    }
    int last = -1;
    for (const auto& site : world->entitySiteList) {
      auto it = stepOf.find(site.templ);
      if (it == stepOf.end() || repeated.count(site.templ)) continue;  // crystals, rows named twice
      EXPECT_GE(it->second, last) << site.templ;
      last = std::max(last, it->second);
    }
    // Objects exist only for templates that do.
    for (const auto& [t, n] : world->entityPlacements) {
      EXPECT_TRUE(eng::Templates::Exists(t)) << t;
      EXPECT_LE(n, world->entitySites[t]) << t;
    }
    eng::Engine::Destroy(world->gameObject());
    eng::Engine::Destroy(fluids->gameObject());
    step();
  }
}

TEST_F(PopulationTest, WithoutTrapsOnlyTheLayersOwnThingsRemain) {
  // Layer 9 with trap density 0: only its dark stalagmites, stone plants and crystals.
  Populate(9, 31, 0);
  std::set<std::string> allowed = {"stalagmitedark", "stoneplant"};
  for (const char* c : WorldGeneration::kCrystalTemplates) allowed.insert(c);
  for (const auto& [t, n] : world->entitySites) EXPECT_TRUE(allowed.count(t)) << t << " x" << n;
  EXPECT_GT(world->entitySites["stalagmitedark"], 0);
}

TEST_F(PopulationTest, TrapRowsSampleOnlyBelowThePlayer) {
  MakeWorld(2, 2);
  Fill(0, 0, 127, 3, block::kLightRock);
  Fill(0, 60, 127, 63, block::kLightRock);  // a shelf halfway up
  world->UpdateWorld();
  step();
  world->placementBodyY = 0;  // the shelf's top is at y = 0: only the floor lies below the band
  eng::Random::InitState(5);
  std::vector<eng::Vector2Int> contacts;
  world->DistributeEntities("nothing-yet", 40, 40, 0, 0, 0, false, false,
                            [&](eng::Vector2Int c) {
                              contacts.push_back(c);
                              return true;
                            },
                            true, eng::Vector2{0, 0}, false);
  ASSERT_FALSE(contacts.empty());
  for (auto c : contacts) EXPECT_EQ(c.y, 3) << "a trap above the band";
  // A missing template: the sites are counted, nothing is made, the name waits.
  EXPECT_EQ(world->entitySites["nothing-yet"], static_cast<int>(contacts.size()));
  EXPECT_EQ(world->entityPlacements.count("nothing-yet"), 0u);
  EXPECT_FALSE(PopulationTable::TemplateReady("nothing-yet"));
}

TEST_F(PopulationTest, TheTableNamesEveryTemplateAndKnowsWhatWaits) {
  const auto& names = PopulationTable::TemplateNames();
  for (const char* t : {"glowplant", "turret", "Special/sandvinehook", "Special/veinloop", "climbingropeextended",
                        "thornbackelder", "crystalmassive", "BloodCrystal", "LoreNote", "stalactite"})
    EXPECT_NE(std::find(names.begin(), names.end(), t), names.end()) << t;
  auto waiting = PopulationTable::Waiting();
  EXPECT_EQ(std::find(waiting.begin(), waiting.end(), "LoreNote"), waiting.end());  // a world object
  // Registering a template through the table makes its rows place it.
  PopulationTable::RegisterTemplate("glowplant", [](const eng::TemplateContext&) {
    return eng::GameObject::Create("glowplant");
  });
  EXPECT_TRUE(PopulationTable::TemplateReady("glowplant"));
  auto after = PopulationTable::Waiting();
  EXPECT_EQ(std::find(after.begin(), after.end(), "glowplant"), after.end());
  eng::Templates::Unregister("glowplant");
}

TEST_F(PopulationTest, ScenesAndLayersWithoutAProgram) {
  // Layers 0 and 1 in the debug or tutorial scene, and the end lab, get nothing.
  for (int depth : {0, 1}) {
    MakeWorld(1, 1);
    world->biomeDepth = depth;
    world->biomeOverride = WorldGeneration::OverrideSceneType::Tutorial;
    world->PopulateLayer();
    EXPECT_TRUE(world->entitySites.empty());
  }
  MakeWorld(1, 1);
  world->biomeDepth = 11;
  world->PopulateLayer();
  EXPECT_TRUE(world->entitySites.empty());
  EXPECT_TRUE(PopulationPrograms::Program(11).empty());
  // The programs end (or for 0 to 3 begin) with the crystals: three rounds on 7, two on 9.
  for (int d = 0; d <= 10; ++d) {
    int rounds = 0;
    for (const auto& s : PopulationPrograms::Program(d))
      if (s.kind == PopulationStep::Kind::Crystals) rounds += s.rounds;
    EXPECT_EQ(rounds, d == 7 ? 3 : d == 9 ? 2 : 1) << d;
  }
}

TEST_F(PopulationTest, MiniBarrelsStandOnTheGroundWithRandomLiquids) {
  ItemTemplates::RegisterAll();
  MakeWorld(2, 2);
  Fill(0, 0, 127, 3, block::kLightRock);
  world->UpdateWorld();
  step();
  world->biomeDepth = 8;  // 1.75 times the barrels
  world->placementBodyY = 60;
  eng::Random::InitState(12);
  world->DistributeMiniBarrels();
  // U(0.18, 0.2) x 4 chunks x 1.75 rounds up to 2 attempts; points in the air all find the floor.
  const auto barrels = eng::Engine::FindObjectsOfType<WaterContainerItem>();
  ASSERT_FALSE(barrels.empty());
  EXPECT_LE(barrels.size(), 2u);
  for (WaterContainerItem* b : barrels) {
    EXPECT_FLOAT_EQ(b->transform().position().y, -59.0f);  // one unit above the floor's top
    EXPECT_GT(b->CurrentTotal(), 0.0f);
    EXPECT_LE(b->CurrentTotal(), b->Capacity() + 0.01f);
  }
  EXPECT_EQ(world->entityPlacements[WorldGeneration::kMiniBarrel], static_cast<int>(barrels.size()));
  // No loot, no barrels (the density draw only).
  world->lootRarityMultiplier = 0;
  world->entityPlacements.clear();
  world->DistributeMiniBarrels();
  EXPECT_EQ(world->entityPlacements.count(WorldGeneration::kMiniBarrel), 0u);
}

}  // namespace
