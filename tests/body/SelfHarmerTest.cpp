// The low-mood events: the dread meter that standing still while miserable
// fills, the warning, the darkening, and the events chosen by character type,
// mood and the softening setting.
#include <gtest/gtest.h>

#include <cmath>

#include "body/BodyServices.h"
#include "body/SelfHarmer.h"
#include "body/Vomiter.h"
#include "creatures/Observer.h"
#include "engine/audio/AudioSource.h"
#include "items/GunScript.h"
#include "items/InventorySlot.h"
#include "items/ItemsFixture.h"

namespace {

class SelfHarmerTest : public itemstest::ItemsTest {
 protected:
  // Adding 0.5 before the cast rounds to the nearest frame count, so a product just below a whole
  // number does not lose a step: 2.1 s is 126 steps.
  void simulate(float seconds) { step(static_cast<int>(seconds * 60 + 0.5f)); }
  SelfHarmer* h = nullptr;
  // Target for Hold, read again on each frame, so a test can change it between two calls.
  float mood = -80;

  void SetUp() override {
    ItemsTest::SetUp();
    // Both settings are static and other tests here change them, so they are set again before each
    // test.
    WorldGeneration::runSettings["lowmoodevents"] = true;
    Body::censorMood = false;
    h = body->harmer;
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h, body->GetComponent<SelfHarmer>());
    Calm();
  }
  void Calm() {
    body->hunger = body->thirst = body->bloodVolume = 100;
    body->sicknessAmount = body->averagePain = body->wetness = 0;
  }
  // Steps with the mood held at `mood`.
  void Hold(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) {
      // Adds only what is missing, which cancels the other contributions to the total: with
      // happiness 0 and a total of -5, a mood of -80 adds -75. Repeated on each frame because a
      // step can shift those contributions.
      body->happiness += mood - body->totalHappiness();
      // Stops on the frame where an event begins, so a Hold that is longer than needed does not
      // run into the cooldown.
      if (h->harming || h->cooldownTime > 0) return;
      step(1);
    }
  }
  bool Warning() const { return h->scarySource && h->scarySource->isPlaying(); }
  std::vector<float> Skins() const {
    std::vector<float> v;
    for (Limb* l : body->limbs) v.push_back(l->skinHealth);
    return v;
  }
};

TEST_F(SelfHarmerTest, StandingStillWhileMiserableFillsTheMeterUntilTheEvent) {
  // 474 steps at 2.5 per second give 19.75, just short of the warning's limit of 20; the next 0.2
  // s bring it to 20.25.
  Hold(7.9f);
  EXPECT_NEAR(h->timeWasStill, 7.9f * 2.5f, 0.1f);
  EXPECT_FALSE(Warning());
  Hold(0.2f);
  EXPECT_TRUE(Warning());  // past 20 after 8 s
  // The volume follows a square curve, from 0 at a meter of 20 to 1 at 30, where the event starts.
  EXPECT_NEAR(h->scarySource->volume, std::pow((h->timeWasStill - 20) * 0.1f, 2), 1e-3f);
  EXPECT_GT(h->blackAmount, 0);
  const std::vector<float> before = Skins();
  Hold(4.1f);  // past 30 after 12 s: the self-harm wound, with no minigame to wait for
  EXPECT_TRUE(h->harming);
  step(2);
  EXPECT_NEAR(h->cooldownTime, 180, 0.1f);
  EXPECT_FALSE(h->harming);
  const std::vector<float> after = Skins();
  EXPECT_NEAR(after[0], before[0], 0.5f);  // never the head
  int cut = 0;
  // Each comparison adds 0 or 1, so this counts the limbs that lost 35 skin. The tolerance leaves
  // room for small changes during the steps.
  for (size_t i = 1; i < after.size(); ++i) cut += std::abs(after[i] - (before[i] - 35)) < 0.5f;
  EXPECT_EQ(cut, 1);
  // The cooldown holds the meter at 0.
  step(60);
  EXPECT_FLOAT_EQ(h->timeWasStill, 0);
  EXPECT_FALSE(Warning());
}

TEST_F(SelfHarmerTest, TheMeterFollowsTheMoodAndTheRunSetting) {
  mood = -72;  // raw mood above -75 fills at three quarters
  Hold(4);
  EXPECT_NEAR(h->timeWasStill, 4 * 1.875f, 0.1f);
  mood = -69.9f;
  // Hold rounds this to exactly one step. Just above -70 a single frame empties the meter at once,
  // while -70 itself still fills it.
  Hold(1.0f / 60);
  EXPECT_FLOAT_EQ(h->timeWasStill, 0);
  mood = -70;
  Hold(1);
  EXPECT_GT(h->timeWasStill, 0);
  WorldGeneration::runSettings["lowmoodevents"] = false;
  Hold(1.0f / 60);
  EXPECT_FLOAT_EQ(h->timeWasStill, 0);
  // Unconscious, the meter drains instead.
  WorldGeneration::runSettings["lowmoodevents"] = true;
  mood = -80;
  Hold(4);
  body->consciousness = 10;
  Hold(1);
  // Four seconds fill the meter to 10 and one unconscious second takes 5 away, so it drains twice
  // as fast as it filled.
  EXPECT_NEAR(h->timeWasStill, 4 * 2.5f - 5, 0.2f);
}

TEST_F(SelfHarmerTest, SoftenedContentVomitsAndNeverWarns) {
  Body::censorMood = true;
  const std::vector<float> before = Skins();
  bool warned = false;
  // Runs frame by frame so that a warning lasting a single frame is caught. The event is due after
  // 12 s; the limit of 13 s ends the loop if it does not come.
  for (int i = 0; i < 13 * 60 && h->cooldownTime <= 0; ++i) {
    Hold(1.0f / 60);
    warned |= Warning();
  }
  EXPECT_FALSE(warned);
  EXPECT_FLOAT_EQ(h->cooldownTime, 30);
  EXPECT_TRUE(body->vomiter->vomiting);
  EXPECT_EQ(Skins(), before);
  EXPECT_GT(h->blackAmount, 0.5f);  // the darkening still followed the meter

  // At -90 or below: a forced fibrillation and a strengthened episode.
  mood = -95;
  body->happiness = -95;
  h->cooldownTime = 0;
  // Called directly, so neither the meter nor Hold takes part and the mood set above decides the
  // event.
  h->AttemptHarm();
  EXPECT_TRUE(body->fibrillationForced);
  EXPECT_FLOAT_EQ(h->cooldownTime, 60);
  EXPECT_EQ(Skins(), before);
}

TEST_F(SelfHarmerTest, TheEventsOfEachCharacterType) {
  // Zazav vomits above -95.
  body->charType = 1;
  body->happiness = -90;
  h->AttemptHarm();
  EXPECT_TRUE(body->vomiter->vomiting);
  EXPECT_FLOAT_EQ(h->cooldownTime, 90);

  // Dune bites an extremity; with every extremity gone only the cooldown is left.
  body->charType = 2;
  body->happiness = -80;
  const std::vector<float> before = Skins();
  // The cooldown of 90 from the first event is still set: AttemptHarm does not check it, and each
  // call writes its own value.
  h->AttemptHarm();
  EXPECT_FLOAT_EQ(h->cooldownTime, 180);
  int bitten = 0;
  for (size_t i = 0; i < before.size(); ++i) {
    // An exact comparison works because no frame passes between the two snapshots.
    if (Skins()[i] == before[i]) continue;
    EXPECT_GE(i, 3u);
    ++bitten;
  }
  EXPECT_EQ(bitten, 1);
  for (size_t i = 3; i < body->limbs.size(); ++i) body->limbs[i]->dismembered = true;
  const std::vector<float> stumps = Skins();
  h->AttemptHarm();
  EXPECT_FLOAT_EQ(h->cooldownTime, 30);
  EXPECT_EQ(Skins(), stumps);
  EXPECT_FALSE(h->harming);
}

TEST_F(SelfHarmerTest, ACarriedPlushieTakesTheAnger) {
  Item* pack = Spawn("smallpack", {0, 0});
  Item* plush = Spawn("plushie", {0, 0});
  ASSERT_TRUE(pack && plush);
  body->PickUpItem(pack, 1, true);
  // The plushie is inside a worn pack, not in a slot, so the event has to look into carried
  // containers.
  pack->GetComponent<Container>()->LoadItem(plush);
  step(1);
  const std::vector<float> before = Skins();
  // Emptied so that the last achievement below can only come from this event.
  body_services::ClearRecent();
  body->happiness = -95;
  h->AttemptHarm();
  EXPECT_FLOAT_EQ(h->cooldownTime, 240);
  EXPECT_LE(plush->condition, 0);
  EXPECT_EQ(Skins(), before);
  ASSERT_FALSE(body_services::RecentAchievements().empty());
  EXPECT_EQ(body_services::RecentAchievements().back(), "WHATHAVEIDONE");
}

TEST_F(SelfHarmerTest, AGunInAPackIsTakenIntoTheActiveHandAndFired) {
  Item* pack = Spawn("smallpack", {0, 0});
  Item* gun = Spawn("pistol", {0, 0});
  Item* other = Spawn("rock", {0, 0});
  ASSERT_TRUE(pack && gun && other);
  body->PickUpItem(pack, 1, true);
  pack->GetComponent<Container>()->LoadItem(gun);
  body->handSlot = 0;
  // The active hand starts out full, so the event must clear it before the gun can go there.
  body->PickUpItem(other, 0, true);
  step(1);
  auto* watcher = eng::GameObject::Create("Observer")->AddComponent<Observer>();
  step(1);
  const float far = watcher->distance;
  body->happiness = -95;
  h->AttemptHarm();
  EXPECT_EQ(body->GetItem(0), gun);
  // An item lying loose may have no parent, hence the null check before its object is compared
  // with the slot's.
  EXPECT_NE(other->transform().parent() ? other->transform().parent()->gameObject() : nullptr,
            body->slots[0]->gameObject());
  EXPECT_FLOAT_EQ(h->cooldownTime, 600);
  EXPECT_TRUE(body->forceNoMovement);
  auto* g = gun->GetComponent<GunScript>();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->roundInChamber, GunScript::Round);
  simulate(2.1f);
  EXPECT_LT(watcher->distance, far);  // the watcher comes close before the shot
  EXPECT_LT(watcher->distance, 10);
  simulate(1.0f);
  EXPECT_NE(g->roundInChamber, GunScript::Round);  // fired
  EXPECT_FALSE(body->forceNoMovement);
}

}  // namespace
