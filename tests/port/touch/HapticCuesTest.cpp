// The haptic cues without a game scene: the play rules (preferences, cooldown, priority
// protection, strength limits), the cue operations' patterns and strengths, the vibration
// backend's routing to the phone and to controllers, and the driver's controller scans.
// What vibrates is read from the engine's vibration records.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "body/BodyServices.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"
#include "engine/input/Vibration.h"
#include "port/touch/HapticsInstallers.h"
#include "port/touch/ZQHapticCueRequests.h"
#include "port/touch/ZQHaptics.h"
#include "port/touch/ZQHapticsAndroidBackend.h"
#include "port/touch/ZQHapticsDriver.h"
#include "support/EngineFixture.h"

namespace {

using Cue = ZQHaptics::Cue;
using Kind = eng::VibrationRecord::Kind;

class HapticCuesTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Vibration::SetPhoneVibrator(true);  // a phone: cues play their waveforms on it
    eng::Engine::RegisterScene("Empty", [](eng::Scene&) {});
    RegisterHapticsInstallers();
    engine().Boot("Empty");
    step();
    eng::Vibration::ClearRecords();
  }
  // The waveforms played since the last clear, on one vibrator.
  std::vector<eng::VibrationRecord> Waves(eng::VibratorId on = {0, 0}) {
    std::vector<eng::VibrationRecord> out;
    for (const auto& r : eng::Vibration::records())
      if (r.kind == Kind::Waveform && r.target == on) out.push_back(r);
    return out;
  }
  // The last waveform on the phone matches the pattern's timings; its amplitudes are returned.
  std::vector<int> Played(const ZQHaptics::Pattern& p) {
    auto w = Waves();
    if (w.empty()) return {};
    EXPECT_EQ(w.back().timings, p.timings);
    return w.back().amplitudes;
  }
  static std::vector<int> Scaled(const ZQHaptics::Pattern& p, float strength) {
    return ZQHapticsAndroidBackend::ScaleAmplitudes(p.amplitudes, strength);
  }
  void Clear() { eng::Vibration::ClearRecords(); }
  // Real seconds with frames between (the unscaled clock moves on).
  void Wait(float seconds) { step(std::max(1, static_cast<int>(std::lround(seconds * 100))), 0.01f); }
};

TEST_F(HapticCuesTest, TheTableHasSeventyTwoPatternsForSixtyEightCues) {
  const auto& table = ZQHaptics::PatternTable();
  ASSERT_EQ(table.size(), 72u);
  std::set<Cue> cues;
  for (const auto& [cue, p] : table) {
    cues.insert(cue);
    ASSERT_EQ(p->timings.size(), p->amplitudes.size());
    EXPECT_EQ(p->timings[0], 0);  // every pattern starts with a silent 0 ms segment
    EXPECT_EQ(p->amplitudes[0], 0);
  }
  EXPECT_EQ(cues.size(), 68u);
  EXPECT_FLOAT_EQ(ZQHaptics::BlueHeartEmbedPattern.DurationSeconds(), 0.64f);
  EXPECT_FLOAT_EQ(ZQHaptics::WorldExplosionPattern.DurationSeconds(), 0.315f);
}

TEST_F(HapticCuesTest, CooldownAndPriorityProtection) {
  // The same cue within its cooldown is dropped and keeps the first time.
  ZQHaptics::UiTick();
  float first = ZQHaptics::LastPlayed.at(Cue::UiTick);
  Wait(0.02f);
  ZQHaptics::UiTick();
  EXPECT_EQ(Waves().size(), 1u);
  EXPECT_EQ(ZQHaptics::LastPlayed.at(Cue::UiTick), first);
  // A forced cue plays within its own cooldown.
  ZQHaptics::Confirm();
  ZQHaptics::Confirm();
  EXPECT_EQ(Waves().size(), 3u);

  // During a priority-7 window a priority-6 cue is dropped, a priority-7 one plays.
  Wait(1);
  Clear();
  ZQHaptics::Play(Cue::GunShotgun, ZQHaptics::ShotgunPattern, 1, false);  // priority 7, 166 ms
  Wait(0.02f);
  ZQHaptics::Play(Cue::DamageMedium, ZQHaptics::DamageMediumPattern, 1, false);  // priority 6
  EXPECT_EQ(Waves().size(), 1u);
  ZQHaptics::Play(Cue::EarthquakeDebris, ZQHaptics::EarthquakeDebrisPattern, 1, false);  // priority 7
  EXPECT_EQ(Waves().size(), 2u);
  // A forced weaker cue plays through the window and replaces it with its own.
  ZQHaptics::Play(Cue::UiTick, ZQHaptics::UiTickPattern, 1, true);
  EXPECT_EQ(ZQHaptics::protectedPriority, 1);
  EXPECT_NEAR(ZQHaptics::protectedUntil - eng::Time::unscaledTime(), 0.035f, 1e-4f);

  // Protection windows: 0.72 x the pattern, at least 35 ms.
  Wait(1);
  ZQHaptics::Play(Cue::Direction, ZQHaptics::DirectionPattern, 1, false);
  EXPECT_NEAR(ZQHaptics::protectedUntil - eng::Time::unscaledTime(), 0.035f, 1e-4f);
  ZQHaptics::BlueHeartEmbed();
  EXPECT_NEAR(ZQHaptics::protectedUntil - eng::Time::unscaledTime(), 0.4608f, 1e-4f);
}

TEST_F(HapticCuesTest, PreferencesIntensityAndStrengthLimits) {
  // With no stored preference the first read writes 1: haptics are on.
  ZQPrefs::DeleteKey(ZQHaptics::EnabledKey);
  EXPECT_TRUE(ZQHaptics::Enabled());
  EXPECT_EQ(ZQPrefs::GetInt(ZQHaptics::EnabledKey, -1), 1);

  struct Case {
    float intensity, strength, reaches;
  };
  for (Case c : {Case{1, 0.1f, 0.2f}, Case{1.35f, 1.25f, 1.35f}, Case{2, 1, 1.35f}, Case{0.1f, 1, 0.35f}}) {
    ZQPrefs::SetFloat(ZQHaptics::IntensityKey, c.intensity);
    Clear();
    ZQHaptics::Play(Cue::Confirm, ZQHaptics::ConfirmPattern, c.strength, true);
    EXPECT_EQ(Played(ZQHaptics::ConfirmPattern), Scaled(ZQHaptics::ConfirmPattern, c.reaches)) << c.intensity << " " << c.strength;
  }

  int changes = 0;
  int id = ZQHaptics::AddSettingChanged([&] { ++changes; });
  Clear();
  ZQHaptics::SetEnabled(false, true);
  EXPECT_EQ(ZQPrefs::GetInt(ZQHaptics::EnabledKey, -1), 0);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(ZQHaptics::CurrentOutput(), ZQHaptics::OutputTarget::Off);
  bool cancelled = false;
  for (const auto& r : eng::Vibration::records()) cancelled |= r.kind == Kind::Cancel;
  EXPECT_TRUE(cancelled);
  ZQHaptics::Death();  // forced cues are silenced too
  ZQHaptics::Confirm();
  EXPECT_TRUE(Waves().empty());
  ZQHaptics::SetEnabled(true, true);  // the confirmation plays forced at strength 1
  ZQPrefs::SetFloat(ZQHaptics::IntensityKey, 1);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(Waves().size(), 1u);
  ZQHaptics::RemoveSettingChanged(id);
  ZQHaptics::SetIntensity(5, false);
  EXPECT_EQ(changes, 2);
  EXPECT_FLOAT_EQ(ZQHaptics::Intensity(), 1.35f);

  // A window without input focus feels nothing.
  ZQPrefs::SetFloat(ZQHaptics::IntensityKey, 1);
  engine().SetApplicationFocus(false);
  Clear();
  ZQHaptics::Confirm();
  EXPECT_TRUE(Waves().empty());
  engine().SetApplicationFocus(true);
}

TEST_F(HapticCuesTest, CueOperationsPickTheirPatternAndStrength) {
  struct Case {
    const char* name;
    std::function<void()> fire;
    const ZQHaptics::Pattern* pattern;  // none: nothing plays
    float strength;
  };
  const Case cases[] = {
      {"earthquake below 0.035", [] { ZQHaptics::Earthquake(0.03f); }, nullptr, 0},
      {"earthquake medium", [] { ZQHaptics::Earthquake(0.5f); }, &ZQHaptics::EarthquakeMediumPattern, 0.89f},
      {"earthquake heavy", [] { ZQHaptics::Earthquake(3); }, &ZQHaptics::EarthquakeHeavyPattern, 1.18f},
      {"debris below 0.18", [] { ZQHaptics::EarthquakeDebris(0.1f); }, nullptr, 0},
      {"geyser warning at the edge", [] { ZQHaptics::GeyserWarning(64); }, nullptr, 0},
      {"geyser warning beyond", [] { ZQHaptics::GeyserWarning(80); }, nullptr, 0},
      {"geyser warning close", [] { ZQHaptics::GeyserWarning(0); }, &ZQHaptics::GeyserWarningPattern, 1.15f},
      {"radiation far, not exposed", [] { ZQHaptics::RadiationLine(0.05f, false); }, nullptr, 0},
      {"radiation far, exposed", [] { ZQHaptics::RadiationLine(0.05f, true); }, &ZQHaptics::RadiationExposedPattern, 0.802f},
      {"blue heart too far", [] { ZQHaptics::BlueHeartBeat(0.05f); }, nullptr, 0},
      {"blue heart close", [] { ZQHaptics::BlueHeartBeat(2); }, &ZQHaptics::BlueHeartBeatPattern, 1.25f},
      {"landing at 8", [] { ZQHaptics::Landing(8); }, nullptr, 0},
      {"landing at 10", [] { ZQHaptics::Landing(10); }, &ZQHaptics::LandingLightPattern, 0.65f},
      {"landing at 25", [] { ZQHaptics::Landing(25); }, &ZQHaptics::LandingHeavyPattern, 0.82f},
      {"damage 3.3", [] { ZQHaptics::Damage(3.3f); }, &ZQHaptics::DamageLightPattern, 0.65f},
      {"damage 25.5", [] { ZQHaptics::Damage(25.5f); }, &ZQHaptics::DamageHeavyPattern, 0.85f},
      {"shotgun", [] { ZQHaptics::Gunshot(10, 6, 2); }, &ZQHaptics::ShotgunPattern, 1.17f},
      {"rifle", [] { ZQHaptics::Gunshot(0, 1, 1); }, &ZQHaptics::RiflePattern, 0.82f},
      {"unarmed blow", [] { ZQHaptics::MeleeHit(10, 5, true); }, &ZQHaptics::MeleePattern, 0.8f},
      {"camera shake 40", [] { ZQHaptics::CameraImpact(40); }, nullptr, 0},
      {"camera shake 1000", [] { ZQHaptics::CameraImpact(1000); }, &ZQHaptics::ExplosionPattern, 1.1111f},
      {"jump key", [] { ZQHaptics::ControlPressed(eng::ToInt(eng::KeyCode::Space)); }, &ZQHaptics::JumpPattern, 1},
      {"arrow key", [] { ZQHaptics::ControlPressed(eng::ToInt(eng::KeyCode::LeftArrow)); }, &ZQHaptics::DirectionPattern, 1},
      {"other key", [] { ZQHaptics::ControlPressed(eng::ToInt(eng::KeyCode::E)); }, &ZQHaptics::UiTickPattern, 1},
      {"self-destruct", [] { ZQHaptics::SelfDestructPulse(0.5f); }, &ZQHaptics::SelfDestructPulsePattern, 0.755f},
      {"failed defib shock", [] { ZQHaptics::DefibShock(false, 1); }, &ZQHaptics::DefibShockPattern, 1.0296f},
      {"sound cannon blocked", [] { ZQHaptics::SoundCannonBlast(true, true); }, &ZQHaptics::SoundCannonBlastPattern, 0.64f},
      {"falling hazard without a player", [] { ZQHaptics::FallingHazardImpact({0, 0}, 20, 50, true); }, nullptr, 0},
  };
  for (const Case& c : cases) {
    Wait(2);  // every cooldown, pulse timer and protection window has run out
    Clear();
    c.fire();
    if (!c.pattern) {
      EXPECT_TRUE(Waves().empty()) << c.name;
      continue;
    }
    ASSERT_EQ(Waves().size(), 1u) << c.name;
    EXPECT_EQ(Played(*c.pattern), Scaled(*c.pattern, c.strength)) << c.name;
  }
}

TEST_F(HapticCuesTest, PulseTrainsAndThrowChargeSteps) {
  // The throw charge announces each step once: 0.1 (1), 0.3 (2), 0.9 (4).
  for (float p : {0.1f, 0.2f, 0.3f, 0.3f, 0.9f}) ZQHaptics::ThrowCharge(p);
  EXPECT_EQ(Waves().size(), 3u);
  ZQHaptics::ResetThrowCharge();
  ZQHaptics::ThrowCharge(0.1f);
  EXPECT_EQ(Waves().size(), 4u);

  // The hand crank pulses on its own timer, every 0.028 s at a fast turn; the timer moves on
  // also when the cue's 0.04 s cooldown then drops a pulse, so every other one plays.
  Wait(1);
  Clear();
  for (int i = 0; i < 20; ++i) {
    ZQHaptics::HandCrank(30);
    step(1, 0.01f);
  }
  size_t pulses = Waves().size();
  EXPECT_EQ(pulses, 4u);  // at 0, 0.06, 0.12 and 0.18 s
  ZQHaptics::HandCrank(1);  // below the threshold: nothing, and the timer is left alone
  EXPECT_EQ(Waves().size(), pulses);
}

TEST_F(HapticCuesTest, DeathIsSilentRightAfterAnExplosionCue) {
  // Without a player body an explosion plays nothing and leaves the suppression alone.
  ZQHaptics::WorldExplosion({0, 0}, 8, 60);
  ZQHaptics::Death();
  ASSERT_EQ(Waves().size(), 1u);
  EXPECT_EQ(Played(ZQHaptics::DeathPattern), Scaled(ZQHaptics::DeathPattern, 1));
}

TEST_F(HapticCuesTest, BackendRoutesToControllerMotors) {
  // Amplitude scaling: halves to even, a vibrating segment never silent, never above 255.
  EXPECT_EQ(ZQHapticsAndroidBackend::ScaleAmplitudes({0, 82, 0, 142}, 0.5f), (std::vector<int>{0, 41, 0, 71}));
  EXPECT_EQ(ZQHapticsAndroidBackend::ScaleAmplitudes({0, 82, 0, 142}, 1.35f), (std::vector<int>{0, 111, 0, 192}));
  EXPECT_EQ(ZQHapticsAndroidBackend::ScaleAmplitudes({1, 255, 5}, 0.2f), (std::vector<int>{1, 51, 1}));
  EXPECT_EQ(ZQHapticsAndroidBackend::ScaleAmplitudes({255, 5}, 1.35f), (std::vector<int>{255, 7}));
  EXPECT_EQ(ZQHapticsAndroidBackend::ScaleAmplitudes({5}, 0.5f), (std::vector<int>{2}));

  auto& in = eng::InputSystem::current();
  EXPECT_EQ(ZQHaptics::CurrentOutput(), ZQHaptics::OutputTarget::Phone);
  // A pad with two motors plugged in: the driver's next scan (within 0.75 s) moves the cues to it.
  int pad = in.ConnectGamepad("Pad");
  eng::Vibration::SetPadMotors(pad, 2);
  Wait(0.8f);
  EXPECT_EQ(ZQHaptics::CurrentOutput(), ZQHaptics::OutputTarget::Controller);
  bool phoneCancelled = false;
  for (const auto& r : eng::Vibration::records()) phoneCancelled |= r.kind == Kind::Cancel && r.target == eng::VibratorId{0, 0};
  EXPECT_TRUE(phoneCancelled);  // the output changed: what played on the phone stops
  Clear();
  ZQHaptics::Confirm();
  const auto& p = ZQHaptics::ConfirmPattern;
  ASSERT_EQ(Waves({pad, 0}).size(), 1u);
  ASSERT_EQ(Waves({pad, 1}).size(), 1u);
  EXPECT_EQ(Waves({pad, 0})[0].amplitudes, Scaled(p, p.controllerLeftScale));
  EXPECT_EQ(Waves({pad, 1})[0].amplitudes, Scaled(p, p.controllerRightScale));
  EXPECT_TRUE(Waves().empty());
  // The pad's rumble follows the waveform: 50 ms in, its strong last segment drives the motors.
  step(1, 0.05f);
  EXPECT_GT(eng::Vibration::CurrentAmplitude({pad, 1}), 0);
  EXPECT_FALSE(in.rumbles().empty());

  // One motor: the right factor. No motor: the phone stops and nothing plays.
  eng::Vibration::SetPadMotors(pad, 1);
  Wait(0.8f);
  Wait(1);
  Clear();
  ZQHaptics::Confirm();
  ASSERT_EQ(Waves({pad, 0}).size(), 1u);
  EXPECT_EQ(Waves({pad, 0})[0].amplitudes, Scaled(p, p.controllerRightScale));
  eng::Vibration::SetPadMotors(pad, 0);
  Wait(0.8f);
  EXPECT_EQ(ZQHaptics::CurrentOutput(), ZQHaptics::OutputTarget::ControllerWithoutRumble);
  Clear();
  ZQHaptics::Confirm();
  ASSERT_EQ(eng::Vibration::records().size(), 1u);
  EXPECT_EQ(eng::Vibration::records()[0].kind, Kind::Cancel);

  // Unplugged: back to the phone; losing focus stops everything.
  in.DisconnectGamepad(pad);
  Wait(0.8f);
  EXPECT_EQ(ZQHaptics::CurrentOutput(), ZQHaptics::OutputTarget::Phone);
  Clear();
  engine().SetApplicationFocus(false);
  engine().SetApplicationFocus(true);
  ASSERT_FALSE(eng::Vibration::records().empty());
  EXPECT_EQ(eng::Vibration::records()[0].kind, Kind::Cancel);
}

TEST_F(HapticCuesTest, WithoutAPhoneVibratorTheDefaultVibrationPlays) {
  eng::Vibration::SetPhoneVibrator(false);
  ZQHapticsAndroidBackend::initialized = false;
  ZQHapticsAndroidBackend::phoneVibrator.reset();
  ZQHaptics::Confirm();
  ASSERT_EQ(eng::Vibration::records().size(), 1u);
  EXPECT_EQ(eng::Vibration::records()[0].kind, Kind::DefaultVibration);
}

TEST_F(HapticCuesTest, RequestsByNameReachTheirCues) {
  // The body's doorway: names with their numbers, as the game's subsystems send them.
  body_services::Haptic("SelfHarmTap", {0.5f});
  EXPECT_EQ(Played(ZQHaptics::SelfHarmTapPattern), Scaled(ZQHaptics::SelfHarmTapPattern, 0.83f));
  Wait(1);
  body_services::Haptic("GunTriggerDry");
  EXPECT_EQ(Played(ZQHaptics::GunDryTriggerPattern), Scaled(ZQHaptics::GunDryTriggerPattern, 1));
  Wait(1);
  body_services::Haptic("MeleeHit", {10, 5, 1});
  EXPECT_EQ(Played(ZQHaptics::MeleePattern), Scaled(ZQHaptics::MeleePattern, 0.8f));
  Wait(1);
  Clear();
  for (const char* bad : {"Confirm:x", "Confirm:1:2:3:4:5:6", "NoSuchCue", "Confirm:nan", ":", ""})
    EXPECT_FALSE(ZQHapticCueRequests::Handle(bad)) << bad;
  EXPECT_TRUE(Waves().empty());
}

}  // namespace
