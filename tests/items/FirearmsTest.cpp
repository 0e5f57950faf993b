// The guns of the real templates: jam chance by condition, the chamber, slide,
// magazine and safety as a table of inputs to states, loading by combining,
// ejecting the magazine, the self-inflicted shot and the magazine's worth.
#include <gtest/gtest.h>

#include "body/BodyServices.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "items/AmmoScript.h"
#include "items/GunScript.h"
#include "items/GunShot.h"
#include "items/ItemsFixture.h"
#include "world/BuildingEntity.h"

namespace {

class FirearmsTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    GunShot::RegisterTemplates();
    body_services::ClearRecent();
  }
  // A gun in the right hand, kept in good order so that no test meets a jam
  // (its jam chance just above half condition is about a millionth).
  GunScript* HoldGun(const std::string& id) {
    Item* it = Spawn(id, {0, 0});
    body->PickUpItem(it, 0, true);
    it->condition = 0.5001f;
    auto* g = it->GetComponent<GunScript>();
    g->conditionLossPerShot = 0;
    step(1);
    return g;
  }
  AmmoScript* Ammo(const std::string& id) { return Spawn(id, {2, 0})->GetComponent<AmmoScript>(); }
  // Items made this frame join the list when they start, on the next one.
  int CountItems(const std::string& id) {
    step(1);
    int n = 0;
    for (Item* it : Item::allItems)
      if (it && !it->pendingDestroy() && it->id == id) ++n;
    return n;
  }
  int Shots() const {
    int n = 0;
    for (const auto& s : body_services::RecentSounds()) n += s.clip == "pistolshot" || s.clip == "rifleshot";
    return n;
  }
  bool Heard(const std::string& clip) const {
    for (const auto& s : body_services::RecentSounds())
      if (s.clip == clip) return true;
    return false;
  }
  bool Felt(const std::string& cue) const {
    for (const auto& h : body_services::RecentHaptics())
      if (h == cue) return true;
    return false;
  }
  // Magazine in, slide pulled and let go: a round in the chamber.
  void Ready(GunScript* g, int rounds) {
    AmmoScript* mag = Ammo(AmmoScript::AmmoTypeToMagazine(g->ammoType));
    mag->rounds = rounds;
    g->LoadMag(mag);
    g->TryRack();
    step(1);
    g->TryRack();
    step(1);
  }
};

TEST_F(FirearmsTest, JamChanceFollowsConditionAndWetness) {
  GunScript* g = HoldGun("pistol");
  Item* it = g->GetComponent<Item>();
  struct Case {
    float condition;
    float chance;
  };
  const Case cases[] = {{1, 0.0025f}, {0.75f, 0.00125f}, {0.5001f, 0.0000005f}, {0.5f, 0.1f}, {0.25f, 0.05125f}, {0, 0.0025f}};
  for (const Case& c : cases) {
    it->condition = c.condition;
    it->wetTime = -1000;
    EXPECT_NEAR(g->JamChance(), c.chance, 1e-6f) << c.condition;
    it->wetTime = eng::Time::time();
    ASSERT_TRUE(it->isWet());
    EXPECT_NEAR(g->JamChance(), c.chance + 0.045f, 1e-6f) << c.condition << " wet";
  }
  // The test follows the chance: a wet gun at half condition jams about 14.5 % of the time.
  it->condition = 0.5f;
  int jams = 0;
  for (int i = 0; i < 4000; ++i) jams += g->JamTest() ? 0 : 1;
  EXPECT_NEAR(jams / 4000.0f, 0.145f, 0.03f);
}

TEST_F(FirearmsTest, TriggerFiresOnlyALiveRoundWithSlideClosedAndSafetyOff) {
  struct Case {
    const char* name;
    int chamber;
    bool racked;
    bool safe;
    bool fires;
  };
  const Case cases[] = {{"ready", GunScript::Round, false, false, true},
                        {"safety on", GunScript::Round, false, true, false},
                        {"slide back", GunScript::Round, true, false, false},
                        {"spent casing", GunScript::Casing, false, false, false},
                        {"empty chamber", GunScript::None, false, false, false}};
  GunScript* g = HoldGun("pistol");
  for (const Case& c : cases) {
    g->roundInChamber = c.chamber;
    g->racked = g->lastRacked = c.racked;
    g->safe = c.safe;
    g->hasMag = true;
    g->roundsInMag = 0;
    g->gasTime = GunScript::kIdleGas;
    body_services::ClearRecent();
    g->triggerPressed = true;
    step(1);
    EXPECT_TRUE(Heard("guntrigger")) << c.name;
    EXPECT_EQ(Shots(), c.fires ? 1 : 0) << c.name;
    EXPECT_EQ(Felt("GunTriggerDry"), !c.fires) << c.name;
    if (c.fires) {
      // The casing flew out as the slide cycled; the empty magazine keeps the slide back.
      EXPECT_EQ(g->roundInChamber, GunScript::None) << c.name;
      EXPECT_TRUE(g->racked) << c.name;
      EXPECT_EQ(g->GetComponent<eng::SpriteRenderer>()->sprite, g->rackedSprite) << c.name;
      EXPECT_EQ(CountItems("casing"), 1);
    } else {
      EXPECT_EQ(g->roundInChamber, c.chamber) << c.name;
    }
    step(2);  // the trigger is released
  }
}

TEST_F(FirearmsTest, SemiAutomaticFiresOncePerPressAutomaticWhileHeld) {
  for (const char* id : {"pistol", "rifle"}) {
    GunScript* g = HoldGun(id);
    Ready(g, 10);
    ASSERT_EQ(g->roundInChamber, GunScript::Round) << id;
    ASSERT_EQ(g->roundsInMag, 9) << id;
    body_services::ClearRecent();
    for (int f = 0; f < 40; ++f) {  // the use action runs every frame the key is held
      g->triggerPressed = true;
      step(1);
    }
    if (g->firingMode == GunScript::Auto) EXPECT_GT(Shots(), 3) << id;
    else EXPECT_EQ(Shots(), 1) << id;
    // After a full magazine the slide stays back.
    body->DropItem(0);
    step(2);
  }
}

TEST_F(FirearmsTest, RackingEjectsWhatTheChamberHolds) {
  GunScript* g = HoldGun("pistol");
  Ready(g, 5);
  ASSERT_EQ(g->roundInChamber, GunScript::Round);
  const int before = CountItems("9mmround");
  g->TryRack();
  step(1);
  // A live round comes out as a round of the gun's kind, not as a casing.
  EXPECT_EQ(CountItems("9mmround"), before + 1);
  EXPECT_EQ(CountItems("casing"), 0);
  EXPECT_EQ(g->roundInChamber, GunScript::None);
  EXPECT_TRUE(Felt("GunRackBack"));
  // A round dropped into the open chamber is taken even with a magazine in.
  g->LoadMag(Ammo("9mmround"));
  EXPECT_EQ(g->roundInChamber, GunScript::Round);
  EXPECT_TRUE(g->hasMag);
  EXPECT_EQ(g->roundsInMag, 4);
  // Closing the slide on a full chamber takes no further round.
  g->TryRack();
  step(1);
  EXPECT_EQ(g->roundsInMag, 4);
}

TEST_F(FirearmsTest, CombiningLoadsAndUnloadingGivesTheMagazineBack) {
  GunScript* g = HoldGun("pistol");
  Item* mag = Spawn("smallmagazine", {1, 0});
  mag->GetComponent<AmmoScript>()->rounds = 7;
  // A loose round into a gun without a magazine does nothing; a rifle's magazine neither.
  Item* round = Spawn("9mmround", {1, 0});
  body->CombineItems(g->GetComponent<Item>(), round);
  body->CombineItems(g->GetComponent<Item>(), Spawn("riflemagazine", {1, 0}));
  step(1);
  EXPECT_FALSE(g->hasMag);
  EXPECT_FALSE(round->pendingDestroy());
  // Magazine in: its rounds live on in the gun.
  body->CombineItems(g->GetComponent<Item>(), mag);
  step(1);
  EXPECT_TRUE(g->hasMag);
  EXPECT_EQ(g->roundsInMag, 7);
  EXPECT_EQ(CountItems("smallmagazine"), 0);
  // A magazine takes a loose round of its kind.
  Item* other = Spawn("smallmagazine", {1, 0});
  other->GetComponent<AmmoScript>()->rounds = 11;
  body->CombineItems(other, round);
  step(1);
  EXPECT_EQ(other->GetComponent<AmmoScript>()->rounds, 12);
  EXPECT_EQ(CountItems("9mmround"), 0);
  body->CombineItems(other, Spawn("9mmround", {1, 0}));  // full
  EXPECT_EQ(other->GetComponent<AmmoScript>()->rounds, 12);

  g->UnloadMag();
  step(1);
  EXPECT_FALSE(g->hasMag);
  EXPECT_EQ(g->roundsInMag, 0);
  Item* back = body->GetItem(1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->id, "smallmagazine");
  EXPECT_EQ(back->GetComponent<AmmoScript>()->rounds, 7);
}

TEST_F(FirearmsTest, PumpShotgunLoadsRoundByRoundAndCyclesOnlyByHand) {
  GunScript* g = HoldGun("shotgun");
  ASSERT_EQ(g->feedType, GunScript::Direct);
  for (int i = 0; i < g->magCapacity + 2; ++i) g->LoadMag(Ammo("12gauge"));
  step(1);
  EXPECT_EQ(g->roundsInMag, g->magCapacity);
  EXPECT_EQ(CountItems("12gauge"), 2);  // the store was full
  g->UnloadMag();  // a direct-feed gun has no magazine to eject
  EXPECT_EQ(g->roundsInMag, g->magCapacity);
  g->TryRack();
  step(1);
  g->TryRack();
  step(1);
  ASSERT_EQ(g->roundInChamber, GunScript::Round);
  g->triggerPressed = true;
  step(5);
  // The shot leaves its casing until the player works the pump.
  EXPECT_EQ(g->roundInChamber, GunScript::Casing);
  EXPECT_FALSE(g->racked);
  EXPECT_TRUE(Heard("shotgunshot"));
}

TEST_F(FirearmsTest, OrdinaryShotsSpareBodiesTheSelfInflictedOneStrikesTheHead) {
  GunScript* g = HoldGun("pistol");
  const float brain = body->brainHealth;
  // A crate right at the muzzle takes the gun's damage.
  const eng::Vector3 b = g->barrel->position();
  auto* go = eng::GameObject::Create("Crate");
  go->SetLayer(eng::LayerMask::NameToLayer("Descriptor"));
  go->transform().SetPosition(eng::Vector2{b.x, b.y} + g->transform().right() * 3);
  go->AddComponent<eng::BoxCollider2D>()->SetSize({1, 3});
  auto* crate = go->AddComponent<BuildingEntity>(1000.0f);
  g->Fire(false);
  EXPECT_LE(crate->health(), 1000 - g->structureDamage * 0.85f + 0.01f);
  EXPECT_FLOAT_EQ(body->brainHealth, brain);
  EXPECT_EQ(g->roundInChamber, GunScript::Casing);
  EXPECT_GT(body->hearingLoss, 0);
  EXPECT_EQ(body_services::RecentAchievements().back(), "PLAYINGWITHFIRE");

  g->Fire(true);
  EXPECT_LT(body->brainHealth, brain);
  EXPECT_EQ(body->consciousness, 0);
}

TEST_F(FirearmsTest, AJamWhileFiringLeavesTheSlideBackOrForwardHalfEach) {
  GunScript* g = HoldGun("pistol");
  Item* it = g->GetComponent<Item>();
  it->condition = 0.5f;  // one shot in ten jams
  int jams = 0, back = 0;
  for (int i = 0; i < 3000; ++i) {
    g->racked = false;
    g->gasTime = GunScript::kIdleGas;
    body_services::ClearRecent();
    g->Fire(false);
    if (!Heard("gunjam")) {
      EXPECT_TRUE(g->racked);  // cycled: the slide is back for the gas time
      EXPECT_FLOAT_EQ(g->gasTime, g->desiredGasTime);
      continue;
    }
    ++jams;
    back += g->racked;
    EXPECT_FLOAT_EQ(g->gasTime, GunScript::kIdleGas);  // it stays until racked by hand
  }
  EXPECT_NEAR(jams / 3000.0f, 0.1f, 0.025f);
  EXPECT_NEAR(back / static_cast<float>(jams), 0.5f, 0.12f);
}

TEST_F(FirearmsTest, AMagazineIsWorthItsShareOfRounds) {
  Item* mag = Spawn("smallmagazine", {0, 0});
  auto* ammo = mag->GetComponent<AmmoScript>();
  ammo->maxRounds = 12;
  ammo->rounds = 6;
  EXPECT_EQ(mag->Stats().GetValue(mag), 11);
  // Taking a round out is the magazine's use action, from the radial menu: it goes to the player.
  body->UseItem(mag);
  EXPECT_EQ(ammo->rounds, 5);
  EXPECT_EQ(body->GetItem(0)->id, "9mmround");
  // The attack key with the magazine in hand is a punch, not a round out.
  body->DropItem(0);
  body->PickUpItem(mag, 0, true);
  body->handSlot = 0;
  body->UseItemInHand();
  EXPECT_EQ(ammo->rounds, 5);
}

}  // namespace
