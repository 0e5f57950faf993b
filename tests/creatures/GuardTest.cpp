// The end lab's guards on the real template and the player's body: the floor
// they may walk, when they swing, shoot and reload, what they drop, and whose
// kill counts against the peaceful escape.
#include <gtest/gtest.h>

#include "creatures/GuardScript.h"
#include "creatures/GuardSpawner.h"
#include "creatures/HazardTemplates.h"
#include "creatures/StoryTemplates.h"
#include "items/GunScript.h"
#include "items/ItemsFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "world/BuildingEntity.h"

namespace {

class GuardTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    HazardTemplates::RegisterAll();
    StoryTemplates::RegisterAll();
    Wall({0, -1.5f}, {40, 1});  // a floor from x -20 to 20, its top at y -1
  }
  GuardScript* Guard(eng::Vector2 at) {
    eng::GameObject* go = eng::Templates::Instantiate(GuardScript::kTemplate, {at.x, at.y, 0});
    step(1);
    return go ? go->GetComponent<GuardScript>() : nullptr;
  }
  void PutBody(eng::Vector2 at) {
    body->transform().SetPosition({at.x, at.y, 0});
    if (body->rb) body->rb->MovePosition(at);
  }
  static int Count(const char* name) {
    int n = 0;
    for (auto* go : eng::GameObject::FindAll(name)) n += go->pendingDestroy() ? 0 : 1;
    return n;
  }
};

TEST_F(GuardTest, WalksOnlyTheFloorBelowItAndStandsStillWithoutOne) {
  GuardScript* g = Guard({0, -0.9f});
  ASSERT_NE(g, nullptr);
  EXPECT_LE(g->moveBounds.x, -15);
  EXPECT_GE(g->moveBounds.y, 15);
  EXPECT_GT(g->moveBounds.x, -21);
  EXPECT_LT(g->moveBounds.y, 21);
  Wall({8, 0}, {1, 2});  // a wall on the floor stops the walk to the right
  EXPECT_LT(g->FindMovementBounds({0, -0.9f}).y, 8);
  const eng::Vector2 air = g->FindMovementBounds({0, 300});
  EXPECT_FLOAT_EQ(air.x, 0);
  EXPECT_FLOAT_EQ(air.y, 0);
}

TEST_F(GuardTest, SwingsAtAPlayerCloseInFrontButNeverBehind) {
  // 4.4 in front: the swing starts once the cooldown is below 0.
  PutBody({4.4f, 0});
  GuardScript* g = Guard({0, -0.9f});
  g->meleeCooldown = -1;
  step(2);
  EXPECT_TRUE(g->doingMelee);
  eng::Engine::Destroy(g->gameObject());
  step(60);

  // Behind it (the guard kept facing away): never.
  GuardScript* h = Guard({9, -0.9f});
  for (int i = 0; i < 40; ++i) {
    h->reticlePos = {20, 0};
    h->reticleVel = {};
    h->meleeCooldown = -1;
    h->shootTime = 100;
    step(1);
    ASSERT_FALSE(h->doingMelee) << i;
  }
  eng::Engine::Destroy(h->gameObject());
  step(1);

  // Within the baton's reach the blow lands: down, with the limb hurt.
  PutBody({3, 0});
  float pain = 0;
  for (Limb* l : body->limbs) pain += l ? l->pain : 0;
  GuardScript* k = Guard({0, -0.9f});
  k->meleeCooldown = -1;
  step(40);
  float after = 0;
  for (Limb* l : body->limbs) after += l ? l->pain : 0;
  EXPECT_FALSE(body->standing);
  EXPECT_GE(after, pain + 34);
}

TEST_F(GuardTest, SeventeenShotsEmptyThePistolThenItAimsDownAndReloads) {
  GuardScript* g = Guard({-15, -0.9f});
  PutBody({10, 0});
  for (int i = 0; i < GuardScript::kMagazine; ++i) g->Fire();
  EXPECT_EQ(g->ammo, 0);
  g->reticlePos = {-10, -9};
  g->reticleVel = {};
  g->posChangeTime = 100;
  step(60);
  // Aiming 5 ahead and 8 below while reloading.
  EXPECT_LT(g->reticlePos.y, -5);
  EXPECT_GT(g->reloadtime, 0.5f);
  step(200);
  EXPECT_EQ(g->ammo, GuardScript::kMagazine);
}

TEST_F(GuardTest, ABlockedLaserHoldsFireAndSendsTheGuardTowardThePlayer) {
  GuardScript* g = Guard({-10, -0.9f});
  Wall({-5, 3}, {1, 10});
  PutBody({0, 0});
  g->reticlePos = {0, 0};
  g->shootTime = 0.01f;
  g->posChangeTime = -1;
  const float skin = body->limbs[1]->skinHealth;
  step(3);
  EXPECT_TRUE(g->laserBlocked);
  EXPECT_EQ(g->ammo, GuardScript::kMagazine);  // no shot through the wall
  EXPECT_FLOAT_EQ(g->desiredPos, 0);
  EXPECT_FLOAT_EQ(body->limbs[1]->skinHealth, skin);
}

TEST_F(GuardTest, HitsStaggerAndStunAndOnlyThePlayersKillCounts) {
  GuardScript* g = Guard({-10, -0.9f});
  g->AnimalHit(150);
  EXPECT_NEAR(g->stun, 1.5f, 1e-4f);
  EXPECT_TRUE(g->stunned());
  step(30);  // 0.5 s at 1.66 a second
  EXPECT_NEAR(g->stun, 1.5f - 0.83f, 0.05f);

  GuardScript::anyGuardKilled = false;
  g->GetComponent<BuildingEntity>()->SetHealth(0);
  step(1);
  EXPECT_TRUE(eng::Engine::FindObjectsOfType<GuardScript>(true).empty());  // it died and is gone
  EXPECT_FALSE(GuardScript::anyGuardKilled);  // died of other harm
  GuardScript* h = Guard({10, -0.9f});
  h->hurtByPlayer = true;
  h->GetComponent<BuildingEntity>()->SetHealth(0);
  step(1);
  EXPECT_TRUE(GuardScript::anyGuardKilled);
}

TEST_F(GuardTest, AGuardKilledWhileReloadingDropsAnEmptyPistolAndASpareMagazine) {
  GuardScript* g = Guard({-10, -0.9f});
  g->ammo = 0;
  const int mags = Count("smallmagazine");
  g->Die();
  step(1);
  GunScript* gun = nullptr;
  for (auto* go : eng::GameObject::FindAll("pistol"))
    if (auto* s = go->GetComponent<GunScript>()) gun = s;
  ASSERT_NE(gun, nullptr);
  EXPECT_TRUE(gun->hasMag);
  EXPECT_EQ(gun->roundsInMag, 0);
  EXPECT_EQ(gun->roundInChamber, GunScript::None);
  EXPECT_EQ(Count("smallmagazine"), mags + 1);
}

TEST_F(GuardTest, TheDoorLetsGuardsOutInItsBandAndSwingsOpenThenBouncesShut) {
  eng::GameObject* go = eng::Templates::Instantiate(GuardSpawner::kTemplate, {12, -1, 0});
  auto* door = go->GetComponent<GuardSpawner>();
  door->guardsToSpawn = 1;
  door->maxDistanceToSpawn = 20;
  door->minTimeBetweenSpawn = 3;
  PutBody({0, 0});
  step(1);
  EXPECT_EQ(door->guardsToSpawn, 0);
  EXPECT_FLOAT_EQ(door->openProgress, 0);
  door->openProgress = 0.5f;
  step(1);
  EXPECT_LT(door->door->transform().localScale().x, 1);
  door->openProgress = 3;
  step(1);
  EXPECT_GT(door->door->transform().localScale().x, -1);
  door->openProgress = 6;
  step(1);
  EXPECT_FLOAT_EQ(door->door->transform().localScale().x, 1);
  // Outside an escape the door's clock stands still: no second guard.
  door->guardsToSpawn = 1;
  door->openProgress = 0;
  step(60);
  EXPECT_EQ(door->guardsToSpawn, 1);
}

}  // namespace
