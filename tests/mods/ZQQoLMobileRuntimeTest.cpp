/*
 * Checks the mod's options and the runtime behaviour they steer: light intensities, screen
 * effects, line of sight, cannon warnings, the radiation line, autosave and pausing on lost focus.
 * Options go through static setters into the preferences, while ZQQoLMobileAdapter::Configure
 * switches the mod itself on or off. Per-frame work runs on the installed instance when a test
 * steps the engine, and deadlines such as nextSweep are set by hand to avoid waiting. The camera
 * hooks are static and are called directly on a camera whose own update is disabled. Most effects
 * are tried with the mod off as well, where they must change nothing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "core/ZQPrefs.h"
#include "creatures/RadiationLine.h"
#include "creatures/SoundCannon.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/ui/UiImage.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PlayerCamera.h"
#include "player/VisionMask.h"
#include "run/RunSettings.h"
#include "support/EngineFixture.h"
#include "world/WorldGeneration.h"

namespace {

using QoL = ZQQoLMobileRuntime;

// Installs the runtime on a fresh engine but leaves the mod unconfigured; tests that need it
// active call Configure(true) themselves.
class ZQQoLMobileRuntimeTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    QoL::Install();
    ASSERT_NE(QoL::instance, nullptr);
  }
  eng::Light2D* Light(const char* name, float intensity) {
    auto* l = eng::GameObject::Create(name)->AddComponent<eng::Light2D>();
    l->intensity = intensity;
    return l;
  }
  // Runs the light sweep of the next frame.
  void Sweep() {
    // A deadline of zero is already past, so the next frame sweeps instead of waiting out the
    // one-second interval.
    QoL::instance->nextSweep = 0;
    step(1);
  }
};

TEST_F(ZQQoLMobileRuntimeTest, OptionsAreClampedWhenWrittenAndKeptUnderTheirKeys) {
  EXPECT_TRUE(QoL::Timer());
  EXPECT_FALSE(QoL::PauseOnUnfocus());
  EXPECT_EQ(QoL::AutosaveMinutes(), 5);
  EXPECT_EQ(QoL::LightScale(), 1);
  // Autosave minutes are held to 1 through 30, so 0.2 becomes 1 and 45 becomes 30.
  QoL::SetAutosaveMinutes(0.2f);
  EXPECT_EQ(QoL::AutosaveMinutes(), 1);
  QoL::SetAutosaveMinutes(45);
  EXPECT_EQ(QoL::AutosaveMinutes(), 30);
  QoL::SetStartSTR(-3);
  // Reading the stored value with -1 as the fallback shows both that the key was written and that
  // the clamped 0 was stored, not the raw -3.
  EXPECT_EQ(ZQPrefs::GetInt("StartSTR", -1), 0);
  QoL::SetStartSTR(25);
  EXPECT_EQ(QoL::StartSTR(), 20);
  QoL::SetLightScale(3);
  EXPECT_EQ(QoL::LightScale(), 2);
  QoL::SetEffectScale(-1);
  EXPECT_EQ(QoL::EffectScale(), 0);
  QoL::SetDisableRadline(true);
  // Switches are stored as integers; the fallback of 0 means a wrong key would fail here.
  EXPECT_EQ(ZQPrefs::GetInt("radlinedisable", 0), 1);
  QoL::SetAntiFlash(true);
  EXPECT_EQ(ZQPrefs::GetInt("ZQQoL.Mobile.antiFlash", 0), 1);
}

// Each sweep computes from a remembered base intensity, not from the current one. Without that
// base, a scale of 0 could not be undone.
TEST_F(ZQQoLMobileRuntimeTest, LightSweepScalesCapsFlashesFollowsOutsideChangesAndRestores) {
  eng::Light2D* lamp = Light("Lamp", 0.8f);
  eng::Light2D* flash = Light("MuzzleFlash", 1.0f);
  ZQQoLMobileAdapter::Configure(true);
  QoL::SetLightScale(0);
  Sweep();
  EXPECT_EQ(lamp->intensity, 0);
  QoL::SetLightScale(2);
  QoL::SetAntiFlash(true);
  Sweep();
  // The lamp is at 0 by now, yet 0.8 × 2 = 1.6 comes out, so the base was used. The flash would
  // reach 2 and is capped at 0.35, while the lamp is not capped.
  EXPECT_FLOAT_EQ(lamp->intensity, 1.6f);
  EXPECT_FLOAT_EQ(flash->intensity, 0.35f);
  // Something else sets the lamp: that becomes its base.
  QoL::SetAntiFlash(false);
  QoL::SetLightScale(0.5f);
  lamp->intensity = 2;
  Sweep();
  // The intensity no longer matches what the last sweep wrote, so 2 is taken as the new base and 2
  // × 0.5 = 1 results.
  EXPECT_FLOAT_EQ(lamp->intensity, 1);
  EXPECT_FLOAT_EQ(QoL::instance->OriginalIntensity(lamp), 2);
  // The sweep waits a second between runs.
  lamp->intensity = 4;
  step(1);
  EXPECT_EQ(lamp->intensity, 4);
  // Off: the base intensities come back on the next frame.
  ZQQoLMobileAdapter::Configure(false);
  step(1);
  EXPECT_FLOAT_EQ(flash->intensity, 1.0f);
  // -1 means that no base is held for the light any more.
  EXPECT_EQ(QoL::instance->OriginalIntensity(flash), -1);
}

// Adds a camera that never updates by itself, so the values a test writes stay put until it calls
// a hook.
class ZQQoLCameraTest : public ZQQoLMobileRuntimeTest {
 protected:
  PlayerCamera* pc = nullptr;
  void SetUp() override {
    ZQQoLMobileRuntimeTest::SetUp();
    pc = eng::GameObject::Create("Camera")->AddComponent<PlayerCamera>();
    pc->SetEnabled(false);  // its own frame would rewrite the materials
  }
};

TEST_F(ZQQoLCameraTest, ScreenEffectsScaleTowardNeutralAndTheBrainFlashIsCapped) {
  pc->mainScreenPass = eng::Material::Create("MainPassScreen");
  pc->blurPass = eng::Material::Create("BlurPassMat");
  pc->damagePass = eng::Material::Create("DmgMat");
  const char* mainProps[] = {"_Pain", "_BloodAmount", "_LowOxyAmt", "_FrostAmount", "_OverheatAmount",
                             "_BadFocusAmount", "_InsanityFX", "_Dirtyness"};
  const char* blurProps[] = {"_BlurIntensity", "_HungerIntensity", "_WaterAmount", "_DropletAmount", "_SicknessAmount",
                             "_Insanity"};
  const char* dmgProps[] = {"_EyeDamage", "_BrainDamage", "_Bloodloss", "_RadAmount"};
  // Scaling overwrites the material values, so they are set back to 0.6 before each new scale;
  // otherwise the scales would compound.
  auto fill = [&] {
    for (auto* p : mainProps) pc->mainScreenPass->SetFloat(p, 0.6f);
    for (auto* p : blurProps) pc->blurPass->SetFloat(p, 0.6f);
    for (auto* p : dmgProps) pc->damagePass->SetFloat(p, 0.6f);
    pc->mainScreenPass->SetFloat("_Stamina", 0.6f);  // not a listed effect
  };
  fill();
  QoL::SetEffectScale(0);
  QoL::ApplyScreenEffectScale(pc);  // mod off: untouched
  EXPECT_FLOAT_EQ(pc->mainScreenPass->GetFloat("_Pain"), 0.6f);
  ZQQoLMobileAdapter::Configure(true);
  QoL::ApplyScreenEffectScale(pc);
  // At scale 0 every listed property reaches its neutral value, which is 1 for _BloodAmount and 0
  // for the others.
  for (auto* p : mainProps) EXPECT_FLOAT_EQ(pc->mainScreenPass->GetFloat(p), std::string(p) == "_BloodAmount" ? 1 : 0) << p;
  for (auto* p : blurProps) EXPECT_FLOAT_EQ(pc->blurPass->GetFloat(p), 0) << p;
  for (auto* p : dmgProps) EXPECT_FLOAT_EQ(pc->damagePass->GetFloat(p), 0) << p;
  EXPECT_FLOAT_EQ(pc->mainScreenPass->GetFloat("_Stamina"), 0.6f);
  fill();
  QoL::SetEffectScale(0.5f);
  QoL::ApplyScreenEffectScale(pc);
  EXPECT_FLOAT_EQ(pc->mainScreenPass->GetFloat("_Pain"), 0.3f);
  // Scaling works on the distance from neutral: 1 + (0.6 - 1) × 0.5 = 0.8, while _Pain with
  // neutral 0 goes to 0.3.
  EXPECT_FLOAT_EQ(pc->mainScreenPass->GetFloat("_BloodAmount"), 0.8f);
  fill();
  QoL::SetEffectScale(0.9996f);
  QoL::ApplyScreenEffectScale(pc);
  // A scale this close to 1 counts as full and leaves the value alone; multiplying would give
  // 0.59976, outside the tolerance of the comparison.
  EXPECT_FLOAT_EQ(pc->blurPass->GetFloat("_WaterAmount"), 0.6f);

  auto* flash = eng::GameObject::Create("BrainFlash")->AddComponent<eng::ui::Image>();
  pc->brainFlash = flash;
  flash->color = {1, 1, 1, 0.9f};
  QoL::ApplyScreenEffectScale(pc);
  EXPECT_FLOAT_EQ(flash->color.a, 0.9f);
  QoL::SetAntiFlash(true);
  QoL::ApplyScreenEffectScale(pc);
  // Only alpha is limited, and only with the anti-flash option on; a lower effect scale is not
  // needed for it.
  EXPECT_FLOAT_EQ(flash->color.a, 0.25f);
  EXPECT_FLOAT_EQ(flash->color.r, 1);
}

TEST_F(ZQQoLCameraTest, LineOfSightEveryThirdFrameOrClearedOnceWhenSwitchedOff) {
  auto* world = eng::GameObject::Create("World")->AddComponent<WorldGeneration>();
  // The world serves only as the holder of the lineOfSight switch, so its own update is kept from
  // running.
  world->SetEnabled(false);
  WorldGeneration::world = world;
  world->lineOfSight = true;
  pc->LOSHole = eng::GameObject::Create("LOSHole")->AddComponent<VisionMask>();
  std::vector<eng::Vector2> outline{{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  // Gives the mask a real mesh, so that clearing it can be observed.
  pc->LOSHole->UpdateMask({0, 0}, &outline);
  ASSERT_FALSE(pc->LOSHole->mesh.vertices.empty());

  EXPECT_TRUE(QoL::PrepareLineOfSight(pc));  // mod off
  ZQQoLMobileAdapter::Configure(true);
  int rebuilt = 0;
  // Any nine consecutive frames contain exactly three whose number divides by 3, so the count does
  // not depend on the starting frame.
  for (int i = 0; i < 9; ++i) {
    if (QoL::PrepareLineOfSight(pc)) {
      ++rebuilt;
      EXPECT_EQ(eng::Time::frameCount() % 3, 0);
    }
    step(1);
  }
  EXPECT_EQ(rebuilt, 3);
  QoL::SetDisableLineOfSight(true);
  EXPECT_FALSE(QoL::PrepareLineOfSight(pc));
  EXPECT_TRUE(pc->LOSHole->mesh.vertices.empty());
  // The mesh is filled again by hand to show that a further call still refuses the rebuild but
  // does not clear a second time.
  pc->LOSHole->UpdateMask({0, 0}, &outline);
  EXPECT_FALSE(QoL::PrepareLineOfSight(pc));  // cleared once only
  EXPECT_FALSE(pc->LOSHole->mesh.vertices.empty());
  QoL::SetDisableLineOfSight(false);
  while (eng::Time::frameCount() % 3 != 0) step(1);
  // With the option back on, the every-third-frame rule applies again, hence the wait for a
  // matching frame.
  EXPECT_TRUE(QoL::PrepareLineOfSight(pc));
  // The pointer is static and would otherwise still refer to this test's world afterwards.
  WorldGeneration::world = nullptr;
}

TEST_F(ZQQoLCameraTest, TheNearestChargingCannonIsWatchedAndTheRadiationLineStaysDown) {
  WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
  pc->body = BodyTemplate::CreateBody(0, {0, 0});
  // The component is disabled so that the charging flag stays as the test sets it.
  auto cannon = [](float x, bool charging) {
    auto* go = eng::GameObject::Create("soundcannon");
    go->transform().SetPosition({x, 0, 0});
    auto* c = go->AddComponent<SoundCannon>();
    c->SetEnabled(false);
    c->charging = charging;
    return c;
  };
  // The closest cannon of all is idle and must be passed over. Of the charging ones, the one at -8
  // is nearer than the one at 20, so distance counts regardless of side.
  cannon(3, false);
  SoundCannon* far = cannon(20, true);
  SoundCannon* nearC = cannon(-8, true);
  step(1);
  EXPECT_EQ(QoL::instance->WarningCannon(), nullptr);  // mod off: the update does not scan
  ZQQoLMobileAdapter::Configure(true);
  step(1);
  EXPECT_EQ(QoL::instance->WarningCannon(), nearC);
  nearC->charging = false;
  // Scans directly instead of relying on a frame; the watched cannon has stopped charging, so the
  // farther one takes over.
  QoL::instance->ScanSoundCannons();
  EXPECT_EQ(QoL::instance->WarningCannon(), far);
  QoL::SetSoundCannonWarning(false);
  QoL::instance->ScanSoundCannons();
  EXPECT_EQ(QoL::instance->WarningCannon(), nullptr);

  RadiationLine* line = RadiationLine::Ensure();
  ASSERT_NE(line, nullptr);
  line->Activate();
  EXPECT_TRUE(line->active);
  QoL::SetDisableRadline(true);  // deactivates the current line at once
  EXPECT_FALSE(line->active);
  line->Activate();
  // While the option is on, a new Activate has no effect; once the mod is off, the same call works
  // although the option is still set.
  EXPECT_FALSE(line->active);
  ZQQoLMobileAdapter::Configure(false);
  line->Activate();
  EXPECT_TRUE(line->active);
}

TEST(ZQQoLTimerText, HoursMinutesSeconds) {
  EXPECT_EQ(QoL::TimerText(3725), "01:02:05");
  EXPECT_EQ(QoL::TimerText(0), "00:00:00");
  // Hours are padded to two digits but neither cut nor wrapped: 360000 / 3600 = 100. Likewise 3725
  // = 3600 + 2 × 60 + 5.
  EXPECT_EQ(QoL::TimerText(360000), "100:00:00");
}

TEST_F(ZQQoLMobileRuntimeTest, NoAutosaveAttemptOutsideTheGameScene) {
  ZQQoLMobileAdapter::Configure(true);
  const float deadline = QoL::instance->nextAutosave;
  // The default of five minutes is 300 seconds, counted in unscaled time.
  EXPECT_NEAR(deadline, eng::Time::unscaledTime() + 300, 1);
  QoL::instance->nextAutosave = 0;
  step(2);
  EXPECT_EQ(QoL::instance->nextAutosave, 0);  // not moved: CanMutateWorld is false here
  EXPECT_FALSE(QoL::CanMutateWorld());
}

}  // namespace

namespace {

// A bare game scene with a player: the world may be changed there.
class ZQQoLGameSceneTest : public ZQQoLMobileRuntimeTest {
 protected:
  PlayerCamera* pc = nullptr;
  void SetUp() override {
    ZQQoLMobileRuntimeTest::SetUp();
    // The scene is registered only if nothing has done so yet, and its builder adds no objects;
    // the test supplies the camera and body itself.
    if (!eng::Engine::HasScene("SampleScene")) eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    eng::Engine::current().LoadSceneNow("SampleScene");
    WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
    pc = eng::GameObject::Create("Camera")->AddComponent<PlayerCamera>();
    pc->SetEnabled(false);
    pc->body = BodyTemplate::CreateBody(0, {0, 0});
  }
};

TEST_F(ZQQoLGameSceneTest, AutosaveKeepsItsPeriodAndFocusLossStopsTime) {
  ASSERT_TRUE(QoL::CanMutateWorld());
  QoL::instance->nextAutosave = 0;
  step(1);
  EXPECT_EQ(QoL::instance->nextAutosave, 0);  // mod off
  ZQQoLMobileAdapter::Configure(true);
  QoL::SetAutosaveMinutes(2);
  step(1);
  // An attempt (refused here: no world to save) moves the deadline a full period on.
  EXPECT_NEAR(QoL::instance->nextAutosave, eng::Time::unscaledTime() + 120, 0.5f);
  eng::Time::SetTimeScale(1);
  eng::Engine::current().SetApplicationFocus(false);
  EXPECT_EQ(eng::Time::timeScale(), 1);  // option off
  eng::Engine::current().SetApplicationFocus(true);
  QoL::SetPauseOnUnfocus(true);
  eng::Engine::current().SetApplicationFocus(false);
  EXPECT_EQ(eng::Time::timeScale(), 0);
  eng::Engine::current().SetApplicationFocus(true);
  EXPECT_EQ(eng::Time::timeScale(), 0);  // coming back does not resume
  // Time is still stopped here, so the normal scale is put back before the test ends.
  eng::Time::SetTimeScale(1);
}

}  // namespace
