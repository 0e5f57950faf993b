// The low-spec screen fallback's pain layer, seen in the drawn game frame: the
// game scene's camera and passes, the runtime's installers, the ZQ mode in
// low-spec.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "body/Body.h"
#include "core/ZQPrefs.h"
#include "engine/core/Scene.h"
#include "engine/io/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "player/PlayerCamera.h"
#include "port/runtime/RuntimeInstallers.h"
#include "port/runtime/ZQGraphicsModeConfig.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/runtime/ZQLowEndFallbacks.h"
#include "world/WorldFixture.h"

namespace {

class LowSpecPainPictureTest : public test::WorldTest {
 protected:
  PlayerCamera* cam = nullptr;
  void Boot() {
    eng::RenderSettings s;
    s.width = 320;
    s.height = 180;
    ASSERT_NE(eng::RenderSystem::Install(engine(), s), nullptr);
    eng::Screen::SetSize(320, 180);
    engine().AddOwnedSystem<eng::ui::UiSystem>();
    ZQPrefs::SetInt(ZQStableScreenEffects::kPreference, 1);
    ZQPrefs::SetInt(ZQGraphicsModeConfig::ModeKey, 2);
    RegisterRuntimeInstallers();
    PlayerCamera::RegisterCharacterTemplates();
    eng::Engine::RegisterScene("SampleScene", [this](eng::Scene&) {
      MakeWorld(2, 2);
      world->biomeDepth = 3;
      cam = PlayerCamera::CreateGameSceneCamera();
    });
    engine().Boot("SampleScene");
    ZQGraphicsQuality::SetLowSpec(true, false);
    step(3);
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->body, nullptr);
    cam->body->SetEnabled(false);
  }
  void TearDown() override {
    PlayerCamera::UnregisterCharacterTemplates();
    test::WorldTest::TearDown();
  }
  int shots = 0;
  eng::Image Frame() {
    std::optional<eng::Image> img;
    eng::RenderSystem::current()->RequestCapture([&](const eng::Image& i) { img = i; });
    step();
    if (img)
      if (const char* dir = std::getenv("VESSRIN_SHOT_DIR")) img->WritePng(std::string(dir) + "/lowspec-pain-" + std::to_string(shots++) + ".png");
    return img ? *img : eng::Image{};
  }
};

TEST_F(LowSpecPainPictureTest, PainClosesInFromTheEdgesAndLeavesTheCentre) {
  Boot();
  auto* fx = eng::Engine::FindObjectOfType<ZQStableScreenEffects>(true);
  ASSERT_NE(fx, nullptr);
  ASSERT_TRUE(fx->canvas->activeSelf());
  const eng::Image calm = Frame();
  cam->body->averagePain = 100;
  step(120);
  ASSERT_GT(fx->pain->color.a, 0.1f);
  const eng::Image hurt = Frame();
  ASSERT_EQ(hurt.width, 320);
  auto ch = [](const eng::Image& img, int x, int y, int shift) { return int((img.PixelRGBA(x, y) >> shift) & 255); };
  // The centre keeps its colour; the corners and the edge middles turn red.
  for (int shift : {24, 16, 8}) EXPECT_NEAR(ch(hurt, 150, 80, shift), ch(calm, 150, 80, shift), 8) << shift;
  EXPECT_LT(ch(hurt, 150, 80, 24) - ch(hurt, 150, 80, 16), 8) << "no red wash over the middle";
  for (auto [x, y] : {std::pair{2, 2}, std::pair{317, 177}, std::pair{2, 90}, std::pair{160, 2}}) {
    EXPECT_GT(ch(hurt, x, y, 24) - ch(hurt, x, y, 16), ch(calm, x, y, 24) - ch(calm, x, y, 16) + 25) << x << "," << y;
  }
}

}  // namespace
