#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "substances/Liquids.h"
#include "world/WaterPusher.h"
#include "world/WorldFixture.h"

using eng::Vector2;
using eng::Vector2Int;

namespace {

class FluidGridTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld(2, 2);  // 128 x 128
    // The band follows the "player"; keep it at cell (64, 64), so seven steps sweep rows 0..111.
    Vector2 centre = world->BlockToWorldPos({64, 64});
    FluidManager::playerPositionSource = [centre] { return centre; };
    fluids->liquidPushing = false;
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) fluids->SimulationStep();
  }
  uint8_t At(int x, int y) { return fluids->GetLiquid(x, y); }
  int Count(uint8_t kind) {
    int n = 0;
    for (uint8_t k : fluids->fluid) n += k == kind;
    return n;
  }
};

TEST_F(FluidGridTest, LiquidFallsDrainsAndSpreads) {
  Fill(0, 20, 127, 20, 1);  // a floor at row 20
  fluids->SetLiquid(50, 30, liquid::kWater);
  Steps(7 * 12);
  EXPECT_EQ(Count(liquid::kWater), 1);
  EXPECT_EQ(At(50, 30), 0);
  // It landed on the floor (it may have wandered sideways on it).
  int row21 = 0;
  for (int x = 0; x < 128; ++x) row21 += At(x, 21) == liquid::kWater;
  EXPECT_EQ(row21, 1);

  // A cell in row 2 with open space below vanishes instead of falling.
  fluids->SetLiquid(80, 2, liquid::kOil);
  Steps(7);
  EXPECT_EQ(Count(liquid::kOil), 0);

  // Clamped access: outside the grid means the nearest border cell.
  fluids->SetLiquid(-5, 500, liquid::kSap);
  EXPECT_EQ(At(0, 127), liquid::kSap);
  EXPECT_TRUE(fluids->HasWetLiquid({0, 127}));
  fluids->SetLiquid(0, 127, liquid::kMagma);
  EXPECT_TRUE(fluids->HasLiquid({0, 127}));
  EXPECT_FALSE(fluids->HasWetLiquid({0, 127}));
}

TEST_F(FluidGridTest, WaterAndLumalgaeMixOnlyVertically) {
  Fill(0, 20, 127, 20, 1);
  // Walls so nothing spreads: x 40 and 44 are rock from row 21 up.
  Fill(40, 21, 40, 30, 1);
  Fill(42, 21, 42, 30, 1);
  Fill(44, 21, 44, 30, 1);
  fluids->SetLiquid(41, 21, liquid::kLumalgae);  // water on lumalgae
  fluids->SetLiquid(41, 22, liquid::kWater);
  fluids->SetLiquid(43, 21, liquid::kWater);  // lumalgae on water
  fluids->SetLiquid(43, 22, liquid::kLumalgae);
  fluids->SetLiquid(60, 21, liquid::kWater);  // side by side: no mixing
  fluids->SetLiquid(61, 21, liquid::kLumalgae);
  Fill(59, 21, 59, 21, 1);
  Fill(62, 21, 62, 21, 1);
  fluids->SetLiquid(70, 21, liquid::kOil);  // oil on water: no reaction
  fluids->SetLiquid(70, 22, liquid::kWater);
  Fill(69, 21, 69, 23, 1);
  Fill(71, 21, 71, 23, 1);
  Steps(7);
  EXPECT_EQ(At(41, 21), liquid::kLumalgae);
  EXPECT_EQ(At(41, 22), liquid::kLumalgae);
  EXPECT_EQ(At(43, 21), liquid::kLumalgae);
  EXPECT_EQ(At(43, 22), liquid::kLumalgae);
  EXPECT_EQ(At(60, 21), liquid::kWater);
  EXPECT_EQ(At(61, 21), liquid::kLumalgae);
  EXPECT_EQ(At(70, 21), liquid::kOil);
  EXPECT_EQ(At(70, 22), liquid::kWater);
}

TEST_F(FluidGridTest, PushersEveryEleventhMoveOnlyWhenEnabled) {
  Fill(0, 20, 127, 20, 1);
  Fill(30, 21, 30, 21, 1);  // a wall left of the cell: it can only go right
  fluids->SetLiquid(31, 21, liquid::kWater);
  Steps(7);
  EXPECT_EQ(fluids->waterMoveCount, 0);  // pushing off: nothing counted
  EXPECT_EQ(eng::GameObject::Find("WaterPush"), nullptr);
  fluids->liquidPushing = true;
  for (int i = 0; i < 10; ++i) fluids->IncrMove({1, 0}, {31, 21});
  EXPECT_EQ(eng::GameObject::Find("WaterPush"), nullptr);
  fluids->IncrMove({1, 0}, {31, 21});
  eng::GameObject* push = eng::GameObject::Find("WaterPush");
  ASSERT_NE(push, nullptr);
  EXPECT_EQ(push->GetComponent<WaterPusher>()->direction, (Vector2{1, 0}));
  EXPECT_EQ(fluids->waterMoveCount, 0);
  step(60);  // gone after 0.75 s
  EXPECT_EQ(eng::GameObject::Find("WaterPush"), nullptr);
}

TEST_F(FluidGridTest, BasinFillStopsAtTheRim) {
  // A cup: floor row 10 from x 10..20, walls at x 10 and x 20 up to row 15.
  Fill(10, 10, 20, 10, 1);
  Fill(10, 11, 10, 15, 1);
  Fill(20, 11, 20, 15, 1);
  // Poured from inside at row 15: 9 columns x 5 rows below the start.
  fluids->StartFill({15, 15}, liquid::kWater, 45);
  EXPECT_EQ(FluidManager::floodFillCount, 45);
  EXPECT_EQ(Count(liquid::kWater), 45);
  EXPECT_EQ(At(11, 11), liquid::kWater);
  EXPECT_EQ(At(15, 16), 0);  // never upward
  // The same basin again: already wet, nothing placed.
  fluids->StartFill({15, 15}, liquid::kOil, 45);
  EXPECT_EQ(Count(liquid::kOil), 0);

  fluids->Clear();
  fluids->StartFill({15, 15}, liquid::kWater, 44);  // one cell too many
  EXPECT_EQ(Count(liquid::kWater), 0);
  // Solid start, column 0 and an open cave place nothing.
  fluids->StartFill({10, 12}, liquid::kWater, 100);
  fluids->StartFill({0, 50}, liquid::kWater, 100);
  fluids->StartFill({64, 100}, liquid::kWater, 600);
  EXPECT_EQ(Count(liquid::kWater), 0);
}

TEST_F(FluidGridTest, PlaceLiquidsPoursIntoClosedPockets) {
  Fill(0, 0, 127, 127, 1);
  // Pockets of 4 x 4 cells every 8 cells in the left half; a big cave on the right.
  for (int x = 4; x < 60; x += 8)
    for (int y = 4; y < 90; y += 8) Fill(x, y, x + 3, y + 3, 0);
  Fill(80, 30, 120, 90, 0);
  eng::Random::InitState(3);
  world->PlaceLiquids(64, liquid::kWater, 32);  // 256 pours over 4 chunks
  int wet = Count(liquid::kWater);
  EXPECT_GT(wet, 0);
  // A pour fills its pocket from the bottom up to the start row: in every
  // pocket, a wet cell has a wet cell (or the pocket floor) below it.
  for (int x = 0; x < 64; ++x)
    for (int y = 1; y < 128; ++y)
      if (At(x, y) == liquid::kWater) {
        ASSERT_TRUE(At(x, y - 1) == liquid::kWater || world->Cell(x, y - 1) != 0);
      }
  for (int x = 80; x <= 120; ++x)
    for (int y = 30; y <= 90; ++y) ASSERT_EQ(At(x, y), 0);  // the cave is too big to fill
}

TEST_F(FluidGridTest, InfoNamesAndDrawing) {
  fluids->SetLiquid(40, 40, liquid::kRedSludge);
  FluidManager::Info info = fluids->WaterInfo({40, 40});
  EXPECT_FLOAT_EQ(info.buoyancy, 1.5f);
  EXPECT_FLOAT_EQ(info.drag, 0.65f);
  EXPECT_EQ(info.kind, 7);
  EXPECT_EQ(fluids->WaterInfo({41, 40}).kind, 0);
  EXPECT_FALSE(fluids->LiquidName({41, 40}));
  EXPECT_EQ(FluidManager::WorldFluidToLiquidID().at(1), "groundwater");
  EXPECT_EQ(FluidManager::WorldFluidToLiquidID().at(6), "");
  // A pool two cells wide on a floor: both are surface cells (air above, air to one side).
  Fill(0, 20, 127, 20, 1);
  fluids->SetLiquid(50, 21, liquid::kWater);
  fluids->SetLiquid(51, 21, liquid::kWater);
  fluids->SetLiquid(51, 22, liquid::kWater);  // with water above it, 51/21 is a full square
  fluids->RenderFluids();
  auto& water = fluids->liquidParticles[liquid::kWater - 1];
  ASSERT_EQ(water.size(), 3u);
  int slabs = 0;
  for (auto& p : water) slabs += p.size.y == 0.625f;
  EXPECT_EQ(slabs, 2);  // 50/21 and 51/22
  EXPECT_EQ(fluids->liquidParticles[liquid::kRedSludge - 1].size(), 1u);
}

}  // namespace

namespace {

class FluidDrinkTest : public test::WorldTest {
 protected:
  Body* body = nullptr;
  std::string hand;
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld(1, 1);
    auto* go = eng::GameObject::Create("Body");
    go->SetActive(false);  // a body record without its physiology running
    body = go->AddComponent<Body>();
    body->thirst = 50;
    body->temperature = 37;
    FluidManager::handItemSource = [this](Body*) { return hand; };
  }
};

TEST_F(FluidDrinkTest, DrinkEffectsByKindAndFilterStraw) {
  std::vector<std::pair<std::string, float>> drunk;
  for (const char* id : {"groundwater", "oil"})
    Liquids::Registry()[id].onDrink = [&drunk, id](float ml, Body*) { drunk.emplace_back(id, ml); };

  fluids->SetLiquid(5, 5, liquid::kWater);
  fluids->DrinkLiquid({5, 5}, body);
  EXPECT_EQ(fluids->GetLiquid(5, 5), 0);
  ASSERT_EQ(drunk.size(), 1u);
  EXPECT_EQ(drunk[0], (std::pair<std::string, float>{"groundwater", 200}));

  // Oil: the effect without a straw, and the cell stays full either way.
  fluids->SetLiquid(6, 5, liquid::kOil);
  fluids->DrinkLiquid({6, 5}, body);
  EXPECT_EQ(drunk.size(), 2u);
  hand = "filterstraw";
  fluids->DrinkLiquid({6, 5}, body);
  EXPECT_EQ(drunk.size(), 2u);
  EXPECT_EQ(fluids->GetLiquid(6, 5), liquid::kOil);

  // Dirty water through a straw: thirst and cooling, no sickness.
  fluids->SetLiquid(7, 5, liquid::kDirtyWater);
  fluids->DrinkLiquid({7, 5}, body);
  EXPECT_EQ(fluids->GetLiquid(7, 5), 0);
  EXPECT_FLOAT_EQ(body->thirst, 62);
  EXPECT_FLOAT_EQ(body->temperature, 36.8f);
  EXPECT_FLOAT_EQ(body->sicknessAmount, 0);
  hand.clear();
  fluids->SetLiquid(7, 5, liquid::kDirtyWater);
  fluids->DrinkLiquid({7, 5}, body);
  EXPECT_GE(body->sicknessAmount, 12);
  EXPECT_LE(body->sicknessAmount, 16);
  EXPECT_FLOAT_EQ(body->happiness, -1);
  EXPECT_EQ(world_services::RecentRemarks().back(), "eatMediocre");

  fluids->SetLiquid(8, 5, liquid::kMagma);
  fluids->DrinkLiquid({8, 5}, body);
  EXPECT_EQ(fluids->GetLiquid(8, 5), liquid::kMagma);
  EXPECT_EQ(world_services::RecentRemarks().back(), "scream");
}

}  // namespace

namespace {
// A fixed sweep over rough ground with every kind of liquid; the grid, the
// counters and what was asked for are compared with values recorded before
// the inner loop was rewritten.
TEST_F(FluidGridTest, FixedSweepMatchesRecordedResult) {
  eng::Random::InitState(4242);
  uint32_t s = 12345;
  auto next = [&s] {
    s = s * 1664525u + 1013904223u;
    return s >> 8;
  };
  for (int x = 0; x < 128; ++x)
    for (int y = 0; y < 128; ++y) {
      uint32_t r = next() % 100;
      if (x == 0 || x == 127 || y == 0 || y == 127 || r < 18) world->Cell(x, y) = 1;
      else if (r < 55) fluids->SetLiquid(x, y, static_cast<uint8_t>(1 + next() % 7));
    }
  fluids->liquidPushing = true;
  int sounds = 0;
  uint64_t soundHash = 0;
  world_services::SetSoundSink([&](const world_services::WorldSound& w) {
    ++sounds;
    soundHash = soundHash * 31 + std::hash<std::string>()(w.clip) + static_cast<uint64_t>(static_cast<int64_t>(w.pos.x * 7 + w.pos.y));
  });
  Steps(7 * 9);
  world_services::SetSoundSink(nullptr);
  uint64_t h = 0xcbf29ce484222325ull;
  for (uint8_t k : fluids->fluid) h = (h ^ k) * 0x100000001b3ull;
  int pushers = 0;
  for (eng::GameObject* go : eng::GameObject::FindAll("WaterPush")) pushers += go != nullptr;
  EXPECT_EQ(h, 0x073d447cc3e79929ull) << "0x" << std::hex << h;
  EXPECT_EQ(fluids->waterMoveCount, 5);
  EXPECT_EQ(fluids->tileCooldown, 4);
  EXPECT_EQ(pushers, 3682);
  EXPECT_EQ(sounds, 2001);
  EXPECT_EQ(soundHash, 10541670072689936952ull);
  EXPECT_EQ(eng::Random::Range(0, 1000000), 53951);  // the same draws were made
}
}  // namespace
