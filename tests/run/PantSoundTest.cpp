#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "run/PantSound.h"
#include "world/GameSceneFixture.h"

namespace {

class PantSoundTest : public worldtest::GameSceneTest {
 protected:
  PantSound& voice() { return *body().GetComponent<PantSound>(); }
  // How many starts of clips whose name begins with `stem` were recorded.
  static int Played(const std::string& stem) {
    int n = 0;
    for (const auto& r : eng::AudioSystem::current().played())
      if (r.clip.rfind(stem, 0) == 0) ++n;
    return n;
  }
  // The body recomputes its vitals in its own step, so the voice's step runs right after
  // the values are set.
  void Frames(int n, float stamina, bool inWater = false) {
    for (int i = 0; i < n; ++i) {
      step();
      body().stamina = stamina;
      body().inWater = inWater;
      body().breathing = true;
      voice().Update();
    }
  }
};

TEST_F(PantSoundTest, BreathingFollowsStaminaAndBusiesTheMouth) {
  Boot();
  ASSERT_NE(body().GetComponent<PantSound>(), nullptr);
  ASSERT_NE(voice().source, nullptr);
  ASSERT_NE(voice().source->clip, nullptr);
  const float pitch = body().voicePitch;
  Frames(3, 80);
  EXPECT_LE(voice().source->volume, 0);  // above 70: silence
  EXPECT_TRUE(voice().source->isPlaying());
  Frames(3, 0);
  EXPECT_NEAR(voice().source->volume, 0.7f, 1e-4);
  EXPECT_NEAR(voice().source->pitch, 1.25f * pitch, 1e-4);
  // Exhausted: the mouth stays busy, so no bark.
  const int barks = Played("bark");
  voice().Bark();
  EXPECT_EQ(Played("bark"), barks);
  // Under water the loop is silent, its pitch still follows stamina.
  Frames(3, 50, true);
  EXPECT_EQ(voice().source->volume, 0);
  EXPECT_NEAR(voice().source->pitch, (1.25f - 0.2f) * pitch, 1e-4);
  // Rested: one bark, then the mouth is busy for a moment.
  Frames(90, 100);
  body().eatTime = 0;
  voice().Bark();
  EXPECT_EQ(Played("bark"), barks + 1);
  EXPECT_FLOAT_EQ(body().eatTime, 0.5f);
  voice().Bark();
  EXPECT_EQ(Played("bark"), barks + 1);
  // Unconscious: silent loop, no bark.
  body().eatTime = 0;
  body().consciousness = 0;
  voice().Update();
  EXPECT_EQ(voice().source->volume, 0);
  voice().Bark();
  EXPECT_EQ(Played("bark"), barks + 1);
}

TEST_F(PantSoundTest, PainNoisesGrowlsAndTheCensor) {
  Boot();
  // With the censor on, a pain noise is silent but still busies the mouth.
  Body::censorPain = true;
  voice().painTime = -1;
  body().averagePain = 50;
  const int pains = Played("pain");
  voice().Update();
  EXPECT_EQ(Played("pain"), pains);
  EXPECT_GT(voice().painTime, 25);
  EXPECT_GT(body().eatTime, 1.0f);
  Body::censorPain = false;
  voice().painTime = -1;
  body().averagePain = 50;
  voice().Update();
  EXPECT_EQ(Played("pain"), pains + 1);
  // Growls: always at -100, never at -15 or above, never for character 2.
  struct Case {
    float happiness;
    int charType;
    bool growls;
  };
  for (const Case c : {Case{-100, 0, true}, Case{-100, 1, true}, Case{50, 0, false}, Case{-100, 2, false}}) {
    body().happiness = c.happiness;
    body().charType = c.charType;
    const int before = Played("growl");
    voice().TryGrowl();
    EXPECT_EQ(Played("growl"), before + (c.growls ? 1 : 0)) << c.happiness << " " << c.charType;
  }
}

}  // namespace
