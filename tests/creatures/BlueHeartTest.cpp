// The blue heart and the bio terminal from their real templates: the heart
// embeds the cargo only in a standing body beside it and clears the traps
// around it; in an endless run it sends the run back to the top with a remark
// by loop; the terminal takes its sample from one container and opens the
// reinforced doors near it.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include "additions/SteamManager.h"
#include "core/Locale.h"
#include "creatures/BioTerminalScript.h"
#include "creatures/BlueHeart.h"
#include "creatures/StoryTemplates.h"
#include "creatures/Talker.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/ItemsFixture.h"
#include "run/MusicManager.h"
#include "substances/WaterContainerItem.h"
#include "world/BuildingEntity.h"
#include "world/WorldObjectTemplates.h"
#include "world/WorldPropTemplates.h"

namespace {

class BlueHeartTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    StoryTemplates::RegisterAll();
    WorldObjectTemplates::RegisterAll();
    WorldPropTemplates::RegisterAll();
  }
  void TearDown() override {
    WorldPropTemplates::UnregisterAll();
    WorldObjectTemplates::UnregisterAll();
    ItemsTest::TearDown();
  }
  eng::Vector2 BodyPos() const {
    const eng::Vector3 p = body->transform().position();
    return {p.x, p.y};
  }
  BlueHeart* Heart(eng::Vector2 offset) {
    const eng::Vector2 at = BodyPos() + offset;
    eng::GameObject* go = eng::Templates::Instantiate(BlueHeart::kTemplate, {at.x, at.y, 0});
    return go ? go->GetComponent<BlueHeart>() : nullptr;
  }
  BuildingEntity* Building(const std::string& id, eng::Vector2 at, const char* layer) {
    auto* go = eng::GameObject::Create(id);
    go->SetLayer(eng::LayerMask::NameToLayer(layer));
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
    auto* be = go->AddComponent<BuildingEntity>(100.0f);
    be->id = id;
    return be;
  }
  // Steps through the cutscene (a little over its five seconds).
  void PlayCutscene() {
    const int frames = static_cast<int>((BlueHeart::kCutsceneSeconds + 0.5f) * 60);
    for (int i = 0; i < frames && BlueHeart::main; ++i) step(1);
  }
};

TEST_F(BlueHeartTest, AStandingBodyBesideTheHeartGetsItAsTheCargo) {
  body->Ragdoll();
  BlueHeart* heart = Heart({4, 0});
  ASSERT_NE(heart, nullptr);
  step(2);
  EXPECT_FALSE(heart->cutsceneStarted);  // a ragdolled body beside it does not start it
  EXPECT_TRUE(heart->wasClose);
  body->shock = 0;  // the fall's shock would floor it again
  body->Stand(true);
  step(1);
  ASSERT_TRUE(heart->cutsceneStarted);
  EXPECT_TRUE(body->forceNoMovement);
  PlayCutscene();
  EXPECT_EQ(BlueHeart::main, nullptr);
  EXPECT_TRUE(body->hasCargo);
  EXPECT_FALSE(body->forceNoMovement);
  EXPECT_TRUE(ZQAchievements::Has("MILLIONSTOONE"));
}

TEST_F(BlueHeartTest, TheMusicFallsSilentNearTheHeartAndStaysSilentOnceTheCargoIsIn) {
  MusicManager* music = MusicManager::Create();
  ASSERT_NE(music, nullptr);
  struct Case {
    float distance, volume;
  } cases[] = {{80, 1}, {58.333f, 0.5f}, {45, 0}};
  BlueHeart* heart = nullptr;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    if (heart) eng::Engine::Destroy(heart->gameObject());
    heart = Heart({c.distance, 0});  // no cutscene from this far
    ASSERT_NE(heart, nullptr);
    step(2);
    EXPECT_NEAR(music->cutsceneVolMult, c.volume, 0.01f);
  }
  eng::Engine::Destroy(heart->gameObject());
  heart = Heart({3, 0});
  step(1);
  ASSERT_TRUE(heart->cutsceneStarted);
  PlayCutscene();
  ASSERT_TRUE(body->hasCargo);
  step(2);
  EXPECT_EQ(music->cutsceneVolMult, 0);
}

TEST_F(BlueHeartTest, TheHeartClearsTheTrapsAroundItButNotTheDrillPod) {
  const eng::Vector2 at = BodyPos() + eng::Vector2{200, 0};  // far from the player
  struct Case {
    const char* id;
    eng::Vector2 offset;
    const char* layer;
    bool stays;
  } cases[] = {{"landmine", {-60, -60}, "Ground", false},
               {"turret", {30, 30}, "Ground", false},
               {BlueHeart::kSparedId, {-10, 0}, "Ground", true},
               {"landmine", {40, 0}, "Ground", true},           // beyond the area to the right
               {"reinforceddoor", {-5, 0}, "Descriptor", true}};  // not on the ground layer
  std::vector<eng::Handle<BuildingEntity>> placed;
  for (const Case& c : cases) placed.emplace_back(Building(c.id, at + c.offset, c.layer));
  step(1);
  const eng::Vector3 a{at.x, at.y, 0};
  ASSERT_NE(eng::Templates::Instantiate(BlueHeart::kTemplate, a), nullptr);
  step(2);
  for (size_t i = 0; i < placed.size(); ++i) {
    SCOPED_TRACE(cases[i].id);
    EXPECT_EQ(placed[i] && !placed[i]->pendingDestroy(), cases[i].stays);
  }
}

TEST_F(BlueHeartTest, InAnEndlessRunTheHeartSendsTheRunBackWithARemarkByLoop) {
  WorldGeneration::runSettings["endless"] = RunSettingValue{true};
  auto* talker = body->GetComponent<Talker>();
  ASSERT_NE(talker, nullptr);
  MusicManager* music = MusicManager::Create();
  ASSERT_NE(music, nullptr);
  world->endlessLoops = 4;  // the fifth heart and later: the default remark
  world->biomeDepth = 9;
  BlueHeart* heart = Heart({3, 0});
  ASSERT_NE(heart, nullptr);
  step(1);
  ASSERT_TRUE(heart->cutsceneStarted);
  PlayCutscene();
  EXPECT_FALSE(body->hasCargo);
  EXPECT_EQ(world->endlessLoops, 5);
  EXPECT_EQ(music->cutsceneVolMult, 1);  // a new loop starts with its music
  EXPECT_FALSE(ZQAchievements::Has("ROUNDANDROUNDWEGO"));  // only the second loop grants it
  EXPECT_LT(world->biomeDepth, 2);  // back to the top: the next layer is the first
  step(60 * 13);
  bool defaultRemark = false;
  for (const std::string& l : Locale::GetCharacter("endlessloopdefault")) defaultRemark |= talker->currentString == l;
  EXPECT_TRUE(defaultRemark) << talker->currentString;
}

TEST_F(BlueHeartTest, TheSecondEndlessLoopGrantsItsAchievement) {
  WorldGeneration::runSettings["endless"] = RunSettingValue{true};
  world->endlessLoops = 1;
  world->biomeDepth = 9;
  BlueHeart* heart = Heart({3, 0});
  ASSERT_NE(heart, nullptr);
  step(1);
  ASSERT_TRUE(heart->cutsceneStarted);
  PlayCutscene();
  EXPECT_EQ(world->endlessLoops, 2);
  EXPECT_TRUE(ZQAchievements::Has("ROUNDANDROUNDWEGO"));
}

TEST_F(BlueHeartTest, TheTerminalTakesItsSampleFromOneContainerAndOpensTheDoorsNearIt) {
  const eng::Vector2 at = BodyPos() + eng::Vector2{1, 0};
  eng::GameObject* go = eng::Templates::Instantiate("bioterminal", {at.x, at.y, 0});
  ASSERT_NE(go, nullptr);
  auto* terminal = go->GetComponent<BioTerminalScript>();
  ASSERT_NE(terminal, nullptr);
  BuildingEntity* nearDoor = Building(BioTerminalScript::kDoorId, at + eng::Vector2{4, 0}, "Descriptor");
  BuildingEntity* farDoor = Building(BioTerminalScript::kDoorId, at + eng::Vector2{8, 0}, "Descriptor");
  step(1);
  auto bottle = [&](float ml, int slot) {
    Item* item = Spawn("canteen", BodyPos());
    auto* w = item ? item->GetComponent<WaterContainerItem>() : nullptr;
    if (!w) return w;
    w->DrainAll();
    w->AddLiquid("redblood", ml);
    body->PickUpItem(item, slot, true);
    return w;
  };
  WaterContainerItem* a = bottle(99, 0);
  WaterContainerItem* b = bottle(50, 1);
  ASSERT_TRUE(a && b);
  step(1);
  go->SendMessage("OnUse");
  EXPECT_FLOAT_EQ(a->AmountOf("redblood"), 99);  // 149 ml, but not in one container
  EXPECT_FLOAT_EQ(b->AmountOf("redblood"), 50);
  EXPECT_TRUE(nearDoor->GetComponent<eng::Collider2D>()->enabled());
  a->AddLiquid("redblood", 151);
  go->SendMessage("OnUse");
  EXPECT_FLOAT_EQ(a->AmountOf("redblood"), 150);
  EXPECT_FALSE(go->GetComponent<eng::Collider2D>()->enabled());  // the terminal is scenery now
  EXPECT_FALSE(nearDoor->GetComponent<eng::Collider2D>()->enabled());
  EXPECT_TRUE(farDoor->GetComponent<eng::Collider2D>()->enabled());
  // Its screen blinks: a flip-book on the terminal's first child.
  auto* screen = go->transform().GetChild(0)->gameObject()->GetComponent<eng::SpriteRenderer>();
  ASSERT_NE(screen, nullptr);
  const eng::SpritePtr first = screen->sprite;
  step(42);  // 0.7 s
  EXPECT_NE(screen->sprite, first);
}

// The chamber's shut reinforced door stands between the heart and a body 9 units away: the
// heart waits; once the door is scenery (the terminal took its sample) the cutscene starts.
TEST_F(BlueHeartTest, TheHeartWaitsBehindTheShutReinforcedDoor) {
  eng::GameObject* door = eng::Templates::Instantiate(BioTerminalScript::kDoorId, BodyPos() + eng::Vector2{4.5f, 0}, 0);
  ASSERT_NE(door, nullptr);
  BlueHeart* heart = Heart({9, 0.5f});
  ASSERT_NE(heart, nullptr);
  ASSERT_TRUE(body->standing);
  step(30);
  EXPECT_FALSE(heart->cutsceneStarted);
  EXPECT_FALSE(body->forceNoMovement);
  door->GetComponent<BuildingEntity>()->Backgroundify();
  step(2);
  EXPECT_TRUE(heart->cutsceneStarted);
}

}  // namespace
