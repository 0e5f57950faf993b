// The New mode's shader bridge, material profiles and screen-material tuning,
// and the ZQ mode's visibility caps, on the game's start-up wiring.
#include <gtest/gtest.h>

#include "core/ZQPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiImage.h"
#include "player/PlayerCamera.h"
#include "player/ScreenEffects.h"
#include "port/runtime/RuntimeInstallers.h"
#include "port/runtime/ZQ535ApkGraphicsRuntime.h"
#include "port/runtime/ZQ535GraphicsBridge.h"
#include "port/runtime/ZQEnvironmentVisibilityTuner.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQSevenGraphicsGuard.h"
#include "support/EngineFixture.h"
#include "world/WorldGeneration.h"

namespace {

// Creates materials by hand and watches what the graphics modes do to them. Mode 1 (New) swaps
// shaders, applies profiles by material name and tunes the screen look; mode 2 (ZQ) puts the
// recorded state back and lets the visibility tuner cap fog, water and droplets. Boot decides
// which of them can hold, since New is refused without a renderer. New takes hold within a frame,
// while the way back and materials made later are given 70 steps for the periodic sync.
class ShaderBridgeTest : public test::EngineTest {
 protected:
  void Boot(bool renderer) {
    if (renderer) {
      eng::RenderSettings rs;
      rs.width = 320;
      rs.height = 200;
      ASSERT_NE(eng::RenderSystem::Install(engine(), rs), nullptr);
    }
    engine().AddOwnedSystem<eng::GuiSystem>();
    RegisterRuntimeInstallers();
    // Both scenes are empty. "Empty" plays the menu and "SampleScene" the game scene, whose name
    // the scene-bound services react to.
    eng::Engine::RegisterScene("Empty", [](eng::Scene&) {});
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    engine().Boot("Empty");
    step(3);
  }
};

// The material is not handed to the bridge or the tuning: they find it among the live materials by
// its shader and name, so the name has to be set before they run.
eng::MaterialPtr Named(const char* shader, const char* name) {
  auto m = eng::Material::Create(shader);
  m->name = name;
  return m;
}

TEST_F(ShaderBridgeTest, ProfilesFollowTheMaterialNameWithOneInstanceSuffixCut) {
  // One suffix is cut, leaving "MainPassScreen", which has a profile. With two, "MainPassScreen
  // (Instance)" is left over and matches nothing.
  EXPECT_NE(ZQ535ApkMaterialParity::Find("MainPassScreen (Instance)"), nullptr);
  EXPECT_EQ(ZQ535ApkMaterialParity::Find("MainPassScreen (Instance) (Instance)"), nullptr);
  EXPECT_EQ(ZQ535ApkMaterialParity::Find(""), nullptr);
  EXPECT_EQ(ZQ535GraphicsBridge::ShaderMap().size(), 28u);
  // The replacement is not just the old name with a prefix: here FogShader becomes FogVolume, so
  // the table has to be consulted.
  EXPECT_EQ(ZQ535GraphicsBridge::ShaderMap().at("Shader Graphs/FogShader"), "ZQ535/Shader Graphs/FogVolume");
  EXPECT_EQ(ZQ535GraphicsBridge::ShaderMap().at("Custom/FLIPMetaball"), "ZQ535/Custom/FLIPMetaball");
}

TEST_F(ShaderBridgeTest, NewSwapsShadersAndProfilesAndZqPutsEverythingBack) {
  Boot(true);
  ASSERT_NE(ZQ535GraphicsBridge::instance, nullptr);
  ZQGraphicsModeConfig::SetMode(2);
  step(70);  // the once-a-second sync
  // The bridge has to be off while the materials are made, so that they start with their own
  // shaders and values and the later restore has something to return to.
  ASSERT_FALSE(ZQ535GraphicsBridge::active);
  auto fog = Named("Shader Graphs/FogShader", "Fog Layer");
  auto screen = Named(ScreenEffects::kMainShader, "MainPassScreen (Instance)");
  // 0.25 differs from the profile's 1, so both the overwrite and the restore are visible.
  screen->SetFloat("_Consiousness", 0.25f);
  screen->SetFloat("_BrightMult", 0.5f);
  auto plain = Named("Sprites/Default", "Crate");
  // The shader objects are kept too, so the restore can be checked by identity and not only by
  // name.
  const auto fogShader = fog->shader(), screenShader = screen->shader();

  ZQGraphicsModeConfig::SetMode(1);
  // The requested and the effective mode can differ, so the test first makes sure that New was
  // accepted.
  ASSERT_EQ(ZQGraphicsModeConfig::EffectiveMode(), 1);
  step(1);
  EXPECT_TRUE(ZQ535GraphicsBridge::active);
  EXPECT_EQ(eng::Shader::GetGlobalFloat(ZQ535GraphicsBridge::GlobalFloat), 1);
  EXPECT_EQ(fog->shader()->name(), "ZQ535/Shader Graphs/FogVolume");
  EXPECT_EQ(screen->shader()->name(), "ZQ535/Shader Graphs/ScreenPass");
  EXPECT_EQ(screen->GetFloat("_Consiousness"), 1);
  EXPECT_EQ(screen->GetFloat("_BrightMult"), 0.5f) << "gameplay drives this one";
  EXPECT_EQ(plain->shader()->name(), "Sprites/Default");
  // A material made while New holds is converted by the once-a-second re-scan.
  auto later = Named("Shader Graphs/FogShader", "Late Fog");
  step(70);
  EXPECT_EQ(later->shader()->name(), "ZQ535/Shader Graphs/FogVolume");

  ZQGraphicsModeConfig::SetMode(2);
  step(70);
  EXPECT_FALSE(ZQ535GraphicsBridge::active);
  EXPECT_EQ(fog->shader(), fogShader);
  EXPECT_EQ(later->shader()->name(), "Shader Graphs/FogShader");
  EXPECT_EQ(screen->shader(), screenShader);
  EXPECT_EQ(screen->GetFloat("_Consiousness"), 0.25f);
  // The restore also empties the records, so the next switch to New starts recording afresh.
  EXPECT_EQ(ZQ535GraphicsBridge::RecordedCount(), 0u);
  EXPECT_EQ(ZQ535ApkMaterialParity::SnapshotCount(), 0u);
  // Switching off twice restores only once: nothing left to put back.
  ZQ535GraphicsBridge::SetActive(false);
  EXPECT_EQ(fog->shader(), fogShader);
}

TEST_F(ShaderBridgeTest, TuningWritesTheScreenLookOnlyInNewAndKeepsMarkedMaterials) {
  Boot(true);
  ZQGraphicsModeConfig::SetMode(2);
  auto main = Named(ScreenEffects::kMainShader, ScreenEffects::kMainMaterial);
  auto dmg = Named(ScreenEffects::kDamageShader, ScreenEffects::kDamageMaterial);
  auto limb = Named("Sprites/Default", "LIMB2");
  limb->SetFloat("_WetSheen", 0.1f);
  // This name contains "Limb" as well, yet must not be taken for a limb material: both start at
  // 0.1 and only LIMB2 may reach 0.5.
  auto trader = Named("Sprites/Default", "TraderLimbMat");
  trader->SetFloat("_WetSheen", 0.1f);
  auto kept = Named(ScreenEffects::kMainShader, "MainPassScreen Original");
  // This one has the main pass's shader too, but the marker keeps the tuning off it, so its
  // _PainStrength stays 0 where `main` gets 4.
  kept->SetFloat(ZQ535ApkExtractedParity::kKeepMarker, 1);
  // Called directly while the ZQ mode holds, the step must do nothing: the global flag and the
  // material both stay at 0.
  ZQ535ApkExtractedParity::Apply();
  EXPECT_EQ(eng::Shader::GetGlobalFloat(ZQ535ApkExtractedParity::GlobalFloat), 0);
  EXPECT_EQ(main->GetFloat("_PainStrength"), 0);

  ZQGraphicsModeConfig::SetMode(1);  // runs the parity step as New becomes effective
  EXPECT_EQ(eng::Shader::GetGlobalFloat(ZQ535ApkExtractedParity::GlobalFloat), 1);
  EXPECT_EQ(main->GetFloat("_PainStrength"), 4);
  EXPECT_EQ(main->GetColor("_PainColor"), (eng::Color{0.8f, 0.05f, 0.05f, 1}));
  EXPECT_FLOAT_EQ(dmg->GetFloat("_ChromaMax"), 0.035f);
  EXPECT_EQ(limb->GetFloat("_WetSheen"), 0.5f);
  EXPECT_EQ(trader->GetFloat("_WetSheen"), 0.1f);
  EXPECT_EQ(kept->GetFloat("_PainStrength"), 0);
  // The screen pass reads the tuned look.
  ScreenEffects fx;
  // This effects object is made after New took hold, so its material missed that tuning. It gets
  // the name the tuning looks for, and the tuning is then run by hand.
  fx.mainPass->name = "MainPassScreen";
  ZQ535ApkExtractedParity::ApplyMaterialTuning();
  fx.mainPass->SetFloat("_Pain", 1);
  const ScreenPassParams p = fx.Compute(720);
  EXPECT_EQ(p.painPower, 4);
  EXPECT_FLOAT_EQ(p.painOpacity, 0.9f);
}

TEST_F(ShaderBridgeTest, SceneLoadRetunesFiveTimesApart) {
  Boot(true);
  ZQGraphicsModeConfig::SetMode(1);
  ASSERT_NE(ZQ535ApkGraphicsRuntime::instance, nullptr);
  engine().LoadScene("SampleScene");
  step(1);
  // `passes` counts down what is still to run: five are planned on the load, and one is gone after
  // the first frame.
  EXPECT_EQ(ZQ535ApkGraphicsRuntime::instance->passes, 4);  // one already ran at the next frame
  // Made after that first pass, so only a later one can reach it; 40 steps are about 0.67 s.
  auto late = Named(ScreenEffects::kMainShader, "MainPassScreen");
  step(40);  // 0.55 s later the next tuning reaches the late material
  EXPECT_EQ(late->GetFloat("_PainStrength"), 4);
  step(200);
  // Zero means the series ended and the tuning does not go on for ever.
  EXPECT_EQ(ZQ535ApkGraphicsRuntime::instance->passes, 0);
}

TEST_F(ShaderBridgeTest, TheVisibilityTunerCapsTheGameSceneInZqOnly) {
  Boot(false);  // no renderer: New is refused, the legacy repairs are on
  ASSERT_EQ(ZQGraphicsModeConfig::EffectiveMode(), 2);
  auto* go = eng::GameObject::Create("Tuner Holder");
  // Without this the scene load below would destroy the tuner, and the overlay needs the same
  // treatment.
  eng::Engine::current().DontDestroyOnLoad(go);
  auto* tuner = go->AddComponent<ZQEnvironmentVisibilityTuner>();
  ZQSevenGraphicsGuard::Apply();
  EXPECT_TRUE(tuner->enabled());
  auto* overlayGo = eng::GameObject::Create("PC Droplet Texture");
  eng::Engine::current().DontDestroyOnLoad(overlayGo);
  auto* overlay = overlayGo->AddComponent<eng::ui::Image>();
  step(2);
  EXPECT_EQ(overlay->color.a, 1) << "the menu scene is left alone";
  engine().LoadScene("SampleScene");
  step(2);
  EXPECT_EQ(overlay->color.a, 0);
  // A faded image could still take pointer input, so the tuner switches that off as well.
  EXPECT_FALSE(overlay->raycastTarget);
}

TEST_F(ShaderBridgeTest, TheTunerCapsFogWaterAndTheWaterShareOfTheBlur) {
  eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
  // This test skips the fixture's Boot and calls LateUpdate itself. No frame is stepped after the
  // values are set, so nothing else can change them before the checks.
  engine().Boot("SampleScene");
  auto* pc = eng::GameObject::Create("Player")->AddComponent<PlayerCamera>();
  auto* world = eng::GameObject::Create("World")->AddComponent<WorldGeneration>();
  ASSERT_EQ(PlayerCamera::main, pc);
  pc->blurPass = eng::Material::Create(ScreenEffects::kBlurShader);
  auto* tuner = eng::GameObject::Create("Tuner")->AddComponent<ZQEnvironmentVisibilityTuner>();
  struct Case {
    float fog, water, blur, wantFog, wantWater, wantBlur;
  };
  // The limits are 0.22 for fog and 0.1 for water, and lower values stay, as fog 0.1 does. Where
  // the water is above its limit the blur drops to 0.4 of itself (1.0 to 0.4, 0.5 to 0.2); with
  // water at 0.05 the blur of 0.7 is untouched.
  for (Case c : {Case{0.5f, 0.4f, 1.0f, 0.22f, 0.1f, 0.4f}, Case{0.1f, 0.4f, 0.5f, 0.1f, 0.1f, 0.2f},
                 Case{0.3f, 0.05f, 0.7f, 0.22f, 0.05f, 0.7f}}) {
    // The tuner lowers these values in place, so every case has to set them all again.
    world->fogAmount = c.fog;
    pc->waterSmooth = c.water;
    pc->blurPass->SetFloat("_BlurIntensity", c.blur);
    pc->dropletAmount = 1;
    tuner->LateUpdate();
    EXPECT_FLOAT_EQ(world->fogAmount, c.wantFog);
    EXPECT_FLOAT_EQ(pc->waterSmooth, c.wantWater);
    EXPECT_FLOAT_EQ(pc->blurPass->GetFloat("_BlurIntensity"), c.wantBlur) << c.water << " " << c.blur;
    EXPECT_FLOAT_EQ(pc->dropletAmount, 0.18f);
  }
}

}  // namespace
