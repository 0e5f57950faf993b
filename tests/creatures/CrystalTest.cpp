// The world crystals from their templates on a small layer with the player's
// real body: what the end of generation makes of them, the examine text, the
// drawn-window guard, and the effects that act on the body.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "additions/SteamManager.h"
#include "core/Locale.h"
#include "creatures/CreatureTemplates.h"
#include "creatures/CrystalBehaviour.h"
#include "creatures/CrystalEffects.h"
#include "creatures/CrystalEnemy.h"
#include "engine/core/Random.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/AttackInfo.h"
#include "items/BatteryItem.h"
#include "items/ItemsFixture.h"
#include "items/UsableObject.h"
#include "world/BuildingEntity.h"
#include "world/CampfireAnimation.h"

namespace {

class CrystalTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    CreatureTemplates::RegisterAll();
  }
  // A crystal standing on solid rock at `at`, its up axis pointing up.
  CrystalBehaviour* Place(const char* id, eng::Vector2 at) {
    const eng::Vector2Int c = world->WorldToBlockPos(at + eng::Vector2{0, -2});
    Fill(c.x - 1, c.y - 1, c.x + 1, c.y + 1, 1);
    eng::GameObject* go = eng::Templates::Instantiate(id, {at.x, at.y, 0}, 0);
    return go ? go->GetComponent<CrystalBehaviour>() : nullptr;
  }
  // A crystal carrying exactly the given effect, started as the roll would.
  template <class E>
  E* WithEffect(eng::Vector2 at, const char* id = "crystalbig") {
    CrystalBehaviour* c = Place(id, at);
    auto e = std::make_unique<E>();
    E* raw = e.get();
    e->crystal = c;
    c->effects.push_back(std::move(e));
    raw->Start();
    return raw;
  }
  static AttackInfo Swing(bool unarmed) {
    AttackInfo a;
    a.unarmed = unarmed;
    return a;
  }
  float Skin() const {
    float s = 0;
    for (Limb* l : body->limbs) s += l->skinHealth;
    return s;
  }
};

TEST_F(CrystalTest, GenerationRemovesUnbackedCrystalsAndLeavesSmallOrTopCentreOnesInert) {
  // Nothing solid two units behind it: gone, its collider off at once.
  eng::GameObject* loose = eng::Templates::Instantiate("crystalmassive", {20, -20, 0}, 0);
  ASSERT_NE(loose, nullptr);
  loose->SendMessage("GenerationFinished");
  EXPECT_TRUE(loose->pendingDestroy());
  EXPECT_FALSE(loose->GetComponent<eng::BoxCollider2D>()->enabled());

  struct Case {
    const char* id;
    eng::Vector2 at;
  };
  // The sliver is too small for any effect; the top centre of a layer never gets one.
  const float top = 0.85f * static_cast<float>(world->halfHeight());
  for (const Case& k : {Case{"crystalmini", {-20, -20}}, Case{"crystalmassive", {3, top}}}) {
    for (int i = 0; i < 12; ++i) {
      CrystalBehaviour* c = Place(k.id, k.at);
      ASSERT_NE(c, nullptr) << k.id;
      eng::GameObject* go = c->gameObject();
      go->SendMessage("GenerationFinished");
      step(1);
      EXPECT_FALSE(go->pendingDestroy()) << k.id;
      EXPECT_EQ(go->GetComponent<CrystalBehaviour>(), nullptr) << k.id;
      EXPECT_EQ(go->GetComponent<UsableObject>(), nullptr) << k.id;
      eng::Engine::Destroy(go);
      step(1);
    }
  }
}

TEST_F(CrystalTest, AnActiveCrystalHoldsDistinctEffectsAndSaysHowManyOnce) {
  eng::Random::InitState(77);
  int active = 0;
  for (int i = 0; i < 60 && active < 6; ++i) {
    CrystalBehaviour* c = Place("crystalbig", {-10, -10});
    eng::GameObject* go = c->gameObject();
    step(1);  // the record's own start has set its texts
    const std::string plain = c->build->description;
    go->SendMessage("GenerationFinished");
    step(1);
    c = go->GetComponent<CrystalBehaviour>();
    if (c) {
      ++active;
      ASSERT_FALSE(c->effects.empty());
      std::set<std::string> keys;
      for (const auto& e : c->effects) EXPECT_TRUE(keys.insert(e->Key()).second) << e->Key();
      const size_t n = c->effects.size();
      const std::string count = Locale::GetOther(n >= 5 ? "crystaleffectmany" : "crystaleffect" + std::to_string(n));
      EXPECT_EQ(c->build->description, plain + " " + count);
      EXPECT_EQ(go->transform().childCount() > 0 && go->transform().Find("CrystalDistort") != nullptr, n >= 2);
      // Examined once: the property list with the effects' names, never twice.
      go->SendMessage("OnUse");
      go->SendMessage("OnUse");
      std::string list;
      for (const auto& e : c->effects) list += (list.empty() ? "" : ", ") + Locale::GetBuilding(e->Key());
      const std::string head = Locale::GetBuilding(n == 1 ? "crystalproperty" : "crystalproperties");
      EXPECT_EQ(c->build->description, plain + " " + count + "\n\n" + head + list);
      for (const auto& e : c->effects) EXPECT_NE(Locale::GetBuilding(e->Key()), e->Key());
    }
    eng::Engine::Destroy(go);
    step(1);
  }
  EXPECT_GE(active, 6);
}

TEST_F(CrystalTest, BareHandsOnAShockOrFlameHurtWhileWeaponsAndUndrawnCrystalsDoNothing) {
  auto* shock = WithEffect<CrystalElectric>({6, 0});
  const float skin = Skin();
  shock->crystal->HitBy(Swing(false));
  EXPECT_FLOAT_EQ(Skin(), skin);
  shock->crystal->HitBy(Swing(true));
  EXPECT_LT(Skin(), skin);
  EXPECT_FALSE(body->standing);
  EXPECT_FLOAT_EQ(shock->cooldown, CrystalElectric::kCooldown);
  EXPECT_FLOAT_EQ(body->respiratoryRate, 0);
  for (Limb* l : body->limbs) EXPECT_FLOAT_EQ(l->pain, 100);

  // The flame burns the nearest limb and itself: 20 off, then half the rest.
  auto* flame = WithEffect<CrystalBurning>({-6, 0});
  flame->crystal->build->SetHealth(100);
  flame->crystal->Touch(body->gameObject());
  EXPECT_FLOAT_EQ(flame->crystal->build->health(), 40);
  EXPECT_FLOAT_EQ(flame->cooldown, CrystalBurning::kCooldown);
  flame->crystal->Touch(body->gameObject());  // still cooling down
  EXPECT_FLOAT_EQ(flame->crystal->build->health(), 40);

  // Outside the drawn window nothing reaches the effects.
  for (auto* r : world->renderChunks) r->SetEnabled(false);
  flame->cooldown = 0;
  flame->crystal->Touch(body->gameObject());
  flame->crystal->HitBy(Swing(true));
  EXPECT_FLOAT_EQ(flame->crystal->build->health(), 40);
}

TEST_F(CrystalTest, AnItemFlyingIntoAFragileCrystalShattersIt) {
  auto* glass = WithEffect<CrystalFragile>({12, 0});
  eng::Handle<eng::GameObject> h(glass->crystal->gameObject());
  EXPECT_FLOAT_EQ(glass->crystal->build->health(), 10);
  Item* stone = Spawn("rock", {12, 6});
  stone->rb->SetVelocity({0, -20});
  step(60, 1 / 60.0f);
  EXPECT_FALSE(h);
}

TEST_F(CrystalTest, AnUnstableCrystalExplodesFiveSecondsAfterItsFuseIsLitAndHitsDoNotRestartIt) {
  auto* fuse = WithEffect<CrystalUnstable>({8, 8});
  eng::GameObject* go = fuse->crystal->gameObject();
  fuse->crystal->Touch(body->gameObject());
  EXPECT_TRUE(fuse->timerStarted);
  EXPECT_FLOAT_EQ(body->eyeScareTime, 3);
  step(150, 1 / 60.0f);  // 2.5 s
  fuse->crystal->HitBy(Swing(false));
  EXPECT_GT(fuse->timer, 2.4f);
  const eng::Vector2 shaken = eng::Vector2(go->transform().position()) - fuse->origPos;
  EXPECT_GT(shaken.magnitude(), 0);
  step(140, 1 / 60.0f);
  EXPECT_FALSE(go->pendingDestroy());
  eng::Handle<eng::GameObject> h(go);
  step(20, 1 / 60.0f);
  EXPECT_FALSE(h);
}

TEST_F(CrystalTest, AMimicReleasesItsCreaturesOnceAndStays) {
  auto* mimic = WithEffect<CrystalMimic>({0, 10});
  mimic->enemyCount = 2;
  mimic->crystal->Touch(body->gameObject());
  mimic->crystal->HitBy(Swing(false));
  step(1);
  EXPECT_TRUE(mimic->activated);
  EXPECT_EQ(CrystalEnemy::enemyCount, 2);
  EXPECT_FALSE(mimic->crystal->gameObject()->pendingDestroy());
}

TEST_F(CrystalTest, ThePulseDrainsThePlayersBatteriesOnceWhoeverTouchedIt) {
  Item* torch = Spawn("flashlight", {0, 0});
  ASSERT_NE(torch, nullptr);
  ASSERT_NE(torch->battery, nullptr);
  body->AutoPickUpItem(torch);
  step(1);
  const float before = torch->battery->GetCharge();
  auto* emp = WithEffect<CrystalEMP>({0, 8});
  Item* stranger = Spawn("rock", {0, 8});
  emp->crystal->Touch(stranger->gameObject());  // not a body: nothing
  EXPECT_FALSE(emp->activated);
  emp->crystal->HitBy(Swing(false));
  emp->crystal->Touch(body->gameObject());
  EXPECT_TRUE(emp->activated);
  // Once, through the device's battery (its own scale of charge).
  EXPECT_NEAR(torch->battery->GetCharge(), before - CrystalEMP::kDrain / (torch->battery->maxCharge * 0.01f), 1e-4f);
}

TEST_F(CrystalTest, GravityPullsDynamicBodiesOnlyAndTeleportKeepsABodyWithNoFreeGround) {
  auto* pull = WithEffect<CrystalGravity>({30, 30});
  pull->forceMult = -1;
  Item* loose = Spawn("rock", {34, 30});
  auto* fixed = eng::GameObject::Create("Fixed");
  fixed->transform().SetPosition({26, 30, 0});
  auto* frb = fixed->AddComponent<eng::Rigidbody2D>();
  frb->SetBodyType(eng::RigidbodyType2D::Kinematic);
  fixed->AddComponent<eng::BoxCollider2D>();
  step(30, 1 / 60.0f);
  EXPECT_LT(loose->transform().position().x, 34);
  EXPECT_FLOAT_EQ(fixed->transform().position().x, 26);

  // Solid ground everywhere within reach of the teleport: the body stays.
  Wall({0, 0}, {400, 400});
  auto* hop = WithEffect<CrystalTeleport>({-20, -20});
  const eng::Vector3 before = body->transform().position();
  EXPECT_FALSE(hop->Teleport(*body));
  EXPECT_EQ(body->transform().position(), before);
}

TEST_F(CrystalTest, AnIrradiatedCrystalDosesOnlyAPlayerNearIt) {
  auto* hot = WithEffect<CrystalIrradiated>({3, 0});
  step(60, 1 / 60.0f);
  const float dose = body->radiationSickness;
  EXPECT_GT(dose, 0.5f);
  hot->crystal->transform().SetPosition({60, 60, 0});
  step(60, 1 / 60.0f);
  EXPECT_LE(body->radiationSickness, dose);  // no more dose; the body clears some itself
}

TEST_F(CrystalTest, TheHealingCrystalMendsALivingBodyOnce) {
  for (Limb* l : body->limbs) l->skinHealth = 40, l->pain = 70, l->bleedAmount = 5;
  body->bloodVolume = 50;
  body->temperature = 33;
  body->hunger = 25;
  auto* heal = WithEffect<CrystalHealing>({-8, 8});
  heal->crystal->Touch(body->gameObject());
  EXPECT_TRUE(heal->activated);
  for (Limb* l : body->limbs) {
    EXPECT_FLOAT_EQ(l->skinHealth, 65);
    EXPECT_FLOAT_EQ(l->pain, 0);
  }
  EXPECT_FLOAT_EQ(body->bloodVolume, 55);
  EXPECT_FLOAT_EQ(body->temperature, 37);
  EXPECT_FLOAT_EQ(body->hunger, 50);
  heal->crystal->Touch(body->gameObject());
  EXPECT_FLOAT_EQ(body->hunger, 50);
}

// The crystal creature, released next to the player.
class CrystalEnemyTest : public CrystalTest {
 protected:
  CrystalEnemy* Spawn(eng::Vector2 at) {
    eng::GameObject* go = eng::Templates::Instantiate(CrystalEnemy::kTemplate, {at.x, at.y, 0}, 0);
    return go ? go->GetComponent<CrystalEnemy>() : nullptr;
  }
};

TEST_F(CrystalEnemyTest, ALungeWoundsOneBodyAndCostsItselfOnlyWhenItWounds) {
  const eng::Vector2 p = eng::Vector2(body->transform().position());
  CrystalEnemy* e = Spawn(p + eng::Vector2{0, -6});  // below the player, its up axis through the body
  ASSERT_NE(e, nullptr);
  step(1);
  const float skin = Skin(), health = e->build->health();
  Body* hit = e->Lunge();
  EXPECT_EQ(hit, body);
  EXPECT_TRUE(e->stuck);
  EXPECT_NEAR(Skin(), skin - 50, 1e-3f);  // one limb, however many lie on the line
  EXPECT_FLOAT_EQ(e->build->health(), health - CrystalEnemy::kLungeSelfDamage);
  // Nothing on the line, no ground behind: stuck but not frozen.
  e->transform().SetRotation(180);
  step(1);
  const float h2 = e->build->health();
  EXPECT_EQ(e->Lunge(), nullptr);
  EXPECT_FLOAT_EQ(e->build->health(), h2);
  EXPECT_EQ(e->rb->constraints(), 0);
}

TEST_F(CrystalEnemyTest, FarCreaturesHoldTheirCountdownAndAStuckOneWaitsForAConsciousPlayer) {
  CrystalEnemy* far = Spawn({60, 60});
  CrystalEnemy* near = Spawn({6, 6});
  step(1);
  const float held = far->timeBeforeAttack;
  step(30, 1 / 60.0f);
  EXPECT_FLOAT_EQ(far->timeBeforeAttack, held);
  EXPECT_LT(near->timeBeforeAttack, held + 5);

  near->stuck = true;
  near->timeBeforeAttack = -1;
  body->consciousness = 0;
  for (int i = 0; i < 300; ++i) {
    body->consciousness = 0;
    step(1, 1 / 60.0f);
  }
  EXPECT_TRUE(near->stuck);
  body->consciousness = 100;
  step(150, 1 / 60.0f);  // two creatures: free below -2.25 - 1, 2.25 s on
  EXPECT_FALSE(near->stuck);
}

TEST_F(CrystalEnemyTest, TheSixthLivingCreatureGrantsTheAchievement) {
  for (int i = 0; i < 5; ++i) Spawn({-20.0f + i, 40});
  step(1);
  EXPECT_FALSE(ZQAchievements::Has("CENTEROFATTENTION"));
  Spawn({-10, 40});
  step(1);
  EXPECT_TRUE(ZQAchievements::Has("CENTEROFATTENTION"));
  EXPECT_EQ(CrystalEnemy::enemyCount, 6);
}

TEST_F(CrystalTest, ABurningCrystalsFlameFollowsItUprightBehindItAndPlaysItsLoop) {
  auto* flame = WithEffect<CrystalBurning>({-6, 0});
  CrystalBehaviour* c = flame->crystal;
  step(1);
  auto* anim = c->GetComponentInChildren<CampfireAnimation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_FLOAT_EQ(anim->upwardsParentOffset, 1.5f * (c->crystalSize - 0.66f));  // higher on a bigger crystal
  ASSERT_GT(anim->fireSprites.size(), 1u);
  // Tipped over, the crystal carries its flame along its own up axis, the flame itself upright.
  c->transform().SetRotation(90);
  step(1);
  const eng::Vector3 cp = c->transform().position(), fp = anim->transform().position();
  EXPECT_NEAR(fp.x, cp.x - anim->upwardsParentOffset + anim->relativePos.x, 1e-3f);
  EXPECT_NEAR(fp.y, cp.y + anim->relativePos.y, 1e-3f);
  EXPECT_NEAR(anim->transform().rotation(), 0, 1e-3f);
  EXPECT_EQ(anim->rend->sortingOrder, c->GetComponent<eng::SpriteRenderer>()->sortingOrder - 1);
  // 28 frames a second, back to the first after the last; the light flickers between 1 and 2.
  const size_t frames = anim->fireSprites.size();
  anim->index = 0;
  step(1);
  EXPECT_NEAR(anim->index, CampfireAnimation::kFramesPerSecond / 60, 1e-3f);
  anim->index = static_cast<float>(frames) - 0.01f;
  step(1);
  EXPECT_EQ(anim->rend->sprite, anim->fireSprites.back());
  EXPECT_FLOAT_EQ(anim->index, 0);
  ASSERT_NE(anim->light, nullptr);
  EXPECT_GE(anim->light->intensity, 1);
  EXPECT_LE(anim->light->intensity, 2);
}

}  // namespace
