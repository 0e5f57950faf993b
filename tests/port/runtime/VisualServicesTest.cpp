// The performance budget, the enhancement pass, the optional low-spec
// stand-ins and the start-up guards, on the game's start-up wiring.
#include <gtest/gtest.h>

#include "core/ZQPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Light2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "port/frontend/ZQLLMModeConfig.h"
#include "port/runtime/RuntimeInstallers.h"
#include "port/runtime/ZQ701CoreBootstrap.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/runtime/ZQLegacyTargetRuntimeGuard.h"
#include "port/runtime/ZQLowEndFallbacks.h"
#include "port/runtime/ZQShaderRuntimeGuard.h"
#include "port/runtime/ZQVisualEnhancement.h"
#include "port/runtime/ZQVisualPerformanceBudget.h"
#include "support/EngineFixture.h"

namespace {

// Checks the services that trade picture quality for speed, and the guards that run at start-up.
// Boot selects the conditions: without a renderer the ZQ mode is the effective one, and the first
// scene decides whether the services bound to the game scene act. The scene tests then change the
// mode or the low-spec switch, step past the service's timer and read the values it left on
// lights, particles or its volume. The enhancement's pixel code is called directly on buffers, so
// those tests need neither Boot nor a frame.
class VisualServicesTest : public test::EngineTest {
 protected:
  void Boot(bool renderer, const char* first = "Empty") {
    if (renderer) {
      eng::RenderSettings rs;
      rs.width = 320;
      rs.height = 200;
      ASSERT_NE(eng::RenderSystem::Install(engine(), rs), nullptr);
    }
    engine().AddOwnedSystem<eng::GuiSystem>();
    RegisterRuntimeInstallers();
    eng::Engine::RegisterScene("Empty", [](eng::Scene&) {});
    eng::Engine::RegisterScene("SampleScene", [](eng::Scene&) {});
    engine().Boot(first);
    step(3);
  }
  static eng::ParticleSystem* Particles(const char* name, int max) {
    auto* ps = eng::GameObject::Create(name)->AddComponent<eng::ParticleSystem>();
    ps->maxParticles = max;
    ps->loop = true;
    return ps;
  }
};

TEST_F(VisualServicesTest, TheBudgetThinsDecorativeParticlesByModeAndPutsThemBack) {
  Boot(false, "SampleScene");  // no renderer: the ZQ mode
  ASSERT_EQ(ZQGraphicsModeConfig::EffectiveMode(), 2);
  // The two systems differ only in their names, so it is the name that marks one as decorative.
  // Their 1000 particles are well above the caps of 256 and 32.
  auto* dust = Particles("Cave Dust", 1000);
  auto* sparks = Particles("Sparks", 1000);
  auto* lamp = eng::GameObject::Create("Lamp")->AddComponent<eng::Light2D>();
  lamp->shadowsEnabled = true;
  // A value other than 0, so the budget's cut to 0 and the later return to 0.4 can both be seen.
  lamp->volumeIntensity = 0.4f;
  // 660 steps are 11 s, one more than the interval.
  step(11 * 60);  // the ZQ mode's scan comes every 10 s
  EXPECT_EQ(dust->maxParticles, 256);
  EXPECT_EQ(dust->cullingMode, eng::ParticleCullingMode::Pause);
  EXPECT_FLOAT_EQ(dust->rateOverTimeMultiplier, 0.65f);
  EXPECT_EQ(sparks->maxParticles, 1000) << "not decorative";
  EXPECT_FALSE(lamp->shadowsEnabled);
  EXPECT_EQ(lamp->volumeIntensity, 0);
  ZQGraphicsQuality::SetLowSpec(true, false);
  // Two steps are enough here, so a change of the low-spec switch does not wait for the ten-second
  // scan.
  step(2);
  EXPECT_EQ(dust->maxParticles, 32);
  // The factor is set afresh, not applied on top of the thinned one, which would give 0.65 * 0.15
  // = 0.0975.
  EXPECT_FLOAT_EQ(dust->rateOverTimeMultiplier, 0.15f);
  // Back to normal in the ZQ mode: restored, and the same frame's scan thins again.
  ZQGraphicsQuality::SetLowSpec(false, false);
  step(1);
  EXPECT_EQ(dust->maxParticles, 256);
  ZQVisualPerformanceBudget::Restore();
  // 1000 and not 256: the value put back is the one from before the first thinning. No step may
  // come between the restore and these checks, since a new scan could thin the systems again.
  EXPECT_EQ(dust->maxParticles, 1000);
  EXPECT_TRUE(lamp->shadowsEnabled);
  EXPECT_FLOAT_EQ(lamp->volumeIntensity, 0.4f);
}

TEST_F(VisualServicesTest, NewWithoutMaliSafeLightingChangesNothingAndTheVolumeIsOff) {
  Boot(true, "SampleScene");
  ZQGraphicsModeConfig::SetMode(1);
  ASSERT_EQ(ZQGraphicsModeConfig::EffectiveMode(), 1);
  auto* dust = Particles("Dust", 1000);
  auto* lamp = eng::GameObject::Create("Lamp")->AddComponent<eng::Light2D>();
  lamp->shadowsEnabled = true;
  step(3);
  EXPECT_EQ(dust->maxParticles, 1000);
  EXPECT_TRUE(lamp->shadowsEnabled);
  ASSERT_NE(ZQVisualEnhancement::instance, nullptr);
  // In New the volume exists but is switched off, so it adds nothing to the picture.
  EXPECT_FALSE(ZQVisualEnhancement::instance->volume->enabled());
  ZQGraphicsModeConfig::SetMode(2);
  // 130 steps are about 2.2 s.
  step(130);  // the 2 s refresh
  EXPECT_TRUE(ZQVisualEnhancement::instance->volume->enabled());
  EXPECT_FLOAT_EQ(ZQVisualEnhancement::instance->volume->profile.postExposure, 0.62f);
  ZQGraphicsQuality::SetLowSpec(true, false);
  // No step is needed: the switch hands the new profile to the volume at once, and the exposure
  // goes from 0.62 to 0.44.
  EXPECT_FLOAT_EQ(ZQVisualEnhancement::instance->volume->profile.postExposure, 0.44f);
  EXPECT_FLOAT_EQ(ZQVisualEnhancement::instance->volume->profile.bloomIntensity, 0.62f);
}

TEST_F(VisualServicesTest, TheEnhancementLiftsMidtonesKeepsBlackAndBloomsBrightSpots) {
  const int w = 128, h = 64;
  std::vector<uint8_t> img(static_cast<size_t>(w * h * 4), 0);
  auto px = [&](int x, int y) { return &img[static_cast<size_t>((y * w + x) * 4)]; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Black, a mid grey, a dim band and a bright block inside the dim band.
      uint8_t v = x < 32 ? 0 : x < 64 ? 128 : 40;
      if (x >= 96 && y >= 16 && y < 48) v = 255;
      px(x, y)[0] = px(x, y)[1] = px(x, y)[2] = v;
      px(x, y)[3] = 255;
    }
  ZQEnhancementProfile p = ZQEnhancementProfile::For(false);
  // Grain would shift single pixels and blur the exact checks on black and white below.
  p.grainIntensity = 0;
  p.Apply(img.data(), w, h, w * 4, 0);
  // This probe lies 92 columns from the bright block, so neither exposure nor bloom should lift it
  // from 0.
  EXPECT_EQ(px(4, 32)[0], 0);
  EXPECT_GT(px(48, 32)[0], 128) << "exposure lifts the midtones";
  // The dim band next to the bright block gains from its bloom; far from it, less.
  EXPECT_GT(px(95, 32)[0], px(64, 60)[0] + 5);
  EXPECT_EQ(px(110, 32)[0], 255);
  EXPECT_EQ(img[3], 255);
}

TEST_F(VisualServicesTest, TheEnhancementsWidePathsMatchItsOnePixelPath) {
  // Rows that change only downwards (a dark ramp and a bright band that blooms): every column then gets
  // the same bloom, and columns 256 apart the same grain. The four-pixel steps cover the first columns of
  // a wide frame; the pairs and single pixels its last three and all of a frame three pixels wide.
  const int h = 64;
  auto frame = [&](int w) {
    std::vector<uint8_t> img(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint8_t* q = &img[static_cast<size_t>((y * w + x) * 4)];
        // The ramp reaches 63 * 3 = 189 at most, so it fits a byte and stays darker than the 250
        // of the band.
        const uint8_t v = y >= 16 && y < 32 ? 250 : static_cast<uint8_t>(y * 3);
        q[0] = v;
        q[1] = static_cast<uint8_t>(v * 3 / 4);
        q[2] = static_cast<uint8_t>(v / 2);
        // Alpha differs from row to row and wraps after 255 (row 56 gives 0), so a row mix-up or a
        // changed alpha would show in the comparisons.
        q[3] = static_cast<uint8_t>(200 + y);
      }
    return img;
  };
  for (bool low : {false, true}) {
    SCOPED_TRACE(low ? "low-spec" : "normal");
    const ZQEnhancementProfile p = ZQEnhancementProfile::For(low);
    // 1283 is 320 * 4 + 3, so the last three columns are left for the narrow paths. Column 1280 is
    // also 5 * 256, where the grain repeats that of column 0.
    const int wide = 1283;
    std::vector<uint8_t> a = frame(wide), b = frame(3);
    const std::vector<uint8_t> before = a;
    // Both calls get the same time, so the two frames have the same grain.
    p.Apply(a.data(), wide, h, wide * 4, 1.7f);
    p.Apply(b.data(), 3, h, 3 * 4, 1.7f);
    // Without this check the comparisons below would also pass if Apply did nothing.
    ASSERT_NE(a, before);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 3; ++x)
        for (int c = 0; c < 4; ++c) {
          const uint8_t first = a[static_cast<size_t>((y * wide + x) * 4 + c)];
          // Equality is exact, with no tolerance: the paths have to round alike, or seams would
          // appear at the right edge of frames whose width is not a multiple of four.
          ASSERT_EQ(a[static_cast<size_t>((y * wide + 1280 + x) * 4 + c)], first) << x << "," << y << " channel " << c;
          ASSERT_EQ(b[static_cast<size_t>((y * 3 + x) * 4 + c)], first) << x << "," << y << " channel " << c;
        }
    EXPECT_EQ(a[3], 200) << "the alpha stays";
  }
}

TEST_F(VisualServicesTest, LightProxiesFollowTheGameSceneLightsOnlyInLowSpec) {
  // Set before Boot, because the service is only created at start-up when its preference is on.
  ZQPrefs::SetInt(ZQMobileColorRecovery::kPreference, 1);
  Boot(false);
  auto* svc = eng::Engine::FindObjectOfType<ZQMobileColorRecovery>(true);
  ASSERT_NE(svc, nullptr);
  ASSERT_NE(ZQMobileColorRecovery::GlowMaterial(), nullptr);
  engine().LoadScene("SampleScene");
  step(2);
  auto* lamp = eng::GameObject::Create("Lamp")->AddComponent<eng::Light2D>();
  lamp->pointLightOuterRadius = 10;
  lamp->intensity = 4;
  lamp->color = {1, 0.5f, 0.2f, 1};
  auto* sky = eng::GameObject::Create("Sky")->AddComponent<eng::Light2D>();
  // A global light has no place or radius for a glow to follow, so it gets no proxy and the count
  // below stays at 1.
  sky->lightType = eng::Light2DType::Global;
  step(2);
  EXPECT_TRUE(svc->proxies.empty()) << "low-spec mode is off";
  ZQGraphicsQuality::SetLowSpec(true, false);
  step(2);
  ASSERT_EQ(svc->proxies.size(), 1u);
  auto& proxy = svc->proxies.begin()->second;
  // The radius of 10 gives a scale of 2.5, a quarter of it.
  EXPECT_FLOAT_EQ(proxy.gameObject.get()->transform().localScale().x, 2.5f);
  EXPECT_FLOAT_EQ(proxy.renderer->color.a, 0.3f);
  lamp->intensity = 0;
  step(1);
  // A light at intensity 0 keeps its proxy with a faint glow of 0.06 instead of losing it.
  EXPECT_FLOAT_EQ(proxy.renderer->color.a, 0.06f);
  lamp->pointLightOuterRadius = 100;
  // The radius is bounded at both ends: 100 is cut to 45, and 0 is read as 5.
  EXPECT_FLOAT_EQ(ZQMobileColorRecovery::ReadRadius(lamp), 45);
  lamp->pointLightOuterRadius = 0;
  EXPECT_FLOAT_EQ(ZQMobileColorRecovery::ReadRadius(lamp), 5);
}

TEST_F(VisualServicesTest, WithoutTheirPreferencesTheStandInsDoNotExist) {
  Boot(false);
  // The argument includes inactive objects, so null means that the service was not created, not
  // merely that it is switched off.
  EXPECT_EQ(eng::Engine::FindObjectOfType<ZQMobileColorRecovery>(true), nullptr);
  EXPECT_EQ(eng::Engine::FindObjectOfType<ZQStableScreenEffects>(true), nullptr);
  EXPECT_GT(ZQShaderRuntimeGuard::Validate(), 0) << "the shipped manifest lists known shaders";
}

TEST_F(VisualServicesTest, TheLegacyTargetGuardDecidesByProcessWidthAndApiLevel) {
  Boot(false);
  // Off Android there is no API level, and the -1 case below shows that the decision then leaves
  // both settings alone.
  EXPECT_EQ(ZQLegacyTargetRuntimeGuard::GetAndroidSdk(), -1);
  struct Case {
    bool is64;
    int sdk, mode, wantMode;
    bool llmWritten;
  };
  // API level 19 moves an unset mode 0 to 2 but keeps a chosen 1, and writes the language-model
  // key in both cases. Level 20 changes nothing. A 32-bit process writes that key even at level
  // 30, yet leaves the graphics mode as it is.
  for (Case c : {Case{true, 19, 0, 2, true}, Case{true, 19, 1, 1, true}, Case{true, 20, 0, 0, false},
                 Case{true, -1, 0, 0, false}, Case{false, 30, 0, 0, true}}) {
    // Decide writes to the stored preferences, so both keys are reset or one case would influence
    // the next.
    ZQPrefs::DeleteKey(ZQLLMModeConfig::ModeKey);
    ZQPrefs::SetInt(ZQGraphicsModeConfig::ModeKey, c.mode);
    ZQLegacyTargetRuntimeGuard::Decide(c.is64, c.sdk);
    EXPECT_EQ(ZQGraphicsModeConfig::Mode(), c.wantMode) << c.sdk;
    EXPECT_EQ(ZQPrefs::HasKey(ZQLLMModeConfig::ModeKey), c.llmWritten) << c.sdk;
  }
  // The last case did write the key, so this shows that the value written turns the mode off.
  EXPECT_FALSE(ZQLLMModeConfig::Enabled());
}

TEST_F(VisualServicesTest, TheCoreAuthoritySweepsLegacyDisplaysAway) {
  Boot(false);
  ASSERT_NE(ZQ701CoreBootstrap::instance, nullptr);
  auto* hud = eng::GameObject::Create("ZQ Seven Medical HUD");
  eng::Engine::current().DontDestroyOnLoad(hud);
  // The handle turns null once the object is destroyed, whereas a plain pointer would dangle and
  // could not be checked.
  eng::Handle<eng::GameObject> h(hud);
  auto* hidden = eng::GameObject::Create("ZQ Vuz Venom HUD");
  hidden->SetActive(false);
  eng::Handle<eng::GameObject> hh(hidden);
  // About 2.2 s, so the periodic sweep has had its turn.
  step(130);
  EXPECT_EQ(h.get(), nullptr);
  EXPECT_NE(hh.get(), nullptr) << "an inactive one is not found";
  // A second component destroys its own object.
  auto* extra = eng::GameObject::Create("Extra");
  eng::Handle<eng::GameObject> he(extra);
  // Boot's own component already holds `instance`, so this second one gives way and takes its
  // whole object with it. The result is checked after a step, not straight after the call.
  extra->AddComponent<ZQ701CoreBootstrap>();
  step(1);
  EXPECT_EQ(he.get(), nullptr);
}

}  // namespace
