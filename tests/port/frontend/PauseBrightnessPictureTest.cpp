// The pause overlay's brightness stepper, seen in the drawn game frame: the
// game scene's own camera and screen passes, the renderer installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "core/ZQPrefs.h"
#include "engine/io/Image.h"
#include "engine/render/Light2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderSystem.h"
#include "port/frontend/GameSceneFixture.h"
#include "port/frontend/ZQPostSplashIntro.h"
#include "port/runtime/ZQGraphicsModeConfig.h"

namespace gamescenetest {
namespace {

// Boots the game scene on a 320 by 180 renderer, captures the drawn frame and compares its mean
// luminance before and after the brightness changes. BootDrawn has to run before MeanLuminance,
// because the capture goes through the render system it installs. The tests write the "gamma"
// preference before booting, so the scene starts from a known brightness. One test then changes it
// with the overlay's buttons, the other writes the preference and calls the graphics mode setter.
class PauseBrightnessPictureTest : public GameSceneTest {
 protected:
  void BootDrawn() {
    eng::RenderSettings s;
    s.width = 320;
    s.height = 180;
    ASSERT_NE(eng::RenderSystem::Install(engine(), s), nullptr);
    gui = engine().AddOwnedSystem<eng::GuiSystem>();
    gui->SetScreenSizeOverride({320, 180});
    engine().AddOwnedSystem<eng::ui::UiSystem>();
    RegisterCoreInstallers();
    RegisterLocaleInstallers();
    RegisterFrontendInstallers();
    // The frontend installers bring the intro, which holds the time scale at 0 while it plays.
    // With the flag set it does not start over this scene.
    ZQPostSplashIntro::playedThisLaunch = true;  // this launch's intro has played
    RegisterPlayerScreens();
    PlayerCamera::RegisterCharacterTemplates();
    // The lambda runs during Boot below, so cam and body are filled only after that call.
    eng::Engine::RegisterScene("SampleScene", [this](eng::Scene&) {
      WorldGeneration::runSettings = RunSettings::ToLookup(RunSettings::Apply("normal"));
      MakeWorld(2, 2);
      world->biomeDepth = 3;  // past the first layer's arrival fade
      // A dim layer: its ambient light low, as deep layers have it.
      auto* ambient = eng::GameObject::Create("Ambient")->AddComponent<eng::Light2D>();
      ambient->lightType = eng::Light2DType::Global;
      ambient->intensity = 0.3f;
      // A mid grey floor under the player, so the frame has tones to lift.
      Fill(0, 0, 60, 20, 1);
      for (auto* r : world->renderChunks)
        if (r) r->SetEnabled(true);
      ItemTemplates::RegisterAll();
      cam = PlayerCamera::CreateGameSceneCamera();
      body = cam->body;
    });
    engine().Boot("SampleScene");
    step(3);
    if (body) body->SetEnabled(false);
  }
  void TearDown() override {
    // Undoes the registration made in BootDrawn, before the base fixture takes the engine down.
    PlayerCamera::UnregisterCharacterTemplates();
    GameSceneTest::TearDown();
  }
  int shots = 0;
  double MeanLuminance() {
    std::optional<eng::Image> img;
    // The request only stores a callback. The following step draws the frame and fills img, so the
    // order of the two lines matters.
    eng::RenderSystem::current()->RequestCapture([&](const eng::Image& i) { img = i; });
    step();
    EXPECT_TRUE(img.has_value());
    if (!img || img->width == 0) return 0;
    // With the variable set, each capture is also saved, as gamma-0.png, gamma-1.png and so on.
    // The count restarts with each test's new fixture.
    if (const char* dir = std::getenv("VESSRIN_SHOT_DIR")) img->WritePng(std::string(dir) + "/gamma-" + std::to_string(shots++) + ".png");
    double sum = 0;
    for (int y = 0; y < img->height; ++y)
      for (int x = 0; x < img->width; ++x) {
        const uint32_t p = img->PixelRGBA(x, y);
        // Red sits in the top byte. The weights add up to 1, so the mean stays within 0 to 255: a
        // grey of 128 in all three channels gives 128.
        sum += 0.299 * ((p >> 24) & 255) + 0.587 * ((p >> 16) & 255) + 0.114 * ((p >> 8) & 255);
      }
    return sum / (double(img->width) * img->height);
  }
};

TEST_F(PauseBrightnessPictureTest, MinusAndPlusMoveTheDrawnFramesLuminanceTheWayPressed) {
  ZQPrefs::SetFloat("gamma", 0);
  BootDrawn();
  ASSERT_NE(cam, nullptr);
  stepReal(0.5f);
  OpenPause();
  ASSERT_TRUE(PauseOpen());
  const double dark = MeanLuminance();
  // A press moves the value by 0.05, so ten presses from 0 give 0.5.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Click("+"));
  EXPECT_NEAR(ZQPrefs::GetFloat("gamma", -1), 0.5f, 1e-4f);
  const double half = MeanLuminance();

  EXPECT_GT(half, dark + 1.5) << "plus brightens the picture";
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(Click("+"));
  const double full = MeanLuminance();
  EXPECT_GT(full, half + 1.5);
  // Six presses down from 1 give 0.7, so the picture must land between the half and full readings.
  for (int i = 0; i < 6; ++i) ASSERT_TRUE(Click("−"));
  const double lower = MeanLuminance();
  EXPECT_LT(lower, full - 0.5) << "minus darkens it again";
  EXPECT_GT(lower, half);
  // Fourteen presses take 0.7 to 0, and the other six must leave it there.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(Click("−"));
  EXPECT_NEAR(MeanLuminance(), dark, 1.0) << "0 draws the picture as it was";
}

TEST_F(PauseBrightnessPictureTest, AStoredBrightnessIsDrawnAndTheModeSetterReadsItAgain) {
  ZQPrefs::SetFloat("gamma", 0.8f);
  BootDrawn();
  ASSERT_NE(cam, nullptr);
  step(60);
  EXPECT_FLOAT_EQ(cam->gamma, 0.8f);
  const double bright = MeanLuminance();
  ZQPrefs::SetFloat("gamma", 0);  // written elsewhere: drawn once the mode setter asks again
  ZQGraphicsModeConfig::SetMode(2);
  step(2);
  EXPECT_FLOAT_EQ(cam->gamma, 0);
  EXPECT_LT(MeanLuminance(), bright - 1.5);
}

}  // namespace
}  // namespace gamescenetest
