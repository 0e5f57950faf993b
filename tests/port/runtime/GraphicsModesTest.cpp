// Graphics modes and the low-spec mode on the game's start-up wiring.
#include <cstdlib>

#include <gtest/gtest.h>

#include "core/Settings.h"
#include "core/ZQPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/GuiSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "player/PixelPerfectCamera.h"
#include "port/runtime/RuntimeInstallers.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/runtime/ZQSevenGraphicsGuard.h"
#include "support/EngineFixture.h"

namespace {

// Checks how the graphics mode and the low-spec choice reach the engine: shader keywords and
// globals, lights, time and physics budgets, the pixel-perfect camera and the frame rate. Boot
// registers the runtime's installers and starts an empty scene. A test that wants the New mode
// calls InstallRenderer before Boot, because without a renderer the support check refuses New and
// the effective mode falls back to 2. The tests then change a preference or call a setter and read
// the engine's state back.
class GraphicsTest : public test::EngineTest {
 protected:
  // The renderer as the game starts it, headless.
  bool InstallRenderer() {
    eng::RenderSettings rs;
    rs.width = 320;
    rs.height = 200;
    return eng::RenderSystem::Install(engine(), rs) != nullptr;
  }
  void Boot() {
    engine().AddOwnedSystem<eng::GuiSystem>();
    RegisterRuntimeInstallers();
    eng::Engine::RegisterScene("Empty", [](eng::Scene&) {});
    engine().Boot("Empty");
    step(3);
  }
};

TEST_F(GraphicsTest, StoredModesAreClampedAndZqNeverAsksTheSupportTest) {
  // Modes run from 0 to 2: 7 is read as 2, -3 as 0, and 1 lies in range and stays.
  for (auto [stored, read] : {std::pair{7, 2}, {-3, 0}, {1, 1}}) {
    ZQPrefs::SetInt(ZQGraphicsModeConfig::ModeKey, stored);
    EXPECT_EQ(ZQGraphicsModeConfig::Mode(), read) << stored;
  }
  // Boot has not run here and no renderer is installed; a stored 2 resolves to itself all the
  // same.
  ZQPrefs::SetInt(ZQGraphicsModeConfig::ModeKey, 2);
  EXPECT_EQ(ZQGraphicsModeConfig::EffectiveMode(), 2);
}

TEST_F(GraphicsTest, WithoutARendererNewIsRefusedAndTheWarningTellsWhy) {
  Boot();
  ASSERT_NE(ZQSevenGraphicsGuard::instance, nullptr);
  std::string reason;
  EXPECT_FALSE(ZQSevenGraphicsGuard::SupportsVuzGraphics(&reason));
  EXPECT_FALSE(reason.empty());
  // This test has stored no mode so far, so the 2 comes from the refused support check and not
  // from the player's choice.
  EXPECT_EQ(ZQGraphicsModeConfig::EffectiveMode(), 2);
  EXPECT_TRUE(ZQSevenGraphicsGuard::instance->showWarning);
  EXPECT_EQ(ZQSevenGraphicsGuard::instance->unsupportedReason, reason);
  EXPECT_TRUE(eng::Shader::IsKeywordEnabled(ZQGraphicsQuality::kLowCostKeyword));
  // The dialog's only button chooses ZQ and remembers the answer.
  step(1);
  auto* gui = eng::GuiSystem::active();
  ASSERT_TRUE(gui->ClickControl("button", "Use ZQ Graphics"));
  // The click is given two frames to take effect before the dialog's state is read.
  step(2);
  EXPECT_FALSE(ZQSevenGraphicsGuard::instance->showWarning);
  EXPECT_EQ(ZQGraphicsModeConfig::Mode(), 2);
  EXPECT_TRUE(ZQGraphicsModeConfig::WarningDecisionMade());
  // Choosing Auto again forgets the answer, so the question comes back.
  ZQGraphicsModeConfig::SetMode(0);
  // No step lies between the mode change and these checks: SetMode itself forgets the answer and
  // raises the warning again.
  EXPECT_FALSE(ZQGraphicsModeConfig::WarningDecisionMade());
  EXPECT_TRUE(ZQSevenGraphicsGuard::instance->showWarning);
}

TEST_F(GraphicsTest, ZqSwitchesOffExactlyTheLightsThatWereOnAndNewRestoresThem) {
  // The renderer has to be there before Boot, so that the start-up finds New supported and settles
  // on mode 1.
  ASSERT_TRUE(InstallRenderer());
  Boot();
  EXPECT_TRUE(ZQSevenGraphicsGuard::SupportsVuzGraphics());
  EXPECT_EQ(ZQGraphicsModeConfig::EffectiveMode(), 1);
  EXPECT_EQ(eng::Shader::GetGlobalFloat("_ZQ_VuzGraphicsEnabled"), 1);
  auto* on = eng::GameObject::Create("Lamp")->AddComponent<eng::Light2D>();
  auto* off = eng::GameObject::Create("Dark lamp")->AddComponent<eng::Light2D>();
  // This lamp is dark before the switch, so the ZQ mode must not count it among the lights it
  // turned off; otherwise going back to New would light it.
  off->SetEnabled(false);
  // Both lamps were made after Boot and no frame has passed since, so the switch has to find them
  // by itself.
  ZQGraphicsModeConfig::SetMode(2);
  EXPECT_FALSE(on->enabled());
  EXPECT_EQ(ZQSevenGraphicsGuard::DisabledByZqCount(), 1u);
  EXPECT_EQ(eng::Shader::GetGlobalFloat("_ZQ_535_EXTRACTED"), 0);
  EXPECT_FALSE(eng::Shader::IsKeywordEnabled(ZQVuzGraphicsProfile::Keyword));
  ZQGraphicsModeConfig::SetMode(1);
  EXPECT_TRUE(on->enabled());
  EXPECT_FALSE(off->enabled());
  EXPECT_TRUE(eng::Shader::IsKeywordEnabled(ZQVuzGraphicsProfile::Keyword));
  EXPECT_FALSE(eng::Shader::IsKeywordEnabled(ZQGraphicsQuality::kLowCostKeyword));
}

TEST(GraphicsClasses, AndroidChipsAndIntegratedDesktopGpus) {
  using G = ZQSevenGraphicsGuard;
  // The last string alone can mark a device as unsupported. The first argument gates the whole
  // test: the same MT6789 passes as unsupported with true and not with false.
  EXPECT_TRUE(G::IsKnownUnsupportedAndroidDevice(true, "", "arm64", "MT6789"));
  EXPECT_TRUE(G::IsKnownUnsupportedAndroidDevice(true, "", "", "Dimensity 8300"));
  EXPECT_TRUE(G::IsKnownUnsupportedAndroidDevice(true, "", "", "POCO X7 Pro"));
  EXPECT_FALSE(G::IsKnownUnsupportedAndroidDevice(true, "mali", "", "Snapdragon"));
  EXPECT_FALSE(G::IsKnownUnsupportedAndroidDevice(false, "", "", "MT6789"));
  EXPECT_FALSE(G::IsKnownUnsupportedAndroidDevice(true, "", "", "smt12345"));  // not at a word start
  // The maker's name does not decide: an Arc card is discrete, while UHD Graphics is built into
  // the processor.
  EXPECT_FALSE(G::IsIntegratedDesktopGpu("Intel(R) Arc(TM) A770"));
  EXPECT_TRUE(G::IsIntegratedDesktopGpu("Intel(R) UHD Graphics 630"));
  EXPECT_TRUE(G::IsIntegratedDesktopGpu("AMD Radeon(TM) Graphics"));
  // Radeon and Vega appear in both this name and the next, so neither word is enough to tell the
  // discrete card from the integrated one.
  EXPECT_FALSE(G::IsIntegratedDesktopGpu("Radeon RX Vega 56"));
  EXPECT_TRUE(G::IsIntegratedDesktopGpu("Radeon Vega 8"));
}

TEST_F(GraphicsTest, LowSpecTightensTheBudgetTellsItsListenersAndReturnsToTheFirstValues) {
  Boot();
  // Taken before low-spec touches it, to compare with the value that comes back when the mode is
  // left.
  const float maxDelta = eng::Time::maximumDeltaTime();
  int told = 0;
  ZQGraphicsQuality::AddSettingChanged([&] { ++told; });
  eng::Time::SetFixedDeltaTime(0.01f);
  ZQGraphicsQuality::SetLowSpec(true, true);
  EXPECT_EQ(told, 1);
  // An upper bound rather than an exact value, with a small allowance for float rounding.
  EXPECT_LE(eng::Time::maximumDeltaTime(), 0.1f + 1e-6f);
  EXPECT_EQ(eng::Physics2D::velocityIterations, 4);
  EXPECT_EQ(eng::Physics2D::positionIterations, 2);
  EXPECT_TRUE(eng::Shader::IsKeywordEnabled(ZQGraphicsQuality::kLowCostKeyword));
  ZQGraphicsQuality::SetLowSpec(false, true);
  // One call for each of the two switches, on and off.
  EXPECT_EQ(told, 2);
  EXPECT_FLOAT_EQ(eng::Time::maximumDeltaTime(), maxDelta);
  EXPECT_EQ(eng::Physics2D::velocityIterations, 8);
  EXPECT_EQ(eng::Physics2D::positionIterations, 3);
  // The choice is saved: a restart starts in low-spec mode when it was on.
  ZQGraphicsQuality::SetLowSpec(true, true);
  restartEngine();
  EXPECT_TRUE(ZQGraphicsQuality::LowSpec());
}

TEST_F(GraphicsTest, LowSpecSuspendsThePixelPerfectCameraAndGivesItBackAtNativeZoom) {
  Boot();
  auto* go = eng::GameObject::Create("Main Camera");
  auto* cam = go->AddComponent<eng::Camera>();
  // An arbitrary zoom that the suspension must leave alone; it is read again once low-spec is on.
  cam->orthographicSize = 7;
  auto* pixel = go->AddComponent<PixelPerfectCamera>();
  ZQGraphicsQuality::SetLowSpec(true, false);
  EXPECT_FALSE(pixel->enabled());
  // The mark tells a camera that low-spec switched off from one that was off anyway, and it is
  // cleared when the camera is given back.
  EXPECT_TRUE(ZQGraphicsQuality::WasPixelCameraSuspended(pixel));
  EXPECT_EQ(cam->orthographicSize, 7);
  ZQGraphicsQuality::SetLowSpec(false, false);
  EXPECT_TRUE(pixel->enabled());
  EXPECT_FALSE(ZQGraphicsQuality::WasPixelCameraSuspended(pixel));
}

TEST_F(GraphicsTest, FrameRatePolicyOnPhonesAndDesktops) {
  // The rate is a fraction: 60000 / 1001 is about 59.94 and rounds to 60.
  EXPECT_EQ(ZQFrameRatePolicy::RoundedRate(60000, 1001), 60);
  EXPECT_EQ(ZQFrameRatePolicy::RoundedRate(59.5, 1), 60);
  // A half goes to the even neighbour: 59.5 rises to 60 and 60.5 falls to 60, where rounding
  // halves up would give 61.
  EXPECT_EQ(ZQFrameRatePolicy::RoundedRate(60.5, 1), 60);
  eng::PlatformFacts phone = eng::Application::facts();
  phone.mobile = true;
  eng::Application::SetFacts(phone);
  // The screen runs at 60 but also lists 90; a phone aims for the highest listed rate.
  eng::Screen::SetResolutions({{1080, 2400, 60}, {1080, 2400, 90}}, {1080, 2400, 60});
  ZQFrameRatePolicy::Apply();
  EXPECT_EQ(eng::Application::targetFrameRate(), 90);
  // With no listed modes and a current rate of 0 there is nothing to derive a rate from, and the
  // policy falls back to 120.
  eng::Screen::SetResolutions({}, {1080, 2400, 0});
  ZQFrameRatePolicy::Apply();
  EXPECT_EQ(eng::Application::targetFrameRate(), 120);
  // A desktop keeps the player's own cap and vsync.
  phone.mobile = false;
  eng::Application::SetFacts(phone);
  // The settings must be loaded before the entry is looked up and its value changed.
  Settings::EnsureLoaded();
  auto* fr = Settings::Get<SettingInt>("framerate");
  fr->value = 75;
  ZQFrameRatePolicy::Apply();
  EXPECT_EQ(eng::Application::targetFrameRate(), 75);
  EXPECT_EQ(eng::Screen::vSyncCount(), 1);
}

}  // namespace
