// The minigame host with scripted mouse paths on a real body: the hand's
// spring, the window's bounds, the exit conditions (item gone, fainting, the
// exit key), and the bandage minigame's wrap steps per turn.
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "minigames/BandageMinigame.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameFixture.h"
#include "core/UIUtil.h"
#include "player/GlobalDark.h"

namespace {

class MinigameTest : public minigametest::MinigameTest {
 protected:
  void SetUp() override {
    minigametest::MinigameTest::SetUp();
    ASSERT_EQ(MinigameBase::main, host);
  }
  void Grab(bool down) {
    if (down) in().PressMouseButton(0);
    else in().ReleaseMouseButton(0);
  }
};

TEST_F(MinigameTest, HandFollowsThePointerAndStopsAtTheWindowEdge) {
  int wraps = 0;
  auto bandage = Spawn("bandage", {0, 0});
  host->StartMinigame(std::make_unique<BandageMinigame>([&](float) { ++wraps; }, eng::Color::white(), forearm()),
                      bandage);
  ASSERT_TRUE(host->running());
  step(40);  // the window slides up
  PointAt({2000, 300});
  step(120);
  EXPECT_FLOAT_EQ(host->handPos.x, MinigameBase::windowHalfSize);
  EXPECT_EQ(host->handVelocity.x, 0);
  EXPECT_NEAR(host->handPos.y, 300, 30);
  EXPECT_EQ(wraps, 0);  // nothing was held

  // A weak, barely conscious body drags the hand far behind the pointer.
  body->consciousness = 40;
  host->handPos = {300, 0};
  host->handVelocity = {};
  PointAt({-300, 0});
  step(10);
  EXPECT_GT(host->handPos.x, 0);
}

TEST_F(MinigameTest, CirclingClockwiseWrapsEighteenStepsATurnUntilTheDressingIsUsedUp) {
  int steps = 0;
  Item* bandage = Spawn("bandage", {0, 0});
  ASSERT_NE(bandage, nullptr);
  eng::Handle<Item> item(bandage);
  forearm()->bleedAmount = 10;
  // The dressing loses 1/216 a step, as the plain bandage does: twelve turns.
  auto onUse = [&](float normalAngle) {
    ++steps;
    EXPECT_FLOAT_EQ(normalAngle, 1.0f / 18);
    if (Item* it = item.get()) {
      it->condition -= normalAngle / 12;
      if (it->condition <= 1e-4f) eng::Engine::Destroy(it->gameObject());
    }
  };
  host->StartMinigame(std::make_unique<BandageMinigame>(onUse, eng::Color::white(), forearm()), bandage);
  auto* game = static_cast<BandageMinigame*>(host->currentMinigame.get());
  step(40);
  // Take the free end at the top, then circle clockwise at radius 320, a degree a frame.
  PointAt({0, 320});
  step(60);
  Grab(true);
  step(2);
  ASSERT_TRUE(game->holdingBandage);
  int frames = 0;
  for (float a = 0; host->running() && frames < 360 * 14; a += 1, ++frames) {
    float r = a * std::numbers::pi_v<float> / 180;
    PointAt({320 * std::sin(r), 320 * std::cos(r)});
    step(1);
    if (frames == 400) {
      EXPECT_TRUE(game->didWrap);
      EXPECT_GE(steps, 18);  // a full turn, and part of the next behind the lagging hand
    }
  }
  EXPECT_FALSE(host->running());  // the dressing was used up
  EXPECT_EQ(steps, 216);
  EXPECT_GT(frames, 360 * 11);
}

TEST_F(MinigameTest, GrabAwayFromTheFreeEndHoldsNothingAndBackwardsRunsNoStep) {
  int steps = 0;
  Item* bandage = Spawn("bandage", {0, 0});
  host->StartMinigame(std::make_unique<BandageMinigame>([&](float) { ++steps; }, eng::Color::white(), forearm()),
                      bandage);
  auto* game = static_cast<BandageMinigame*>(host->currentMinigame.get());
  step(40);
  // Toward the bottom, far from the free end at the top (the hand slides round the limb).
  PointAt({150, -320});
  step(90);
  Grab(true);
  step(2);
  EXPECT_FALSE(game->holdingBandage);
  EXPECT_GE(std::hypot(host->handPos.x, host->handPos.y), 249.0f);  // kept off the limb
  Grab(false);
  step(2);
  // Counter-clockwise from the top is not followed past the top.
  PointAt({0, 320});
  step(60);
  Grab(true);
  step(2);
  ASSERT_TRUE(game->holdingBandage);
  for (float a = 0; a < 60; a += 1) {
    float r = -a * std::numbers::pi_v<float> / 180;
    PointAt({320 * std::sin(r), 320 * std::cos(r)});
    step(1);
  }
  EXPECT_EQ(steps, 0);
  EXPECT_LT(game->bandageAngle, 30);
}

TEST_F(MinigameTest, EndsWhenTheItemGoesTheBodyFaintsOrTheExitKeyIsPressed) {
  auto start = [&](Item* it) {
    host->StartMinigame(std::make_unique<BandageMinigame>([](float) {}, eng::Color::white(), forearm()), it);
    step(1);
    return host->running();
  };
  // The item is destroyed.
  Item* a = Spawn("bandage", {0, 0});
  ASSERT_TRUE(start(a));
  eng::Engine::Destroy(a->gameObject());
  step(2);
  EXPECT_FALSE(host->running());
  // The body faints.
  ASSERT_TRUE(start(Spawn("bandage", {0, 0})));
  body->consciousness = 20;
  step(1);
  EXPECT_FALSE(host->running());
  body->consciousness = 100;
  // The "iteminteract" key (right mouse button).
  ASSERT_TRUE(start(Spawn("bandage", {0, 0})));
  in().PressMouseButton(1);
  step(1);
  EXPECT_FALSE(host->running());
  EXPECT_TRUE(host->EndedByKeyThisFrame());
  in().ReleaseMouseButton(1);
  step(1);
  // A second start while one runs is ignored; a prosthesis ends it inside its start.
  ASSERT_TRUE(start(Spawn("bandage", {0, 0})));
  Minigame* first = host->currentMinigame.get();
  host->StartMinigame(std::make_unique<BandageMinigame>([](float) {}, eng::Color::white(), forearm()), nullptr);
  EXPECT_EQ(host->currentMinigame.get(), first);
  host->EndMinigame();
  forearm()->prostheticInfo.hasProsthetic = true;
  EXPECT_FALSE(start(Spawn("bandage", {0, 0})));
  EXPECT_EQ(host->spawnedMiniGame.get(), nullptr);
}

TEST_F(MinigameTest, TheWindowTakesThePointerAndSilencesTheTooltip) {
  GlobalDark::CheckForDark();
  ASSERT_NE(GlobalDark::main, nullptr);
  EXPECT_FALSE(GlobalDark::main->forceDisable());
  host->StartMinigame(std::make_unique<BandageMinigame>([](float) {}, eng::Color::white(), forearm()),
                      Spawn("bandage", {0, 0}));
  step(40);  // slid in
  EXPECT_TRUE(GlobalDark::main->forceDisable());
  // Near the window's edge, away from the minigame's own pictures: still the window.
  const auto& hits = UIUtil::GetEventSystemRaycastResults(host->WindowToScreen({480, -300}));
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits.front().gameObject->GetComponentInParent<MinigameBase>(), host);
  host->EndMinigame();
  EXPECT_FALSE(GlobalDark::main->forceDisable());
}

TEST_F(MinigameTest, OneEscapeLeavesTheMinigameOnlyAndTheBodyStandsStillMeanwhile) {
  cam->woundView = eng::GameObject::Create("WoundView");  // the health panel, open
  host->StartMinigame(std::make_unique<BandageMinigame>([](float) {}, eng::Color::white(), forearm()),
                      Spawn("bandage", {0, 0}));
  step(1);
  ASSERT_TRUE(host->running());
  in().PressKey(eng::KeyCode::D);
  step(1);
  EXPECT_EQ(body->moveDir, (eng::Vector2{0, 0}));  // the treatment holds the body still
  in().ReleaseKey(eng::KeyCode::D);
  step(1);
  auto tapEscape = [&] {
    in().PressKey(eng::KeyCode::Escape);
    step(1);
    in().ReleaseKey(eng::KeyCode::Escape);
    step(1);
  };
  tapEscape();
  EXPECT_FALSE(host->running());
  EXPECT_TRUE(cam->HealthPanelOpen());  // the same press closes nothing else
  tapEscape();
  EXPECT_FALSE(cam->HealthPanelOpen());
}

}  // namespace
