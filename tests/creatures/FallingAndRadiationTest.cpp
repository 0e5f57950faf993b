// Falling and moving hazards, radioactive objects and corpses from their
// templates, on the player's real body.
#include <gtest/gtest.h>

#include "creatures/BounceShroom.h"
#include "creatures/CorpseScript.h"
#include "body/Limb.h"
#include "creatures/DamagingCrate.h"
#include "creatures/GeyserScript.h"
#include "creatures/HazardTemplates.h"
#include "creatures/PistonScript.h"
#include "creatures/RadioactiveObject.h"
#include "creatures/StalactiteDropper.h"
#include "items/ItemsFixture.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/WorldObjectTemplates.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "core/Locale.h"
#include "creatures/Talker.h"

#include <algorithm>

namespace {

class FallingAndRadiationTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    WorldObjectTemplates::RegisterAll();  // as the game's object-template installer does
    HazardTemplates::RegisterAll();
  }
  eng::Vector2 BodyPos() const {
    const eng::Vector3 p = body->transform().position();
    return {p.x, p.y};
  }
  template <class T>
  T* Place(const char* path, eng::Vector2 at) {
    eng::GameObject* go = eng::Templates::Instantiate(path, {at.x, at.y, 0}, 0);
    return go ? go->GetComponent<T>() : nullptr;
  }
  static eng::Collision2D Hit(eng::Component& by, float speed) {
    eng::Collision2D c;
    c.collider = by.gameObject()->GetComponent<eng::Collider2D>();
    c.relativeVelocity = {0, -speed};
    const eng::Vector3 p = by.transform().position();
    c.contacts.push_back({{p.x, p.y}, {0, 1}, 0});
    return c;
  }
};

TEST_F(FallingAndRadiationTest, StalactiteDropsOnceABodyPassedBelowAndHurtsOnItsFirstImpactOnly) {
  auto* st = Place<StalactiteDropper>(StalactiteDropper::kTemplate, BodyPos() + eng::Vector2{30, 20});
  ASSERT_NE(st, nullptr);
  step(1);  // nobody below it yet
  EXPECT_FALSE(st->counting);
  st->countTime = 0.5f;
  st->transform().SetPosition(BodyPos() + eng::Vector2{0, 20});
  step(20);
  EXPECT_TRUE(st->counting);
  EXPECT_FALSE(st->dropped);
  step(20);
  EXPECT_TRUE(st->dropped);

  // A stalactite at speed 20 on a bare arm: 25 muscle, 12 skin, 1 bleeding, no dislocation.
  auto* dc = st->GetComponent<DamagingCrate>();
  ASSERT_NE(dc, nullptr);
  eng::Handle<DamagingCrate> h(dc);
  Limb* arm = body->limbs[3];
  const float muscle = arm->muscleHealth, skin = arm->skinHealth, bleed = arm->bleedAmount;
  dc->prevFrameSpeed = {0, -20};
  dc->OnCollisionEnter2D(Hit(*arm, 20));
  EXPECT_FLOAT_EQ(arm->muscleHealth, muscle - 25);
  EXPECT_FLOAT_EQ(arm->skinHealth, skin - 12);
  EXPECT_FLOAT_EQ(arm->bleedAmount, bleed + 1);
  EXPECT_FALSE(arm->dislocated);
  step(1);
  EXPECT_FALSE(h);  // a harmless prop from now on
}

TEST_F(FallingAndRadiationTest, BounceCapIgnoresASecondContactWithinAQuarterSecond) {
  auto* cap = Place<BounceShroom>(BounceShroom::kTemplate, BodyPos() + eng::Vector2{0, -2});
  ASSERT_NE(cap, nullptr);
  step(1);
  cap->OnTriggerEnter2D(body->GetComponent<eng::Collider2D>());
  EXPECT_GE(body->rb->velocity().y, 50 - 0.01f);
  body->rb->SetVelocity({});
  cap->OnTriggerEnter2D(body->GetComponent<eng::Collider2D>());
  EXPECT_FLOAT_EQ(body->rb->velocity().y, 0);
  step(20);
  body->Ragdoll();
  cap->OnTriggerEnter2D(body->limbs[2]->GetComponent<eng::Collider2D>());
  EXPECT_LE(body->limbs[2]->rb->velocity().y, 70 * 0.25f + 0.01f);  // a limp body flies a quarter as high
}

TEST_F(FallingAndRadiationTest, PistonSwitchesWhileThePlayerIsConsciousOnly) {
  auto* p = Place<PistonScript>(PistonScript::kTemplate, BodyPos() + eng::Vector2{20, 0});
  ASSERT_NE(p, nullptr);
  step(1);
  const bool was = p->up;
  step(int(p->desiredDelay * 60) + 2);
  EXPECT_NE(p->up, was);
  const bool now = p->up;
  for (int i = 0; i < 200; ++i) {
    body->consciousness = 0;
    step(1);
  }
  EXPECT_EQ(p->up, now);
}

// The ceiling piston drops on the player standing under it: the blow floors the
// body and lands on the head; a floor piston beside the player leaves the head alone.
TEST_F(FallingAndRadiationTest, TheSkullCrusherFloorsThePlayerUnderItAndHurtsTheHead) {
  Limb* head = nullptr;
  for (Limb* l : body->limbs)
    if (l && l->isHead) head = l;
  ASSERT_NE(head, nullptr);
  const float pain = head->pain, muscle = head->muscleHealth;
  auto* p = Place<PistonScript>(PistonScript::kCeilingTemplate, BodyPos() + eng::Vector2{0, 3});
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(p->crushesHead);
  step(1);  // its first frame: hung head down, it drops at once
  EXPECT_LT(p->transform().up().y, -0.9f);
  EXPECT_TRUE(p->up);
  EXPECT_FALSE(body->standing);
  EXPECT_GT(head->pain, pain);
  EXPECT_LT(head->muscleHealth, muscle);
  EXPECT_LT(body->consciousness, 25.0f);
}

TEST_F(FallingAndRadiationTest, AStruckGeyserRumblesThenEruptsAndRestsTenSeconds) {
  eng::GameObject* go = eng::Templates::Instantiate(GeyserScript::kTemplate, {BodyPos().x + 10, BodyPos().y, 0}, 0);
  ASSERT_NE(go, nullptr);
  auto* g = go->GetComponentInChildren<GeyserScript>();
  ASSERT_NE(g, nullptr);
  step(1);
  auto* be = go->GetComponent<BuildingEntity>();
  be->SetHealth(be->health() - 10);  // a hit wakes it
  step(1);
  EXPECT_GT(g->rumbleTime, 0);
  step(61);
  EXPECT_GT(g->activateTime, 0);
  const eng::Vector2Int c = world->WorldToBlockPos(eng::Vector2{BodyPos().x + 10, BodyPos().y + 0.7f});
  step(5);
  int wet = 0;  // the erupted liquid, wherever it has run to in the column
  for (int y = 0; y < int(world->height); ++y) wet += fluids->GetLiquid(c.x, y) != 0;
  EXPECT_GT(wet, 0);
  const float erupted = g->activateTime;
  be->SetHealth(be->health() - 10);  // within its rest: no rumble
  step(2);
  EXPECT_LE(g->rumbleTime, 0);
  EXPECT_FLOAT_EQ(g->activateTime, erupted);
}

TEST_F(FallingAndRadiationTest, RadioactiveObjectFallsOffWithTheSquareOfTheDistance) {
  auto* r = Place<RadioactiveObject>(RadioactiveObject::kTemplate, BodyPos() + eng::Vector2{10, 0});
  ASSERT_NE(r, nullptr);
  r->radAtZero = 1;
  EXPECT_FLOAT_EQ(r->RateAt(2), 1);         // within a metre: flat
  EXPECT_NEAR(r->RateAt(10), 1 / 9.0f, 1e-5f);  // 3 m
  step(60);
  EXPECT_GT(body->radiationSickness, 0.05f);  // about 1/9 a second, less what the body clears
  r->transform().SetPosition(BodyPos() + eng::Vector2{11, 0});  // 3.3 m: below the 0.1 threshold
  const float dose = body->radiationSickness;
  step(60);
  EXPECT_LT(body->radiationSickness, dose);
}

TEST_F(FallingAndRadiationTest, CorpsesShakeThePlayerLessEachTimeAndTheNinthIsShrugged) {
  body->happiness = 0;
  body->sicknessAmount = 0;
  auto* c = Place<CorpseScript>(CorpseScript::kTemplate, BodyPos() + eng::Vector2{3, 0});
  ASSERT_NE(c, nullptr);
  step(2);
  EXPECT_TRUE(c->didComment);
  EXPECT_NEAR(body->happiness, -3.5f, 0.05f);
  EXPECT_NEAR(body->sicknessAmount, 6, 0.05f);
  EXPECT_EQ(body->corpsesSeen, 1);
  EXPECT_FLOAT_EQ(body->overrideLookPos.x, BodyPos().x + 3);
  auto* second = Place<CorpseScript>(CorpseScript::kTemplate, BodyPos() + eng::Vector2{-3, 0});
  step(2);
  EXPECT_TRUE(second->didComment);
  EXPECT_NEAR(body->desensitizedMult, 0.81f, 1e-4f);
  EXPECT_NEAR(body->sicknessAmount, 6 + 5.4f, 0.1f);
  // Far away corpses do nothing.
  auto* far = Place<CorpseScript>(CorpseScript::kTemplate, BodyPos() + eng::Vector2{30, 0});
  step(2);
  EXPECT_FALSE(far->didComment);
}

// The remark on a new corpse: the ordinary one up to the eighth, the shrug from
// the ninth, the suicidal one (forced over a talker that just spoke) below -55.
TEST_F(FallingAndRadiationTest, ACorpsesRemarkFollowsTheCountAndTheMood) {
  ASSERT_NE(body->talker, nullptr);
  struct Case {
    int seenBefore;
    float happiness;
    bool talkerBusy;
    const char* key;
  };
  for (const Case& k : {Case{0, 0, false, "seecorpse"}, Case{7, 0, false, "seecorpse"},
                        Case{8, 0, false, "seecorpsedesensitized"}, Case{2, -100, true, "seecorpsesuicidal"}}) {
    body->corpsesSeen = k.seenBefore;
    body->happiness = k.happiness;
    body->talker->currentString.clear();
    if (k.talkerBusy) body->talker->Talk("Hm.", nullptr, true, true);
    else body->talker->Skip();
    auto* c = Place<CorpseScript>(CorpseScript::kTemplate, BodyPos() + eng::Vector2{2, 0});
    step(2);
    const auto lines = Locale::GetCharacter(k.key);
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.front(), k.key) << k.key << " has no line";
    EXPECT_NE(std::find(lines.begin(), lines.end(), body->talker->currentString), lines.end())
        << k.key << " / said: " << body->talker->currentString;
    EXPECT_EQ(body->corpsesSeen, k.seenBefore + 1);
    eng::Engine::Destroy(c->gameObject());
    step(1);
  }
}

// A corpse broken apart makes gore, and a remark only from a player near it who
// just struck; one taken away with its health left (the layer cleared) does nothing.
TEST_F(FallingAndRadiationTest, OnlyABrokenCorpseMakesGoreAndOnlyANearStrikerRemarks) {
  struct Case {
    float dx;
    float attackCooldown;
    bool broken;
    bool gore;
    bool remark;
  };
  for (const Case& k : {Case{3, 0.5f, true, true, true}, Case{12, 0.5f, true, true, false},
                        Case{3, 0, true, true, false}, Case{3, 0.5f, false, false, false}}) {
    auto* c = Place<CorpseScript>(CorpseScript::kAnimalTemplate, BodyPos() + eng::Vector2{k.dx, 0});
    ASSERT_NE(c, nullptr);
    c->animalCorpse = false;  // a human corpse without the loot and the first shock
    c->didComment = true;
    step(1);
    for (eng::GameObject* g : eng::GameObject::FindAll("BloodExplosion")) eng::Engine::Destroy(g);
    step(1);
    body->happiness = 0;
    body->eyeScareTime = 0;
    body->attackCooldown = k.attackCooldown;
    if (k.broken) c->GetComponent<BuildingEntity>()->SetHealth(0);
    else eng::Engine::Destroy(c->gameObject());
    step(1);
    EXPECT_EQ(!eng::GameObject::FindAll("BloodExplosion").empty(), k.gore) << k.dx << " " << k.broken;
    EXPECT_EQ(body->happiness < -4, k.remark) << k.dx << " " << k.attackCooldown;
    EXPECT_EQ(body->eyeScareTime >= 4.9f, k.remark);
  }
}

}  // namespace
