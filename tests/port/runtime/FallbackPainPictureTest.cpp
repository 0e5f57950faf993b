// The low-spec screen fallback's pain layer, seen in the drawn game frame: the
// game scene's camera and passes, the runtime's installers, the ZQ mode in
// low-spec.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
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

// Draws whole 320x180 game frames in the ZQ mode with low-spec on, and checks that pain, frost and
// dirt show at the screen's edges while the middle stays as it was. Boot must run first: it brings
// up the renderer, the UI and the scene whose callback fills cam. A test then captures a calm
// frame, writes a value on the camera's body, steps 120 frames so that the layer's alpha can rise,
// and captures a second frame to compare.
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
    // Both preferences are stored before the installers are registered and the scene boots, so the
    // start-up already finds them.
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
    // The tests write pain, temperature and dirt by hand from here on; with the component off, its
    // own updates do not compete with those values.
    cam->body->SetEnabled(false);
  }
  void TearDown() override {
    PlayerCamera::UnregisterCharacterTemplates();
    test::WorldTest::TearDown();
  }
  int shots = 0;
  eng::Image Frame() {
    std::optional<eng::Image> img;
    // This only asks for a capture; the image arrives during the step below, which must run before
    // img goes out of scope.
    eng::RenderSystem::current()->RequestCapture([&](const eng::Image& i) { img = i; });
    step();
    if (img)
      if (const char* dir = std::getenv("VESSRIN_SHOT_DIR")) img->WritePng(std::string(dir) + "/lowspec-pain-" + std::to_string(shots++) + ".png");
    return img ? *img : eng::Image{};
  }
};

// Mean difference per colour channel, 0 to 255, over one region: the 60x60 square around the
// centre of a 320x180 frame, or a border 24 pixels wide at the sides and 14 at the top and bottom.
// Pixels between the two count for neither. A pixel that differs by 12 in red alone adds 12 to sum
// and 3 to n, a mean of 4. An empty image gives 0.
double BandDiff(const eng::Image& a, const eng::Image& b, bool centre) {
  double sum = 0;
  int n = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      const bool inner = x >= 130 && x < 190 && y >= 60 && y < 120;
      const bool border = x < 24 || x >= a.width - 24 || y < 14 || y >= a.height - 14;
      if (centre ? !inner : !border) continue;
      const uint32_t p = a.PixelRGBA(x, y), q = b.PixelRGBA(x, y);
      // Red, green and blue sit in the upper three bytes; alpha, the lowest, is left out.
      for (int sh : {24, 16, 8}) sum += std::abs(int((p >> sh) & 255) - int((q >> sh) & 255));
      n += 3;
    }
  return n ? sum / n : 0;
}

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
  // Frame returns an empty image when no capture came, so the size is checked before pixels are
  // read.
  ASSERT_EQ(hurt.width, 320);
  auto ch = [](const eng::Image& img, int x, int y, int shift) { return int((img.PixelRGBA(x, y) >> shift) & 255); };
  // The centre keeps its colour; the corners and the edge middles turn red.
  for (int shift : {24, 16, 8}) EXPECT_NEAR(ch(hurt, 150, 80, shift), ch(calm, 150, 80, shift), 8) << shift;
  EXPECT_LT(ch(hurt, 150, 80, 24) - ch(hurt, 150, 80, 16), 8) << "no red wash over the middle";
  for (auto [x, y] : {std::pair{2, 2}, std::pair{317, 177}, std::pair{2, 90}, std::pair{160, 2}}) {
    // Red is measured as its lead over green, and against the calm frame, so a reddish scene does
    // not pass by itself: a calm lead of 5 needs more than 30 here.
    EXPECT_GT(ch(hurt, x, y, 24) - ch(hurt, x, y, 16), ch(calm, x, y, 24) - ch(calm, x, y, 16) + 25) << x << "," << y;
  }
}

TEST_F(LowSpecPainPictureTest, FrostAndDirtGatherAtTheEdgesAndLeaveTheCentre) {
  Boot();
  auto* fx = eng::Engine::FindObjectOfType<ZQStableScreenEffects>(true);
  ASSERT_NE(fx, nullptr);
  Body* b = cam->body;
  struct Case {
    const char* name;
    std::function<void(bool)> set;
    eng::ui::Image* layer;
  };
  const float warm = b->temperature;
  const Case cases[] = {
      {"frost", [&](bool on) { b->temperature = on ? 20.0f : warm; }, fx->frost},
      {"dirt", [&](bool on) { b->dirtyness = on ? 100.0f : 0.0f; }, fx->dirt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // For the second case this wait also lets the layer switched off at the end of the first one
    // fade before the clean frame is taken.
    step(120);
    const eng::Image clean = Frame();
    c.set(true);
    step(120);
    ASSERT_GT(c.layer->color.a, 0.2f);
    const eng::Image covered = Frame();
    EXPECT_GT(BandDiff(covered, clean, false), 4.0) << "the edges are covered";
    EXPECT_LT(BandDiff(covered, clean, true), 1.0) << "the middle of the view stays clear";
    c.set(false);
  }
}

}  // namespace
