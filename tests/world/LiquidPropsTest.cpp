// The liquid props on a small layer with the game's object templates: fillers
// flood their rectangle and go, oil pipes leak at their own pace, and the
// flow's pushers drag what is in them and wear down the player's footing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "core/Sound.h"
#include "items/ItemsFixture.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "world/ChunkScript.h"
#include "world/LiquidFiller.h"
#include "world/OilPipeScript.h"
#include "world/WaterPusher.h"
#include "world/WorldObjectTemplates.h"

namespace {

class LiquidPropsTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    WorldObjectTemplates::RegisterAll();
  }
  void TearDown() override {
    ZQQoLMobileRuntime::SetLenientWater(false);
    ZQQoLMobileAdapter::Configure(false);
    WorldObjectTemplates::UnregisterAll();
    ItemsTest::TearDown();
  }
  int Count(uint8_t kind) const {
    int n = 0;
    for (uint8_t k : fluids->fluid) n += k == kind;
    return n;
  }
  // A filler of `scale` centred on `centre` (world units), as placed by a template.
  void PlaceFiller(eng::Vector2 centre, eng::Vector2 scale, uint8_t kind) {
    auto* go = eng::GameObject::Create("Filler");
    go->transform().SetPosition({centre.x, centre.y, 0});
    go->transform().SetLocalScale({scale.x, scale.y, 1});
    go->AddComponent<LiquidFiller>()->liquidId = kind;
  }
  bool LeakHeard() {
    for (auto* s : eng::Engine::FindObjectsOfType<eng::AudioSource>())
      if (s->clip && s->gameObject()->name() == Sound::kObjectName &&
          s->clip->name().find("oilleak") != std::string::npos)
        return true;
    return false;
  }
};

TEST_F(LiquidPropsTest, AFillerFloodsItsRectangleOnceAndGoes) {
  struct Case {
    const char* what;
    eng::Vector2Int cell;  // the cell the centre lies in
    eng::Vector2 offset, scale;
    eng::Vector2Int first, last;  // the cells expected filled, both included
  };
  const std::vector<Case> cases = {
      {"three by two", {40, 40}, {0, 0.5f}, {3, 2}, {39, 40}, {41, 41}},
      {"one cell", {40, 40}, {0, 0}, {1, 1}, {40, 40}, {40, 40}},
      {"less than a cell", {40, 40}, {0, 0}, {0.3f, 0.3f}, {40, 40}, {40, 40}},
      {"less than a cell, on a corner", {40, 40}, {0.5f, 0.5f}, {0.3f, 0.3f}, {41, 41}, {41, 41}},
      {"over the lower left edge", {0, 1}, {0.5f, 0.5f}, {4, 4}, {0, 0}, {2, 3}},
      {"over the upper right edge", {127, 127}, {0, 0}, {3, 1}, {126, 127}, {127, 127}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fluids->Clear();
    const eng::Vector2 at = world->BlockToWorldPos(c.cell);
    PlaceFiller(at + c.offset, c.scale, liquid::kSap);
    step();
    EXPECT_EQ(eng::GameObject::Find("Filler"), nullptr);
    const int n = (c.last.x - c.first.x + 1) * (c.last.y - c.first.y + 1);
    EXPECT_EQ(Count(liquid::kSap), n);
    EXPECT_EQ(fluids->GetLiquid(c.first.x, c.first.y), liquid::kSap);
    EXPECT_EQ(fluids->GetLiquid(c.last.x, c.last.y), liquid::kSap);
  }

  // The game's tank filler, as the bio container places it: five by four of water.
  fluids->Clear();
  ASSERT_NE(eng::Templates::Instantiate("Special/tankwaterfiller", world->BlockToWorldPos({60, 60}), 0), nullptr);
  step();
  EXPECT_EQ(Count(liquid::kWater), 20);
  EXPECT_EQ(fluids->GetLiquid(58, 59), liquid::kWater);
  EXPECT_EQ(fluids->GetLiquid(62, 62), liquid::kWater);
  EXPECT_EQ(fluids->GetLiquid(58, 58), 0);
  EXPECT_EQ(fluids->GetLiquid(62, 63), 0);
  step(5);
  EXPECT_EQ(Count(liquid::kWater), 20);  // filled once, not every frame
}

TEST_F(LiquidPropsTest, AnOilPipeLeaksAtItsOwnPaceOverWhateverIsAtItsMouth) {
  const eng::Vector2Int mouth{60, 66};  // near the player at the origin
  eng::GameObject* go = eng::Templates::Instantiate("oilpipe", world->BlockToWorldPos(mouth), 0);
  ASSERT_NE(go, nullptr);
  auto* pipe = go->GetComponent<OilPipeScript>();
  ASSERT_NE(pipe, nullptr);
  fluids->SetLiquid(mouth.x, mouth.y, liquid::kWater);
  step();
  const float cool = pipe->coolTime;
  ASSERT_NE(go->transform().parent(), nullptr);  // on its chunk: it goes with the layer
  EXPECT_EQ(go->transform().parent()->gameObject()->GetComponent<ChunkScript>(),
            world->GetClosestChunkScript(world->BlockToWorldPos(mouth)));
  EXPECT_GE(cool, OilPipeScript::kMinCool);
  EXPECT_LE(cool, OilPipeScript::kMaxCool);
  // The water at the mouth turns to oil once the pipe's interval has passed.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 200; ++i, step())
      if (fluids->GetLiquid(mouth.x, mouth.y) == liquid::kOil) return true;
    return false;
  }());
  EXPECT_TRUE(LeakHeard());  // the player is near
  const float leak = pipe->lastOilTime;
  EXPECT_NEAR(leak, eng::Time::time(), 0.02f);
  // Until the same interval has passed again the mouth stays as it is.
  fluids->SetLiquid(mouth.x, mouth.y, 0);
  while (eng::Time::time() - leak < cool - 0.05f) {
    step();
    ASSERT_EQ(fluids->GetLiquid(mouth.x, mouth.y), 0);
  }
  step(6);
  EXPECT_EQ(fluids->GetLiquid(mouth.x, mouth.y), liquid::kOil);
  EXPECT_EQ(pipe->coolTime, cool);

  // A pipe off the grid leaks nowhere (no border cell turns to oil).
  fluids->Clear();
  ASSERT_NE(eng::Templates::Instantiate("oilpipe", world->BlockToWorldPos({-20, 200}), 0), nullptr);
  step(200);
  EXPECT_EQ(Count(liquid::kOil), 1);  // the first pipe's only
}

TEST_F(LiquidPropsTest, TheFlowDragsBodiesAndWearsDownThePlayersFooting) {
  const float feet = body->transform().position().y - body->col->size().y * 0.5f;
  const float dt = eng::Time::fixedDeltaTime();
  struct Case {
    const char* what;
    bool lenient, scuba;
    float height;  // of the pusher above the feet
    float pull, slip, bar;
  };
  auto depth = [](float h) { return std::min(h * 0.16f + 0.2f, 1.0f); };
  const float deep = body->col->size().y * 0.5f + 0.5f;  // above the body's centre
  const std::vector<Case> cases = {
      {"strong, shallow", false, false, 0.5f, 0.1f, 0.75f * dt * 0.5f, 1 - 0.5f * depth(0.5f) * dt},
      {"strong, deep", false, false, deep, 0.1f, 0.75f * dt, 1 - 0.5f * depth(deep) * dt},
      {"lenient, shallow", true, false, 1.2f, 0, 0, 1},
      {"lenient, deep", true, false, deep, 0.05f, 0.5f * dt, 1 - 0.25f * depth(deep) * dt},
      {"strong, scuba gear", false, true, deep, 0.1f, 0, 1},
  };
  auto* go = eng::GameObject::Create("WaterPush");
  auto* pusher = go->AddComponent<WaterPusher>();
  pusher->direction = {1, 0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ZQQoLMobileAdapter::Configure(c.lenient);
    ZQQoLMobileRuntime::SetLenientWater(c.lenient);
    body->hasScubaGear = c.scuba;
    body->liquidSlipTime = 0;
    body->liquidRagdollBar = 1;
    body->rb->SetVelocity({0, 0});
    go->transform().SetPosition({0, feet + c.height, 0});
    pusher->OnTriggerStay2D(body->col);
    EXPECT_NEAR(body->rb->velocity().x, WaterPusher::desiredSpeed * c.pull, 1e-4f);
    EXPECT_NEAR(body->liquidSlipTime, c.slip, 1e-5f);
    EXPECT_NEAR(body->liquidRagdollBar, c.bar, 1e-5f);
    EXPECT_TRUE(body->standing);
  }

  // Anything else with a body is pulled too, half as hard in the lenient mode.
  Item* can = Spawn("bandage", {5, 5});
  ASSERT_NE(can, nullptr);
  auto* col = can->GetComponent<eng::Collider2D>();
  ASSERT_NE(col, nullptr);
  for (bool lenient : {false, true}) {
    ZQQoLMobileAdapter::Configure(lenient);
    ZQQoLMobileRuntime::SetLenientWater(lenient);
    can->rb->SetVelocity({0, 0});
    pusher->OnTriggerStay2D(col);
    EXPECT_NEAR(can->rb->velocity().x, WaterPusher::desiredSpeed * (lenient ? 0.05f : 0.1f), 1e-4f) << lenient;
  }

  // With the bar run out the flow knocks the player over.
  ZQQoLMobileAdapter::Configure(false);
  body->hasScubaGear = false;
  body->liquidRagdollBar = 0.001f;
  body->shock = 0;
  go->transform().SetPosition({0, feet + deep, 0});
  pusher->OnTriggerStay2D(body->col);
  EXPECT_FALSE(body->standing);
  EXPECT_FLOAT_EQ(body->shock, 30);
}

}  // namespace
