// The cargo operation on the surgical device, played with the pointer: the
// four clamps, the cargo slid out sideways, the two hoses and the healing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "creatures/EndLabScript.h"
#include "creatures/StoryTemplates.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "minigames/CargoMinigame.h"
#include "minigames/MinigameFixture.h"
#include "minigames/SurgicalDeviceBehavior.h"

namespace {

class CargoMinigameTest : public minigametest::MinigameTest {
 protected:
  EndLabScript* lab = nullptr;
  SurgicalDeviceBehavior* device = nullptr;
  void SetUp() override {
    MinigameTest::SetUp();
    body->EmbedCargo();
    body->Stand(true);
    device = eng::GameObject::Create("Device")->AddComponent<SurgicalDeviceBehavior>();
  }
  CargoMinigame* game() { return dynamic_cast<CargoMinigame*>(host->currentMinigame.get()); }
  // Moves the pointer to `w` over a few frames and lets the hand settle there.
  void MoveTo(eng::Vector2 w, int frames = 25) {
    const eng::Vector2 from = host->handPos;
    for (int i = 1; i <= frames; ++i) {
      PointAt(from + (w - from) * (static_cast<float>(i) / static_cast<float>(frames)));
      step(1);
    }
    step(10);
  }
  void Grab(bool down) {
    if (down) in().PressMouseButton(0);
    else in().ReleaseMouseButton(0);
    step(2);
  }
  // Steers the pointer until what `part` follows (the hand, or a held part) is at `w`:
  // the hand trembles and lags behind the pointer with the pain of the wound.
  void Steer(eng::ui::RectTransform* part, eng::Vector2 w) {
    for (int i = 0; i < 120; ++i) {
      const eng::Vector2 at = part ? part->anchoredPosition() : host->handPos;
      if (eng::Vector2::Distance(at, w) < 4) break;
      eng::Vector2 aim = host->handPos + (w - at) * 0.6f;
      aim.x = std::clamp(aim.x, -520.0f, 520.0f);
      aim.y = std::clamp(aim.y, -520.0f, 520.0f);
      PointAt(aim);
      step(1);
    }
  }
  // Takes a clamp to its mark's height outside the band, then pushes it in.
  void PlaceClamp(int i, float y) {
    CargoMinigame* g = game();
    eng::ui::RectTransform* c = g->clamps[static_cast<size_t>(i)];
    const float side = c->anchoredPosition().x > 0 ? 1.0f : -1.0f;
    MoveTo(c->anchoredPosition());
    Steer(nullptr, c->anchoredPosition());
    Grab(true);
    ASSERT_EQ(g->held, c) << i << " hand " << host->handPos.x << "," << host->handPos.y << " clamp "
                          << c->anchoredPosition().x << "," << c->anchoredPosition().y << " force " << host->forceUngrab
                          << " clicking " << host->handClicking;
    Steer(c, {470 * side, y});
    MoveTo(host->handPos + eng::Vector2{-120 * side, 0}, 15);
    Grab(false);
  }
  Limb* torso() { return body->limb(Body::LimbNum::DownTorso); }
};

TEST_F(CargoMinigameTest, TheDeviceRefusesUntilTheLabAllowsItThenOperatesOnTheLowerTorso) {
  device->OnUse();
  EXPECT_FALSE(host->running());
  lab = eng::GameObject::Create("Lab")->AddComponent<EndLabScript>();
  device->OnUse();
  EXPECT_FALSE(host->running());
  lab->canStartSurgery = true;
  device->OnUse();
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->limb, torso());
  EXPECT_FALSE(game()->CanExit());
  EXPECT_TRUE(game()->GuideLocaleString().empty());
}

TEST_F(CargoMinigameTest, ClampsThenTheCargoThenTheHosesAndTheAbdomenHeals) {
  lab = eng::GameObject::Create("Lab")->AddComponent<EndLabScript>();
  lab->canStartSurgery = true;
  device->OnUse();
  ASSERT_NE(game(), nullptr);
  step(40);  // the window slides up
  CargoMinigame* g = game();
  ASSERT_EQ(g->clamps.size(), 4u);

  // A clamp pushed into the middle band at the wrong height stays held at the band's edge.
  MoveTo({-470, 130});
  Grab(true);
  MoveTo({-300, 130});
  EXPECT_EQ(g->held, g->clamps[0]);
  EXPECT_NEAR(g->clamps[0]->anchoredPosition().x, -CargoMinigame::kBand, 1);
  // Lifted to its mark it snaps onto the wound's edge and is let go.
  Steer(g->clamps[0], {-470, 248});
  MoveTo(host->handPos + eng::Vector2{120, 0}, 15);
  Grab(false);
  EXPECT_NEAR(g->clamps[0]->anchoredPosition().x, -CargoMinigame::kClampSnapX, 0.5f);
  EXPECT_FALSE(g->clamps[0]->gameObject()->GetComponent<eng::ui::Image>()->raycastTarget);
  EXPECT_EQ(g->clampsDone, 1);
  PlaceClamp(1, CargoMinigame::kUpperClampY);
  PlaceClamp(2, CargoMinigame::kLowerClampY);
  PlaceClamp(3, CargoMinigame::kLowerClampY);
  ASSERT_EQ(g->stage, 1);
  EXPECT_TRUE(body->hasCargo);

  // The cargo slides out sideways only, in two strokes; past 980 it is out.
  for (int stroke = 0; stroke < 2 && g->stage == 1; ++stroke) {
    // Taken near its left end, so that the stroke carries it far.
    const eng::Vector2 from{g->cargo->anchoredPosition().x - 480 * static_cast<float>(stroke), -60};
    MoveTo(from);
    Steer(nullptr, from);
    Grab(true);
    ASSERT_EQ(g->held, g->cargo);
    for (int i = 0; i < 240 && g->stage == 1; ++i) {
      PointAt({524, 300});  // the hand stays on the cargo's height
      step(1);
      if (g->stage == 1) {
        ASSERT_NEAR(g->cargo->anchoredPosition().y, -60, 0.01f);
      }
    }
    Grab(false);
  }
  ASSERT_EQ(g->stage, 2);
  EXPECT_FALSE(body->hasCargo);
  EXPECT_LT(torso()->skinHealth, 1);

  // Both hoses onto their sockets; the wound closes and the operation ends.
  for (int i = 0; i < 2; ++i) {
    const float side = i == 0 ? 1.0f : -1.0f;
    MoveTo({480 * side, 0});
    Steer(nullptr, {480 * side, 0});
    Grab(true);
    ASSERT_EQ(g->held, g->hoses[static_cast<size_t>(i)]) << i;
    Steer(g->hoses[static_cast<size_t>(i)], CargoMinigame::Socket(i));
    Grab(false);
  }
  EXPECT_EQ(g->clampsDone, 2);
  for (int i = 0; i < 180 && host->running(); ++i) step(1);
  EXPECT_FALSE(host->running());
  EXPECT_GT(torso()->muscleHealth, 99);
  EXPECT_LT(torso()->bleedAmount, 1);
}

}  // namespace
