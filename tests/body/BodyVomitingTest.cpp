/*
 * Drives the Vomiter through whole episodes, started by direct calls or by timers that sickness,
 * withdrawal and internal bleeding fill. An ordinary episode builds up for about five seconds and
 * charges all its costs in one frame at the end. Further Vomit calls in between add power instead
 * of starting a second episode, while blood vomits run side by side. The tests compare body
 * readings from around the final frame and look through the recorded sounds and talker reactions.
 */
#include <gtest/gtest.h>

#include "BodyTestSupport.h"
#include "body/BodyServices.h"
#include "body/Vomiter.h"
#include "engine/core/GameObject.h"
#include "substances/Painkillers.h"

namespace {

class BodyVomitingTest : public bodytest::BodyTest {
 protected:
  Body* b = nullptr;
  Vomiter* v = nullptr;
  void SetUp() override {
    bodytest::BodyTest::SetUp();
    b = MakeRestingBody();
    v = b->vomiter;
    ASSERT_NE(v, nullptr);
    b->happiness = 0;
  }
  // Holds either plain readings from Take or the costs of an episode. As a cost, internalBleeding
  // is counted as a gain, the reverse of the other fields.
  struct Snapshot {
    float hunger, thirst, sickness, blood, happiness, internalBleeding;
  };
  Snapshot Take() const {
    return {b->hunger, b->thirst, b->sicknessAmount, b->bloodVolume, b->happiness, b->internalBleeding};
  }
  // Steps until the running episode ends; what it cost, measured over its last frame.
  Snapshot StepThroughVomit() {
    // An episode must already be running, otherwise the loop never fills this snapshot and the
    // result is meaningless. It is retaken before each frame, so it ends up just ahead of the
    // frame that finished the episode, which keeps the build-up's ordinary drains out of the
    // costs. The limit of 600 frames, 10 s, stops a stuck episode from hanging the test.
    Snapshot before{};
    for (int i = 0; i < 600 && v->vomiting; ++i) {
      before = Take();
      step(1);
    }
    const Snapshot after = Take();
    return {before.hunger - after.hunger, before.thirst - after.thirst, before.sickness - after.sickness,
            before.blood - after.blood, before.happiness - after.happiness,
            after.internalBleeding - before.internalBleeding};
  }
  static bool Played(const std::string& clip) {
    for (const auto& s : body_services::RecentSounds())
      if (s.clip == clip) return true;
    return false;
  }
};

TEST_F(BodyVomitingTest, OneVomitEmptiesTheStomach) {
  b->hunger = 100, b->thirst = 100, b->sicknessAmount = 50, b->bloodVolume = 100;
  b->internalBleeding = 0;
  v->Vomit();
  EXPECT_TRUE(v->vomiting);
  EXPECT_TRUE(Played("vomitwarning"));
  simulate(4.9f);
  EXPECT_NEAR(b->hunger, 100, 0.5f);  // the build-up costs nothing yet
  // Consciousness falls to at most 100 - 13.5 t during the build-up.
  EXPECT_LE(b->consciousness, 100 - 13.5f * 4.8f);
  // The ceiling reaches 100 - 13.5 x 5 = 32.5 at the end of the build-up, so consciousness should
  // follow it down and not collapse below it.
  EXPECT_GE(b->consciousness, 32.5f - 1);
  const Snapshot cost = StepThroughVomit();
  EXPECT_FALSE(v->vomiting);
  EXPECT_NEAR(cost.hunger, 17, 0.01f);
  EXPECT_NEAR(cost.thirst, 10, 0.01f);
  EXPECT_NEAR(cost.sickness, 8, 0.01f);
  EXPECT_NEAR(cost.blood, 1, 0.01f);
  EXPECT_NEAR(cost.happiness, 2.5f, 0.01f);
  EXPECT_NEAR(b->temporarySlowdown, 0.95f, 0.01f);
  EXPECT_NEAR(b->eatTime, 0.7f, 0.02f);
  EXPECT_TRUE(Played("vomit1") || Played("vomit2"));
  // The spoken reaction is delayed: nothing is recorded on the vomit frame itself, and it arrives
  // within the next 1.6 s.
  EXPECT_TRUE(body_services::RecentTalkerReactions().empty());
  simulate(1.6f);
  ASSERT_FALSE(body_services::RecentTalkerReactions().empty());
  EXPECT_EQ(body_services::RecentTalkerReactions().back(), "Vomit");
}

TEST_F(BodyVomitingTest, FurtherTriggersDuringTheBuildUpStrengthenIt) {
  b->hunger = 100, b->thirst = 100, b->sicknessAmount = 50, b->internalBleeding = 0;
  v->Vomit();
  v->Vomit();
  v->Vomit();
  v->Vomit();
  // The first call starts at power 0 and the other three raise it to 1.9. Each point adds 5 to the
  // hunger, thirst and sickness costs, 10 internal bleeding and 1 second of eatTime: hunger 17 +
  // 9.5 = 26.5, bleeding 19, eatTime 0.7 + 1.9 = 2.6.
  EXPECT_NEAR(v->vomitPower, 1.9f, 1e-5f);
  const Snapshot cost = StepThroughVomit();
  EXPECT_NEAR(cost.hunger, 26.5f, 0.01f);
  EXPECT_NEAR(cost.thirst, 19.5f, 0.01f);
  EXPECT_NEAR(cost.sickness, 17.5f, 0.01f);
  EXPECT_NEAR(cost.internalBleeding, 19, 0.01f);
  EXPECT_NEAR(b->eatTime, 2.6f, 0.02f);
  EXPECT_EQ(v->vomitPower, 0);
  // A new episode starts from power 0.
  v->Vomit();
  EXPECT_EQ(v->vomitPower, 0);
}

TEST_F(BodyVomitingTest, ADeadBodySkipsTheVomitButEndsTheEpisode) {
  b->hunger = 100;
  v->Vomit();
  simulate(1);
  // Death comes in the middle of the build-up. The routine must still run to its end and clear the
  // flag, but without the costs or the sound.
  b->brainHealth = 0;
  simulate(4.2f);
  EXPECT_FALSE(v->vomiting);
  EXPECT_NEAR(b->hunger, 100, 0.5f);
  EXPECT_FALSE(Played("vomit1") || Played("vomit2"));
}

TEST_F(BodyVomitingTest, SicknessAndInternalBleedingFillTheTimers) {
  b->sicknessAmount = 100;
  v->vomitTime = 0;
  simulate(30);
  // 0.01 per point of sickness above 50: 60 s at sickness 100.
  EXPECT_NEAR(v->vomitTime, 30, 1.5f);
  b->sicknessAmount = 40;
  v->vomitTime = 0;
  simulate(10);
  EXPECT_NEAR(v->vomitTime, 40 * 0.0025f * 10, 0.2f);
  EXPECT_FALSE(v->vomiting);
  // Opiate withdrawal adds at most 0.5 per second.
  b->sicknessAmount = 0;
  auto* pk = b->gameObject()->AddComponent<Painkillers>();
  pk->opiateTolerance = 60;  // no opiate left against a built-up tolerance
  pk->actualOpiateReception = -60;
  v->vomitTime = 0;
  simulate(10);
  EXPECT_NEAR(v->vomitTime, 5, 0.1f);
  // One frame at sickness 100 adds 1/60, enough to cross 60; the timer then starts over.
  v->vomitTime = 59.99f;
  b->sicknessAmount = 100;
  step(2);
  EXPECT_TRUE(v->vomiting);
  EXPECT_LT(v->vomitTime, 1);
}

TEST_F(BodyVomitingTest, BloodVomitOverlapsAndCostsBlood) {
  b->internalBleeding = 10;
  v->bloodVomitTime = 0;
  simulate(10);
  EXPECT_NEAR(v->bloodVomitTime, 10 * 0.01f * 10, 0.05f);  // full after 150 s
  // The bleeding is removed so that the blood lost below comes from the vomits alone.
  b->internalBleeding = 0;
  b->thirst = 100, b->bloodVolume = 100;
  v->VomitBlood();
  v->VomitBlood();
  EXPECT_TRUE(Played("bloodvomitwarning"));
  EXPECT_FALSE(v->vomiting);
  const float thirst = b->thirst, blood = b->bloodVolume;
  // The thirst expected is 2 for the two episodes plus 0.3 of ordinary drain.
  simulate(5.1f);
  // Two episodes, each 1 thirst and 1 blood volume, over five seconds of ordinary thirst.
  EXPECT_NEAR(thirst - b->thirst, 2 + 5.1f * 100.0f / 1700, 0.1f);
  EXPECT_NEAR(blood - b->bloodVolume, 2, 0.2f);
  EXPECT_GT(b->eyeScareTime, 4);
}

TEST_F(BodyVomitingTest, AVomitWakesASleeperWithoutSleepingPills) {
  // Low consciousness silences the warning only; the episode still runs its five seconds and ends
  // the sleep.
  b->sleeping = true;
  b->consciousness = 10;
  v->Vomit();
  EXPECT_FALSE(Played("vomitwarning"));  // no warning for an unconscious body
  simulate(5.1f);
  EXPECT_FALSE(b->sleeping);
}

}  // namespace
