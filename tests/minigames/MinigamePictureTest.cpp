// The minigame window drawn over the frame: the bandage minigame half-way
// through its first turn, at 1280 x 720. VESSRIN_SHOT_DIR=... keeps the picture.
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

#include <gtest/gtest.h>

#include "core/ZQInput.h"
#include "engine/input/Input.h"
#include "engine/io/Image.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "items/ItemsFixture.h"
#include "minigames/BandageMinigame.h"
#include "minigames/MinigameBase.h"

namespace {

// Runs the bandage minigame with the render and UI systems installed, so the outcome can be judged
// from pixels as well as from state. A scripted pointer takes the dressing's free end and circles
// half a turn, then one captured frame is sampled on both sides of the limb.
class MinigamePictureTest : public itemstest::ItemsTest {};

TEST_F(MinigamePictureTest, BandageHalfWayRoundIsDrawnOverTheGame) {
  eng::RenderSettings rs;
  rs.width = 1280;
  rs.height = 720;
  auto* render = eng::RenderSystem::Install(engine(), rs);
  ASSERT_NE(render, nullptr);
  engine().AddOwnedSystem<eng::ui::UiSystem>();
  ZQInput::Bootstrap();
  eng::InputSystem::current().SetMousePresent(true);
  MinigameBase* host = MinigameBase::CreateHost();
  step(1);
  body->limbs[4]->skinHealth = 50;
  body->limbs[4]->bleedAmount = 12;
  Item* bandage = Spawn("bandage", {0, 0});
  host->StartMinigame(
      std::make_unique<BandageMinigame>([](float) {}, eng::Color{0.97f, 0.95f, 0.9f, 1}, body->limbs[4]), bandage);
  auto* game = static_cast<BandageMinigame*>(host->currentMinigame.get());
  // Degrees run clockwise from the top at radius 320: 0 gives (0, 320), 90 gives (320, 0).
  auto point = [&](float deg) {
    float r = deg * std::numbers::pi_v<float> / 180;
    eng::InputSystem::current().SetMousePosition(host->WindowToScreen({320 * std::sin(r), 320 * std::cos(r)}));
  };
  step(40);  // the window slides up
  point(0);
  // The hand lags the pointer and must reach the free end before the press, or the grab holds
  // nothing.
  step(60);
  eng::InputSystem::current().PressMouseButton(0);
  step(2);
  for (int a = 0; a <= 180; ++a) {
    point(float(a));
    step(1);
  }
  ASSERT_TRUE(host->running()) << body->consciousness << " pain " << body->averagePain;
  EXPECT_TRUE(game->holdingBandage) << body->averagePain;
  ASSERT_NE(game->bleedSprite, nullptr);
  // Less than the pointer's 180 degrees, since the wrap follows the trailing hand.
  EXPECT_GT(game->bandageAngle, 120);
  std::optional<eng::Image> img;
  // The callback fills img during the next step, so the frame must run before img is read.
  render->RequestCapture([&](const eng::Image& i) { img = i; });
  step(1);
  ASSERT_TRUE(img);
  if (const char* dir = std::getenv("VESSRIN_SHOT_DIR")) img->WritePng(std::string(dir) + "/bandage-minigame.png");
  // Half a turn wrapped: the dressing's white shows beside the limb on the right, not on the left.
  auto white = [&](int x, int y) {
    // Red is the top byte; the lowest byte, alpha, is not tested.
    uint32_t c = img->PixelRGBA(x, y);
    return (c >> 24) > 200 && ((c >> 16) & 255) > 200 && ((c >> 8) & 255) > 190;
  };
  EXPECT_TRUE(white(640 + 150, 360));
  EXPECT_FALSE(white(640 - 150, 360));
}

}  // namespace
