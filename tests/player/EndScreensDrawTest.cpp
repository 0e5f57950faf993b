// The pause overlay and the end screen as drawn: a headless frame captured
// with the renderer and the immediate-mode GUI installed.
#include <gtest/gtest.h>

#include "core/Locale.h"
#include "core/ZQPrefs.h"
#include "engine/core/Scene.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiSystem.h"
#include "engine/io/Image.h"
#include "engine/render/RenderSystem.h"
#include "items/ItemsFixture.h"
#include "player/DeathScreen.h"
#include "player/PauseHandler.h"

namespace {

class EndScreensDrawTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    itemstest::ItemsTest::SetUp();
    body->SetEnabled(false);
    eng::RenderSettings s;
    s.width = 640;
    s.height = 360;
    rs = eng::RenderSystem::Install(engine(), s);
    ASSERT_NE(rs, nullptr);
    engine().AddOwnedSystem<eng::GuiSystem>();
    eng::GameObject::Create("DeathScreen")->AddComponent<DeathScreen>();
    eng::GameObject::Create("PauseCanvas")->AddComponent<PauseHandler>();
    step(1);
  }
  eng::Image Capture(const char* name) {
    auto file = dataDir() / name;
    rs->CaptureScreenshot(file);
    step(1);
    auto img = eng::Image::LoadFile(file);
    return img ? *img : eng::Image{};
  }
  static int Red(uint32_t rgba) { return static_cast<int>(rgba >> 24); }
  static int Blue(uint32_t rgba) { return static_cast<int>((rgba >> 8) & 0xFF); }
  eng::RenderSystem* rs = nullptr;
};

TEST_F(EndScreensDrawTest, ThePauseOverlayDrawsItsPanelOverADarkenedScreen) {
  PauseHandler::TogglePause();
  step(60);
  eng::Image img = Capture("pause.png");
  ASSERT_EQ(img.width, 640);
  uint32_t panel = img.PixelRGBA(320, 60);  // inside the centre panel, above the buttons
  EXPECT_LE(Red(panel), 30);
  EXPECT_GT(Blue(panel), Red(panel));  // the panel's blue-grey, not the backdrop's black
}

TEST_F(EndScreensDrawTest, TheEndScreenShowsItsPictureBehindTheReceipt) {
  ZQPrefs::SetInt(DeathScreen::kFastDeathPref, 1);
  body->brainHealth = 0;
  step(1);
  step(60 * 5);  // the receipt prints after 3.5 s
  DeathScreen::main->receiptClicked = true;
  step(60);  // and is torn off
  eng::Image img = Capture("end.png");
  ASSERT_EQ(img.width, 640);
  uint32_t corner = img.PixelRGBA(5, 350);
  EXPECT_GT(Red(corner), Blue(corner));  // the ordinary death picture's dark red
  uint32_t paper = img.PixelRGBA(299, 150);
  EXPECT_GT(Red(paper), 200);  // the receipt's paper
}

// The biopod ending's outcome is too long for the receipt's paper at the skin's size: it
// is set smaller instead of wrapping onto a second line that the paper cuts off.
TEST_F(EndScreensDrawTest, AReceiptLineTooLongForThePaperIsSetSmaller) {
  const float width = 296.0f * 720 / 1080;  // the paper's text width on a 720-high screen
  ASSERT_NE(eng::GUI::skin(), nullptr);
  eng::GUIStyle plain = eng::GUI::skin()->label;
  plain.wordWrap = false;
  const std::string outcome = "RETRIEVED FOR EXAMINATION", calories = "1234cal";
  ASSERT_GT(plain.CalcSize(outcome).x, width);
  const eng::GUIStyle fitted = DeathScreen::ReceiptLineStyle(outcome, width);
  EXPECT_LE(fitted.CalcSize(outcome).x, width);
  EXPECT_LT(fitted.effectiveFontSize(), plain.effectiveFontSize());
  EXPECT_EQ(DeathScreen::ReceiptLineStyle(calories, width).effectiveFontSize(), plain.effectiveFontSize());
}

TEST_F(EndScreensDrawTest, ADeathUnderWaterShowsTheDrownedPicture) {
  ZQPrefs::SetInt(DeathScreen::kFastDeathPref, 1);
  body->inWater = true;
  body->brainHealth = 0;
  step(2);
  ASSERT_EQ(DeathScreen::main->endPicture, DeathScreen::InWater);
  eng::Image img = Capture("drowned.png");
  ASSERT_EQ(img.width, 640);
  uint32_t low = img.PixelRGBA(60, 330);  // under the water's surface, away from the buttons
  EXPECT_GT(Blue(low), Red(low) + 20);
  uint32_t top = img.PixelRGBA(60, 20);  // the cave wall above it
  EXPECT_GT(Red(top), Blue(top));
}

TEST_F(EndScreensDrawTest, ADeathLeavesForTheMenuThroughTheEndScreensButton) {
  if (!eng::Engine::HasScene("PreGen")) eng::Engine::RegisterScene("PreGen", [](eng::Scene&) {});
  auto* gui = eng::GuiSystem::active();
  ASSERT_NE(gui, nullptr);
  // Killed outright, still wide awake: the end screen does not wait for the
  // consciousness to drain.
  body->consciousness = 100;
  body->brainHealth = 0;
  step(36);  // 0.6 s
  EXPECT_TRUE(DeathScreen::main->endScreenShown);
  step(1);
  const eng::GuiControlRecord* menu = nullptr;
  const eng::GuiControlRecord* copy = nullptr;
  for (auto* r : gui->FindControls("button")) {
    if (r->text == Locale::GetOther(DeathScreen::kMenuKey)) menu = r;
    if (r->text == Locale::GetOther(DeathScreen::kCopyKey)) copy = r;
  }
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(menu->text, DeathScreen::kMenuKey);  // a text of the language, not its key
  EXPECT_NE(copy->text, DeathScreen::kCopyKey);
  gui->QueueClick(menu->screenRect.center());
  step(3);
  ASSERT_NE(engine().activeScene(), nullptr);
  EXPECT_EQ(engine().activeScene()->name(), "PreGen");
}

}  // namespace
