#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "body/SelfHarmer.h"
#include "core/Settings.h"
#include "core/Setting.h"
#include "core/ZQPrefs.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "run/MusicManager.h"
#include "run/ZQMusicVolumeController.h"
#include "world/GameSceneFixture.h"

namespace {

class MusicManagerTest : public worldtest::GameSceneTest {
 protected:
  MusicManager& music() { return *MusicManager::main; }
  // A healthy, calm body in a quiet layer: no drone asks for anything.
  void Calm() {
    Body& b = body();
    b.averagePain = 0;
    b.stamina = 100;
    b.energy = 100;
    b.inWater = false;
    b.bloodOxygen = 100;
    b.happiness = 50;
    PlayerCamera::main->threatMusicTime = 0;
    PlayerCamera::main->irradiateIntensity = 0;
    if (PlayerCamera::main->tradeMenu) PlayerCamera::main->tradeMenu->SetActive(false);
    world().earthquakeIntensity = 0;
  }
  // Whatever the arrival left sounding fades out first.
  void SettleCalm() {
    for (int i = 0; i < 60 * 15 && (i < 2 || music().maxDroneAmount > 0); ++i) {
      Calm();
      step();
    }
  }
  bool DronePlays(int i) {
    const std::string clip = "drone" + std::to_string(i);
    for (const auto& v : eng::AudioSystem::current().voices())
      if (v.clip == clip && !v.paused) return true;
    return false;
  }
};

TEST_F(MusicManagerTest, DroneLevelsFollowTheBody) {
  Boot();
  ASSERT_NE(MusicManager::main, nullptr);
  ASSERT_GE(music().droneSources.size(), 20u);
  ASSERT_NE(PlayerCamera::main->tradeMenu, nullptr);
  struct Case {
    const char* what;
    std::function<void(Body&, PlayerCamera&)> set;
    int drone;
    float level;
  };
  const Case cases[] = {
      {"pain 72.5", [](Body& b, PlayerCamera&) { b.averagePain = 72.5f; }, 0, 0.6f},
      {"pain 100 clamps", [](Body& b, PlayerCamera&) { b.averagePain = 100; }, 0, 1.0f},
      {"stamina 25", [](Body& b, PlayerCamera&) { b.stamina = 25; }, 2, 0.5f},
      {"energy 10", [](Body& b, PlayerCamera&) { b.energy = 10; }, 3, 0.6f},
      {"radiation", [](Body&, PlayerCamera& c) { c.irradiateIntensity = 0.1f; }, 4, 0.35f},
      {"despair", [](Body& b, PlayerCamera&) { b.happiness = -100; }, 6, 1.0f},
      // Drowning at no oxygen asks for more than the source can play.
      {"drowning", [](Body& b, PlayerCamera&) { b.inWater = true; b.bloodOxygen = 0; }, 8, 1.5f},
      {"threat theme", [](Body&, PlayerCamera& c) { c.threatMusicTime = 3; c.currentThreatTheme = 19; }, 19, 1.0f},
      {"trade panel", [](Body&, PlayerCamera& c) { c.tradeMenu->SetActive(true); }, MusicManager::kTradeDrone, 1.0f},
  };
  Calm();
  for (float l : music().DroneLevels()) EXPECT_EQ(l, 0.0f);
  for (const Case& c : cases) {
    Calm();
    c.set(body(), *PlayerCamera::main);
    EXPECT_NEAR(music().DroneLevels()[static_cast<size_t>(c.drone)], c.level, 1e-4) << c.what;
  }
  // Despair and dying never both hold.
  Calm();
  body().happiness = -100;
  body().brainHealth = 10;
  const std::vector<float> level = music().DroneLevels();
  EXPECT_EQ(level[6], 1.0f);
  EXPECT_EQ(level[1], 0.0f);
}

TEST_F(MusicManagerTest, DronesFadeInDuckAndMuffleTheMusic) {
  Boot();
  ZQMusicVolumeController::SetVolume01(1);
  SettleCalm();
  EXPECT_FLOAT_EQ(music().maxDroneAmount, 0);
  EXPECT_NEAR(music().source->volume, music().origVolume, 1e-4);
  // Exhaustion: drone 2 fades in over its fade-in time and ducks the music.
  for (int i = 0; i < 120; ++i) {
    Calm();
    body().stamina = 0;
    step();
  }
  const float m = music().maxDroneAmount;
  EXPECT_NEAR(m, 2.0f / music().droneTracks[2].timeToFadeIn, 0.02f);
  EXPECT_TRUE(DronePlays(2));
  EXPECT_NEAR(music().source->volume, music().origVolume * (1 - 0.85f * m), 1e-3);
  float cutoff = 0;
  ASSERT_TRUE(music().mixer->GetFloat("LowCutoff", cutoff));
  EXPECT_LT(cutoff, 30000);
  EXPECT_NEAR(cutoff, music().lowCutoff, 1e-3);
  // Calm again: the drone fades out, then pauses, and the music comes back.
  for (int i = 0; i < 60 * 12; ++i) {
    Calm();
    step();
  }
  EXPECT_FLOAT_EQ(music().maxDroneAmount, 0);
  EXPECT_FALSE(DronePlays(2));
  EXPECT_NEAR(music().source->volume, music().origVolume, 1e-4);
}

TEST_F(MusicManagerTest, SittingStillInLowMoodFadesTheMusicBetweenTwentyAndThirtySeconds) {
  Boot();
  ZQMusicVolumeController::SetVolume01(1);
  SettleCalm();
  ASSERT_NE(body().harmer, nullptr);
  struct Case {
    float still, gain;
  } cases[] = {{10, 1}, {20, 1}, {25, 0.5f}, {29, 0.1f}, {35, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.still);
    Calm();
    body().harmer->timeWasStill = c.still;
    music().Update();  // the volume step alone, before the meter moves on
    EXPECT_NEAR(music().source->volume, music().origVolume * c.gain, 0.02f);
  }
}

TEST_F(MusicManagerTest, SilentDronesDoNotDuckAndUnconsciousnessMuffles) {
  Boot();
  auto* drones = Settings::Get<SettingFloat>("dronevolume");
  ASSERT_NE(drones, nullptr);
  drones->value = 0;
  Settings::ApplyAll();
  EXPECT_EQ(music().droneVolume, 0);
  SettleCalm();
  for (int i = 0; i < 120; ++i) {
    Calm();
    body().stamina = 0;
    step();
  }
  EXPECT_LT(music().maxDroneAmount, 1e-6f);
  EXPECT_NEAR(music().source->volume, music().origVolume, 1e-4);
  // Unconscious: the cutoff falls toward 300 Hz by at most 8000 Hz a second.
  const float before = music().lowCutoff;
  body().consciousness = 0;
  step(30);
  EXPECT_NEAR(music().lowCutoff, std::max(300.0f, before - 8000 * 0.5f), 200);
}

TEST_F(MusicManagerTest, SkipTimeAndTrackCycle) {
  Boot();
  EXPECT_THROW(music().SkipTime(5), std::runtime_error);
  music().timeSinceFinishedPlaying = 9999;  // the console's "music play"
  step();
  ASSERT_TRUE(music().source->isPlaying());
  ASSERT_NE(music().source->clip, nullptr);
  auto first = music().source->clip;
  EXPECT_EQ(music().lastSong, first);
  music().SkipTime(10000);
  EXPECT_NEAR(music().source->time(), first->length() - 1, 0.05f);
  // Two tracks on the layer: the next one is never the same.
  for (int i = 0; i < 4; ++i) {
    auto last = music().lastSong;
    music().PlayLayerSong();
    EXPECT_NE(music().lastSong, last);
  }
}

// The volume service scales the music player's sources without compounding and survives scene loads.
TEST_F(MusicManagerTest, VolumeServiceScalesOnceAndSurvivesSceneLoads) {
  Boot();
  ASSERT_NE(ZQMusicVolumeController::instance, nullptr);
  auto* service = ZQMusicVolumeController::instance;
  ZQMusicVolumeController::SetVolume01(0.5f);
  ZQMusicVolumeController::SetMasterVolume01(0.8f);
  SettleCalm();
  for (int i = 0; i < 10; ++i) {
    Calm();
    step();
    EXPECT_NEAR(music().source->volume, music().origVolume * 0.5f, 1e-4) << "frame " << i;
  }
  EXPECT_NEAR(eng::AudioListener::volume(), 0.8f, 1e-4);
  ZQMusicVolumeController::SetPresentationGain(0.5f);
  step();
  EXPECT_NEAR(eng::AudioListener::volume(), 0.4f, 1e-4);
  // An additive load keeps the gain, a single load resets it; the service and its preferences stay.
  eng::Engine::RegisterScene("Empty", [](eng::Scene&) {});
  engine().LoadSceneNow("Empty", eng::LoadSceneMode::Additive);
  EXPECT_FLOAT_EQ(ZQMusicVolumeController::PresentationGain(), 0.5f);
  engine().LoadSceneNow(WorldGeneration::kGameScene);
  EXPECT_FLOAT_EQ(ZQMusicVolumeController::PresentationGain(), 1);
  EXPECT_EQ(ZQMusicVolumeController::instance, service);
  ASSERT_TRUE(StepUntil([this] { return Ready() && MusicManager::main; }, 2400));
  SettleCalm();
  EXPECT_NEAR(MusicManager::main->source->volume, MusicManager::main->origVolume * 0.5f, 1e-4);
  EXPECT_NEAR(eng::AudioListener::volume(), 0.8f, 1e-4);
  // A damaged preference cannot raise the volume.
  ZQPrefs::SetFloat(ZQMusicVolumeController::PrefKey, 7);
  EXPECT_EQ(ZQMusicVolumeController::Volume01(), 1);
}

}  // namespace
