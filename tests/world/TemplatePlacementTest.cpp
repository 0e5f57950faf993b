#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "world/StructureTemplate.h"
#include "world/WorldFixture.h"

using eng::Vector2Int;

namespace {
// Keeps the objects that still exist, so a test never reads a destroyed one.
struct LiveMark : eng::Component {
  static inline std::set<eng::GameObject*> alive;
  void Awake() override { alive.insert(gameObject()); }
  void OnDestroy() override { alive.erase(gameObject()); }
};
}  // namespace

namespace {

constexpr uint16_t kRock = 1, kScrap = 3, kConcrete = 5, kSteel = 6, kGlass = 7;

// A 3 x 2 map with its origin on the bottom-left cell:
//   top row:    steel, (empty), air marker
//   bottom row: glass, concrete, steel
StructureTemplate SmallMap() {
  std::string err;
  auto t = StructureTemplate::Parse("Test/Small",
                                    R"({"rows": ["s._", "gcs"],
                                        "legend": {"s": "steeltile", "g": "glass", "c": "concretetile", "_": ""},
                                        "objects": [
                                          {"template": "test/item", "at": [0.5, 1.5], "kind": "item"},
                                          {"template": "test/building", "at": [2.0, 0.25], "rotation": 30, "kind": "building"},
                                          {"template": "test/marker", "at": [1, 1], "name": "DOSPAWN"},
                                          {"template": "test/helper", "at": [1, 1]}
                                        ]})",
                                    &err);
  EXPECT_TRUE(t) << err;
  return t ? *t : StructureTemplate{};
}

class TemplatePlacementTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    MakeWorld(1, 1);
  }
  // The block ids of the 3 x 2 window whose bottom-left cell is `at`, bottom row first.
  std::vector<uint16_t> Window(Vector2Int at) {
    std::vector<uint16_t> out;
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 3; ++x) out.push_back(world->Cell(at.x + x, at.y + y));
    return out;
  }
};

TEST_F(TemplatePlacementTest, KeepChanceOneStampsTilesAndLeavesEmptyCells) {
  StructureTemplate t = SmallMap();
  Fill(0, 0, 63, 63, kRock);
  world->GenerateObjectAtPos({10, 20}, t, 1.0f, true);
  EXPECT_EQ(Window({10, 20}), (std::vector<uint16_t>{kGlass, kConcrete, kSteel, kSteel, kRock, 0}));
  // Keep chance 0 changes nothing.
  Fill(0, 0, 63, 63, kRock);
  world->GenerateObjectAtPos({10, 20}, t, 0.0f, true);
  EXPECT_EQ(Window({10, 20}), std::vector<uint16_t>(6, kRock));
}

TEST_F(TemplatePlacementTest, MarkerCellClearsAboutHalfTheTimeAtHalfChance) {
  std::string err;
  auto t = StructureTemplate::Parse("Test/Marker", R"({"rows": ["_"], "legend": {"_": ""}})", &err);
  ASSERT_TRUE(t) << err;
  int cleared = 0;
  for (int i = 0; i < 400; ++i) {
    world->Cell(5, 5) = kRock;
    world->GenerateObjectAtPos({5, 5}, *t, 0.5f, true);
    cleared += world->Cell(5, 5) == 0;
  }
  EXPECT_GT(cleared, 140);
  EXPECT_LT(cleared, 260);
}

TEST_F(TemplatePlacementTest, GenerationModeSkipsOutsideCellsLiveModeClampsOntoTheEdge) {
  StructureTemplate t = SmallMap();
  // Two columns hang over the right edge: only the left column is written.
  world->GenerateObjectAtPos({62, 0}, t, 1.0f, true);
  EXPECT_EQ(world->Cell(62, 0), kGlass);
  EXPECT_EQ(world->Cell(63, 0), kConcrete);
  EXPECT_EQ(world->Cell(62, 1), kSteel);
  world->GenerateObjectAtPos({-2, 10}, t, 1.0f, true);
  EXPECT_EQ(world->Cell(0, 10), kSteel);  // the template's third column
  EXPECT_EQ(world->Cell(0, 11), 0);
  EXPECT_EQ(world->Cell(1, 10), 0);
  // Live mode goes through SetBlock, which piles outside cells onto the edge column.
  Fill(0, 30, 63, 40, kRock);
  world->GenerateObjectAtPos({-2, 30}, t, 1.0f, false);
  // Column 0 receives glass, then concrete, then steel in x order: the last write stays.
  EXPECT_EQ(world->Cell(0, 30), kSteel);
  EXPECT_EQ(world->Cell(0, 31), 0);  // the marker of the top row lands last on (0, 31)
}

TEST_F(TemplatePlacementTest, FastVariantWritesTheWholeRectangleAndUnknownTilesAsAirOnce) {
  std::string err;
  auto t = StructureTemplate::Parse("Test/Fast", R"({"rows": ["s.?", "?s."], "legend": {"s": "steeltile", "?": "unobtainium"}})",
                                    &err);
  ASSERT_TRUE(t) << err;
  Fill(0, 0, 63, 63, kScrap);
  std::vector<std::string> warnings;
  int id = eng::Log::AddListener([&](const std::string& m, const std::string&, eng::LogType type) {
    if (type == eng::LogType::Warning) warnings.push_back(m);
  });
  world->GenerateObjectAtPosFast({4, 4}, *t);
  eng::Log::RemoveListener(id);
  EXPECT_EQ(Window({4, 4}), (std::vector<uint16_t>{0, kSteel, 0, kSteel, 0, 0}));
  EXPECT_EQ(world->Cell(7, 4), kScrap);  // outside the bounds: untouched
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], "[ZQ Tiles] Unknown structure tile 'unobtainium', placed as air");
  // The cache answers a known tile without searching again, and no tile is air.
  std::map<std::string, uint16_t> cache;
  EXPECT_EQ(world->ZQTileToBlock(cache, "glass"), kGlass);
  EXPECT_EQ(cache.at("glass"), kGlass);
  EXPECT_EQ(world->ZQTileToBlock(cache, ""), 0);
}

TEST_F(TemplatePlacementTest, EntityCopyTakesItemsBuildingsAndMarkersFromTheCellCorner) {
  StructureTemplate t = SmallMap();
  std::vector<std::string> made;
  for (const char* path : {"test/item", "test/building", "test/marker", "test/helper"}) {
    std::string p = path;
    eng::Templates::Register(p, [p, &made](const eng::TemplateContext& ctx) {
      made.push_back(p);
      return eng::GameObject::Create(p, ctx.parent);
    });
  }
  auto copies = world->GenerateEntityAtPos(world->BlockToWorldPos(Vector2Int{10, 20}), t);
  for (const char* path : {"test/item", "test/building", "test/marker", "test/helper"}) eng::Templates::Unregister(path);
  EXPECT_EQ(made, (std::vector<std::string>{"test/item", "test/building", "test/marker"}));
  ASSERT_EQ(copies.size(), 3u);
  // Cell (10, 20) has its lower-left corner at (10 - 32, 20 - 32) in a 64-cell layer.
  eng::Vector2 corner{10.0f - 32, 20.0f - 32};
  EXPECT_NEAR(copies[0]->transform().position().x, corner.x + 0.5f, 1e-4);
  EXPECT_NEAR(copies[0]->transform().position().y, corner.y + 1.5f, 1e-4);
  EXPECT_NEAR(copies[1]->transform().position().x, corner.x + 2.0f, 1e-4);
  EXPECT_NEAR(copies[1]->transform().position().y, corner.y + 0.25f, 1e-4);
  EXPECT_NEAR(copies[1]->transform().rotation(), 30.0f, 1e-3);
}

TEST(StructureTemplateParse, BadInputIsRefusedWithAReason) {
  struct Case { const char* text; const char* reason; };
  const Case cases[] = {
      {"[]", "not an object"},
      {R"({"legend": {}})", "needs \"rows\" and \"legend\""},
      {R"({"rows": ["x"], "legend": {}})", "character 'x' is not in the legend"},
      {R"({"rows": ["a"], "legend": {"ab": "glass"}})", "legend entries map one character to a tile name"},
      {R"({"rows": ["a"], "legend": {"a": "glass"}, "origin": [1]})", "origin is [x, y]"},
      {R"({"rows": ["a"], "legend": {"a": "glass"}, "objects": [{"at": [0, 0]}]})", "an object needs"},
  };
  for (const Case& c : cases) {
    std::string err;
    EXPECT_FALSE(StructureTemplate::Parse("Bad", c.text, &err)) << c.text;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.text << " gave " << err;
  }
}

// Every template the generators name loads, uses only palette tiles, and its
// copied objects name templates of the world-object table or item ids.
TEST_F(TemplatePlacementTest, ShippedTemplatesLoadWithPaletteTiles) {
  const char* paths[] = {"Structures/CratePod", "Structures/MiniPod", "Structures/SteelThing",
                         "Structures/WoodCross", "Structures/WoodHorizontal", "BioContainer",
                         "Structures/MedicalBuilding", "Structures/BrickLoot", "Structures/SteelBridge",
                         "Structures/LongCorridor", "Structures/RestSpot", "Structures/BlueHeartCont",
                         "Structures/CrystalSpawnPlatform", "LifepodCollapsed", "Lifepod", "LifepodStart"};
  for (const char* p : paths) {
    const StructureTemplate* t = StructureTemplates::Get(p);
    ASSERT_TRUE(t) << p;
    EXPECT_FALSE(t->cells.empty()) << p;
    for (const auto& c : t->cells) {
      if (!c.tile.empty()) {
        EXPECT_TRUE(world->PaletteIndex(c.tile)) << p << ": " << c.tile;
      }
    }
  }
  ASSERT_TRUE(StructureTemplates::Get("LifepodStart")->innerObject);
}

// The life pod's room: the chest (lower-left corner of cell (c.x, c.y - 6)) and
// a trader (c.x + B, c.y - 7) stand on its floor, the wander range lies inside.
TEST_F(TemplatePlacementTest, LifePodRoomFitsChestAndTrader) {
  for (const char* path : {"Lifepod", "LifepodStart"}) {
    const StructureTemplate* t = StructureTemplates::Get(path);
    ASSERT_TRUE(t);
    auto air = [&](int x, int y) {
      const auto* c = t->CellAt(x, y);
      return c && c->tile.empty();
    };
    auto solid = [&](int x, int y) {
      const auto* c = t->CellAt(x, y);
      return c && !c->tile.empty();
    };
    for (int x = -5; x <= 5; ++x) {
      EXPECT_TRUE(solid(x, -8)) << path << " floor at " << x;
      for (int y = -7; y <= -1; ++y) EXPECT_TRUE(air(x, y)) << path << " room at " << x << "," << y;
    }
    EXPECT_TRUE(solid(-7, -4) && solid(7, -4)) << path;
  }
}

// An extra with a chance to live stays that often; a chance outside 0..1 is refused.
TEST_F(TemplatePlacementTest, AnExtraWithAChanceToLiveStaysThatOften) {
  std::string err;
  auto t = StructureTemplate::Parse(
      "Test/Extras",
      R"({"rows": ["_"], "legend": {"_": ""}, "objects": [
            {"template": "test/always", "name": "DOSPAWN", "chanceToLive": 1},
            {"template": "test/never", "name": "DOSPAWN", "chanceToLive": 0},
            {"template": "test/half", "name": "DOSPAWN", "chanceToLive": 0.5}]})",
      &err);
  ASSERT_TRUE(t) << err;
  const std::vector<std::string> paths = {"test/always", "test/never", "test/half"};
  for (const std::string& p : paths)
    eng::Templates::Register(p, [p](const eng::TemplateContext& ctx) {
      eng::GameObject* go = eng::GameObject::Create(p, ctx.parent);
      go->AddComponent<LiveMark>();
      return go;
    });
  std::map<std::string, int> stayed;
  for (int i = 0; i < 200; ++i) {
    std::vector<eng::GameObject*> made = world->GenerateEntityAtPos({5, 5}, *t);
    ASSERT_EQ(made.size(), 3u);
    std::vector<std::string> names;
    for (eng::GameObject* go : made) names.push_back(go->name());
    step();
    // Only objects still marked alive are touched: a removed one is gone.
    for (size_t k = 0; k < made.size(); ++k)
      if (LiveMark::alive.count(made[k]) && !made[k]->pendingDestroy()) {
        ++stayed[names[k]];
        eng::Engine::DestroyImmediate(made[k]);
      }
    step();
  }
  for (const std::string& p : paths) eng::Templates::Unregister(p);
  EXPECT_EQ(stayed["test/always"], 200);
  EXPECT_EQ(stayed["test/never"], 0);
  EXPECT_GT(stayed["test/half"], 70);
  EXPECT_LT(stayed["test/half"], 130);

  for (const char* bad : {R"("half")", "1.5", "-0.1"}) {
    const std::string text =
        std::string(R"({"rows": ["_"], "legend": {"_": ""}, "objects": [{"template": "x", "chanceToLive": )") + bad + "}]}";
    EXPECT_FALSE(StructureTemplate::Parse("Test/Bad", text, &err)) << bad;
    EXPECT_NE(err.find("chanceToLive"), std::string::npos) << err;
  }
}

}  // namespace
