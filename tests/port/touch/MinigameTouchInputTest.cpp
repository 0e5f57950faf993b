/*
 * Checks how finger input becomes hand control in minigames, using the static functions and state
 * of ZQMobileMinigameInput and the fixture's minigame host. The first tests feed touches and
 * keypad taps straight into that state and read back positions, flags and velocities. The later
 * ones start a ProbeMinigame, so the host's own frames turn the same input into hand movement,
 * grabbing and guide text. Touch points are written in window coordinates and pass through At,
 * because their screen position depends on where the window is and on the UI scale.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/ui/UiText.h"
#include "minigames/MinigameFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiRectTransform.h"
#include "player/PlayerCamera.h"
#include "port/touch/ProbeMinigame.h"
#include "port/touch/ZQMobileMinigameInput.h"

namespace touchtest {
namespace {

using In = ZQMobileMinigameInput;

class MinigameTouchInputTest : public minigametest::MinigameTest {
 protected:
  void SetUp() override {
    MinigameTest::SetUp();
    In::Install();
    step();
  }
  eng::Vector2 At(eng::Vector2 window) { return host->WindowToScreen(window); }
  // Frames until the press starts (calling the host's advance once a frame), or -1.
  int FramesToPress(int limit = 30) {
    // The count starts at 1 and includes the frame in which the press begins. The default limit is
    // half a second at 60 frames per second.
    for (int i = 1; i <= limit; ++i) {
      step();
      if (In::UpdatePressState(host)) return i;
    }
    return -1;
  }
};

TEST_F(MinigameTouchInputTest, KeypadTapsQueueOnTheWindowAndStopAtThirtyTwo) {
  PlayerCamera::uiScale = 1;
  eng::Vector2 tap = At({100, 50});
  In::QueueKeypadTap(tap);
  // The window slides up: the tap moves with it; a new UI scale rescales it.
  host->minigameScreen->SetAnchoredPosition(host->minigameScreen->anchoredPosition() + eng::Vector2{0, 300});
  host->minigameScreen->Apply();
  eng::Vector2 peeked;
  ASSERT_TRUE(In::TryPeekKeypadTap(peeked));
  EXPECT_NEAR(peeked.x, At({100, 50}).x, 1e-3);
  EXPECT_NEAR(peeked.y, At({100, 50}).y, 1e-3);
  EXPECT_NEAR(peeked.y - tap.y, 300, 1e-3);
  PlayerCamera::uiScale = 2;
  ASSERT_TRUE(In::TryPeekKeypadTap(peeked));
  // The tap was queued 100 units right of the window's centre at scale 1, so at scale 2 it must
  // lie 200 pixels from the window's position.
  eng::Vector3 w = host->minigameScreen->transform().position();
  EXPECT_NEAR(peeked.x, w.x + 2 * 100, 1e-3);

  // Peeking removed nothing, so the first tap is still queued and these make 41 in total, nine
  // over the cap.
  for (int i = 0; i < 40; ++i) In::QueueKeypadTap({float(i), 0});
  EXPECT_EQ(In::KeypadTapQueue.size(), 32u);
  int consumed = 0;
  while (In::TryConsumeKeypadTap(peeked)) ++consumed;
  EXPECT_EQ(consumed, 32);
  EXPECT_FALSE(In::TryPeekKeypadTap(peeked));
  // A failed read also zeroes the output, so no earlier tap is left in it.
  EXPECT_EQ(peeked, (eng::Vector2{0, 0}));
}

TEST_F(MinigameTouchInputTest, OnlyTheOwnerFingerMovesOrEndsTheTouch) {
  In::Begin(7, {100, 100});
  In::Move(8, {500, 500});
  In::End(8, {500, 500});
  EXPECT_TRUE(In::DirectActive);
  EXPECT_EQ(In::ScreenPosition, (eng::Vector2{100, 100}));
  In::End(7, {120, 100});
  EXPECT_FALSE(In::DirectActive);
  EXPECT_TRUE(In::EndedThisFrame);
  EXPECT_EQ(In::FingerId, In::kNoFinger);
  step();  // the flags last one frame
  EXPECT_FALSE(In::EndedThisFrame);

  In::Cancel();  // nothing to end: no flag
  EXPECT_FALSE(In::EndedThisFrame);
  In::Begin(9, {0, 0});
  In::QueueKeypadTap({1, 1});
  In::Cancel();
  EXPECT_TRUE(In::EndedThisFrame);
  EXPECT_FALSE(In::HasKeypadTap());
}

TEST_F(MinigameTouchInputTest, APressStartsAfterTheFingerRestsByTheHand) {
  PlayerCamera::uiScale = 1;
  host->handPos = {100, 0};
  In::Begin(1, At({100, 0}));
  // Seven frames give 0.117 s, just short of the delay, so the press falls on the eighth.
  EXPECT_EQ(FramesToPress(), 8);  // 0.12 s of 1/60 s frames
  EXPECT_TRUE(In::PressActive);
  EXPECT_EQ(host->handVelocity, (eng::Vector2{0, 0}));

  // Moving more than eight pixels from where it rested starts the count again.
  In::Cancel();
  In::Begin(1, At({100, 0}));
  for (int i = 0; i < 5; ++i) {
    step();
    In::UpdatePressState(host);
  }
  In::Move(1, At({112, 0}));
  // The hand moves along with the finger, so reach stays satisfied and just the rest timer is
  // tested. Had the five earlier frames still counted, the press would come after three.
  host->handPos = {112, 0};
  EXPECT_EQ(FramesToPress(), 8);

  // A body in heavy pain reaches 0.65 × its average pain: 52 units at 80.
  for (auto [offset, presses] : {std::pair{50.0f, true}, std::pair{55.0f, false}}) {
    In::Cancel();
    host->handPos = {100 + offset, 0};
    In::Begin(1, At({100, 0}));
    step();
    bool pressed = false;
    // Twelve calls exceed the eight a press needed above, so a missing press means the hand is out
    // of reach. No frame runs between setting the pain and reading it.
    for (int i = 0; i < 12 && !pressed; ++i) {
      body->averagePain = 80;
      pressed = In::UpdatePressState(host);
    }
    EXPECT_EQ(pressed, presses) << offset;
  }
}

TEST_F(MinigameTouchInputTest, APressHoldsTheHandStillUntilTheFingerMovesOn) {
  PlayerCamera::uiScale = 1;
  host->handPos = {0, 200};
  In::Begin(2, At({0, 200}));
  ASSERT_GT(FramesToPress(), 0);
  host->handVelocity = {5, 5};
  EXPECT_EQ(In::InteractionVelocity(host), (eng::Vector2{0, 0}));
  // Seven pixels from the press point still counts as resting, while nine releases the hand's
  // velocity.
  In::Move(2, At({0, 207}));
  EXPECT_FALSE(In::HasFreshInteractionMotion());
  In::Move(2, At({0, 209}));
  EXPECT_TRUE(In::HasFreshInteractionMotion());
  EXPECT_EQ(In::InteractionVelocity(host), (eng::Vector2{5, 5}));
  In::End(2, At({0, 209}));
  EXPECT_EQ(In::InteractionVelocity(host), (eng::Vector2{5, 5}));  // no touch: the hand's own
}

TEST_F(MinigameTouchInputTest, TheHostGrabsByTheRestingFingerAndAimsAtKeypadTaps) {
  PlayerCamera::uiScale = 1;
  host->StartMinigame(std::make_unique<ProbeMinigame>(false), nullptr);
  step(60);
  host->minigameScreen->Apply();
  // The hand follows the finger, grabs once it rests there, and lets go when it lifts.
  In::Begin(1, At({150, -100}));
  bool grabbed = false;
  for (int i = 0; i < 240 && !grabbed; ++i) {
    step();
    grabbed = host->handClicking;
  }
  ASSERT_TRUE(grabbed);
  EXPECT_NEAR(host->handPos.x, 150, 24);
  EXPECT_NEAR(host->handPos.y, -100, 24);
  In::End(1, At({150, -100}));
  step();
  EXPECT_FALSE(host->handClicking);
  host->EndMinigame();
  step(2);

  // In the keypad minigame the hand goes to the oldest queued tap and never grabs by touch.
  host->StartMinigame(std::make_unique<ProbeMinigame>(true), nullptr);
  step(60);
  host->minigameScreen->Apply();
  In::QueueKeypadTap(At({-200, 120}));
  // The finger rests exactly where the hand is heading, which would grab in the ordinary minigame,
  // so every frame is checked.
  In::Begin(2, At({-200, 120}));
  for (int i = 0; i < 180; ++i) {
    step();
    ASSERT_FALSE(host->handClicking);
  }
  EXPECT_NEAR(host->handPos.x, -200, 24);
  EXPECT_NEAR(host->handPos.y, 120, 24);
}

TEST_F(MinigameTouchInputTest, OnAPhoneTheGuideSaysHowToSteerByTouch) {
  eng::PlatformFacts phone = eng::Application::facts();
  phone.mobile = true;
  eng::Application::SetFacts(phone);
  const std::string hint = "\nDrag to aim \u00B7 Hold still to grab";
  for (bool keypad : {false, true}) {
    host->StartMinigame(std::make_unique<ProbeMinigame>(keypad), nullptr);
    const std::string& guide = host->guideText->text();
    // The length check comes first because the unsigned subtraction would wrap on a guide shorter
    // than the hint.
    bool hinted = guide.size() >= hint.size() && guide.compare(guide.size() - hint.size(), hint.size(), hint) == 0;
    EXPECT_EQ(hinted, !keypad) << guide;
    host->EndMinigame();
    step();
  }
}

}  // namespace
}  // namespace touchtest
