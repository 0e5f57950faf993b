// The haptic cues in the game scene, booted as the executable boots it: the gameplay
// monitor's rules on the player's real body, and cues fired by the world's own events.
#include <gtest/gtest.h>

#include "body/Body.h"
#include "core/CoreInstallers.h"
#include "core/LocaleInstallers.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Vibration.h"
#include "engine/render/Screen.h"
#include "items/ItemTemplates.h"
#include "minigames/MinigameInstallers.h"
#include "player/PlayerCamera.h"
#include "player/SwingTrail.h"
#include "port/touch/HapticsInstallers.h"
#include "port/touch/TouchInstallers.h"
#include "port/touch/ZQHaptics.h"
#include "port/touch/ZQHapticsDriver.h"
#include "port/touch/ZQHapticsGameplayMonitor.h"
#include "support/EngineFixture.h"
#include "world/ExplosionParams.h"
#include "world/WorldGeneration.h"
#include "world/WorldObjectTemplates.h"

namespace {

using Cue = ZQHaptics::Cue;

class HapticsGameplayTest : public test::EngineTest {
 protected:
  WorldGeneration* world = nullptr;
  Body* body = nullptr;
  ZQHapticsGameplayMonitor* monitor = nullptr;

  void SetUp() override {
    EngineTest::SetUp();
    eng::Screen::SetSize(1920, 1080);
    eng::Vibration::SetPhoneVibrator(true);
    RegisterCoreInstallers();
    RegisterLocaleInstallers();
    RegisterMinigameInstallers();
    RegisterTouchInstallers();
    RegisterHapticsInstallers();
    eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "WorldObjectTemplates", [] {
      WorldObjectTemplates::RegisterAll();
      ItemTemplates::RegisterAll();
      SwingTrail::RegisterTemplates();
    });
    engine().Boot(WorldGeneration::kGameScene);
    world = WorldGeneration::world;
    ASSERT_NE(world, nullptr);
    world->chunkWidth = 10;
    world->chunkHeight = 2;
    for (int i = 0; i < 3000 && !(world->zqLoadingProgress >= 1 && !world->generatingWorld); ++i) step();
    ASSERT_TRUE(world->generationError.empty()) << world->generationError;
    ASSERT_NE(PlayerCamera::main, nullptr);
    body = PlayerCamera::main->body;
    ASSERT_NE(body, nullptr);
    step(200);
    monitor = eng::Engine::FindObjectOfType<ZQHapticsGameplayMonitor>(true);
    ASSERT_NE(monitor, nullptr);
    Settle();
  }
  void TearDown() override {
    WorldObjectTemplates::UnregisterAll();
    EngineTest::TearDown();
  }
  // A frame of the monitor alone, so that the body's own frame does not move what the test set.
  void Watch() { monitor->Update(); }
  void Settle() {
    step(150, 0.01f);  // every cooldown and protection window runs out
    Watch();
    eng::Vibration::ClearRecords();
    ZQHaptics::LastPlayed.clear();
  }
  // The cues that played since the last settle, as the patterns the phone was given.
  std::vector<const ZQHaptics::Pattern*> Felt() {
    std::vector<const ZQHaptics::Pattern*> out;
    for (const auto& r : eng::Vibration::records()) {
      if (r.kind != eng::VibrationRecord::Kind::Waveform) continue;
      for (const auto& [cue, p] : ZQHaptics::PatternTable())
        if (p->timings == r.timings) {
          out.push_back(p);
          break;
        }
    }
    return out;
  }
};

TEST_F(HapticsGameplayTest, TheInstallersMakeTheDriverAndTheMonitor) {
  EXPECT_NE(eng::GameObject::Find(ZQHapticsDriver::kObjectName), nullptr);
  EXPECT_NE(eng::GameObject::Find(ZQHapticsGameplayMonitor::kObjectName), nullptr);
  EXPECT_TRUE(monitor->initialized);
  EXPECT_EQ(monitor->body.get(), body);
}

TEST_F(HapticsGameplayTest, MonitorFeelsLandingsDamageAndDeath) {
  // A fall at -25 then ground: the heavy landing at 25 / 31 raised to 0.82.
  struct Fall {
    float vy;
    const ZQHaptics::Pattern* expected;
  };
  for (Fall f : {Fall{-25, &ZQHaptics::LandingHeavyPattern}, Fall{-10, &ZQHaptics::LandingLightPattern}, Fall{-8, nullptr}}) {
    Settle();
    monitor->previousGrounded = false;
    monitor->lowestAirVelocity = f.vy;
    body->grounded = true;
    Watch();
    auto felt = Felt();
    if (!f.expected) {
      EXPECT_TRUE(felt.empty()) << f.vy;
    } else {
      ASSERT_EQ(felt.size(), 1u) << f.vy;
      EXPECT_EQ(felt[0], f.expected) << f.vy;
    }
  }

  // A one-frame loss of 2 in blood is light damage; a pain rise of 30 heavy damage.
  Settle();
  body->bloodVolume -= 2;
  Watch();
  ASSERT_EQ(Felt().size(), 1u);
  EXPECT_EQ(Felt()[0], &ZQHaptics::DamageLightPattern);
  Settle();
  body->averagePain += 30;
  Watch();
  ASSERT_EQ(Felt().size(), 1u);
  EXPECT_EQ(Felt()[0], &ZQHaptics::DamageHeavyPattern);

  // The frame the body dies plays Death once; later frames nothing.
  Settle();
  body->brainHealth = 0;
  Watch();
  Watch();
  step(150, 0.01f);
  Watch();
  ASSERT_EQ(Felt().size(), 1u);
  EXPECT_EQ(Felt()[0], &ZQHaptics::DeathPattern);
}

TEST_F(HapticsGameplayTest, CriticalHeartbeatFollowsThePulse) {
  struct Case {
    float heartRate, interval;
  };
  for (Case c : {Case{40, 1.25f}, Case{80, 0.75f}, Case{150, 0.6f}}) {
    body->bloodVolume = 25;  // critical
    body->heartRate = c.heartRate;
    float now = eng::Time::unscaledTime();
    monitor->nextHeartbeat = 0;
    Watch();
    EXPECT_NEAR(monitor->nextHeartbeat - now, c.interval, 1e-4f) << c.heartRate;
  }
  // Recovered above every threshold: the next critical phase starts with a beat at once.
  body->bloodVolume = 100;
  body->bloodOxygen = 100;
  body->consciousness = 100;
  if (!body->isCriticallyDying()) {
    Watch();
    EXPECT_EQ(monitor->nextHeartbeat, 0);
  }
}

TEST_F(HapticsGameplayTest, ExplosionsAreFeltOnceAndKeepTheDeathCueQuiet) {
  const eng::Vector3 at = body->transform().position();
  // The world's own explosion fires the cue; the same one reported twice within 0.12 s counts once.
  ExplosionParams p;
  p.position = {at.x + 4, at.y};
  p.range = 4;
  world->CreateExplosion(p);
  ZQHaptics::WorldExplosion({at.x + 4.5f, at.y}, 4, 60);
  int explosions = 0;
  for (auto* f : Felt()) explosions += f == &ZQHaptics::WorldExplosionPattern;
  EXPECT_EQ(explosions, 1);
  // Two units away it is another explosion.
  ZQHaptics::WorldExplosion({at.x + 6.5f, at.y}, 4, 60);
  explosions = 0;
  for (auto* f : Felt()) explosions += f == &ZQHaptics::WorldExplosionPattern;
  EXPECT_EQ(explosions, 2);

  // A death 0.2 s after an explosion out of reach is still silent (the wounds of the first
  // blast may be felt meanwhile: only the death cue is counted).
  Settle();
  auto deaths = [&] {
    int n = 0;
    for (auto* f : Felt()) n += f == &ZQHaptics::DeathPattern;
    return n;
  };
  ZQHaptics::WorldExplosion({at.x + 5000, at.y}, 1, 0);
  step(20, 0.01f);
  ZQHaptics::Death();
  EXPECT_EQ(deaths(), 0);
  step(30, 0.01f);
  ZQHaptics::Death();
  EXPECT_EQ(deaths(), 1);
}

TEST_F(HapticsGameplayTest, TheLayersEarthquakeIsFelt) {
  world->earthquakeTime = 30;
  world->earthquakeIntensity = 0.5f;
  step(5);
  bool quake = false;
  for (auto* f : Felt()) quake |= f == &ZQHaptics::EarthquakeMediumPattern;
  EXPECT_TRUE(quake);
}

}  // namespace
