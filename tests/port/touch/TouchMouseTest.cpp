#include <gtest/gtest.h>

#include "body/BodyServices.h"
#include "body/Limb.h"
#include "engine/input/KeyCode.h"
#include "items/InvButton.h"
#include "items/Item.h"
#include "engine/core/Templates.h"
#include "minigames/MinigameBase.h"
#include "port/touch/ProbeMinigame.h"
#include "port/touch/TouchFixture.h"
#include "port/touch/ZQMobileMinigameInput.h"
#include "port/touch/ZQTouchButton.h"

namespace touchtest {
namespace {

using eng::KeyCode;
const int kAttack = eng::ToInt(KeyCode::Mouse0);
const int kInteract = eng::ToInt(KeyCode::Mouse1);

class TouchMouseTest : public TouchSceneTest {
 protected:
  // Requests of a cue by name ("ControlPressed", whatever its key) or in full ("ControlPressed:323").
  int Haptics(const std::string& cue) {
    int n = 0;
    for (const auto& h : body_services::RecentHaptics())
      n += (cue.find(':') == std::string::npos ? h.substr(0, h.find(':')) : h) == cue ? 1 : 0;
    return n;
  }
  static std::string Press(int key) { return "ControlPressed:" + std::to_string(key); }
  eng::Vector2 Pointer() {
    eng::Vector3 p = ZQInput::mousePosition();
    return {p.x, p.y};
  }
  // A spot of open air on screen, clear of the on-screen controls, the zoom control
  // (top centre) and the player.
  eng::Vector2 Air() { return Screen(BodyPos() + eng::Vector2{-8, 6}); }
  void Lift(int finger) {
    in().EndTouch(finger);
    step();
  }
  void WaitPastDoubleTap() { step(30); }
};

TEST_F(TouchMouseTest, ATapAttacksTheBlockUnderTheFinger) {
  eng::Vector2Int c = world->WorldToBlockPos(eng::Vector2(body->limb(1)->transform().position()));
  c.x += 2;
  world->SetBlock(c, 1);
  world->UpdateWorld();
  step();
  eng::Vector2 at = Screen(world->BlockToWorldPos(c));
  body->attackCooldown = 0;
  body->stamina = 100;
  in().BeginTouch(1, at);
  step(3);
  in().EndTouch(1);
  step();
  // The attack bind is held for two frames at the lift position.
  EXPECT_TRUE(ZQInput::GetKey(kAttack));
  EXPECT_EQ(Pointer(), at);
  step(2);
  EXPECT_FALSE(ZQInput::GetKey(kAttack));
  EXPECT_TRUE(world->GetBlockDamage(c) != nullptr || world->GetBlock(c) == 0);
}

TEST_F(TouchMouseTest, GesturesByTimeAndMovement) {
  const float t = ZQMobileTouchMouse::DragThreshold();
  ASSERT_FLOAT_EQ(t, 34);
  struct Case {
    const char* name;
    int framesBeforeMove;  // held still
    float move;            // then moved this far in one frame
    int framesAfter;
    bool interact;  // the item-interaction bind is held before the lift
  };
  const Case cases[] = {
      {"tap", 5, 0, 0, false},
      {"long press", 20, 0, 2, true},
      {"drag after 0.075 s", 6, 40, 1, true},
      {"quick flick is a tap", 1, 40, 1, false},
      {"slow small move", 10, 20, 1, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WaitPastDoubleTap();
    eng::Vector2 start = Air();
    in().BeginTouch(2, start);
    step(k.framesBeforeMove);
    eng::Vector2 end = start + eng::Vector2{k.move, 0};
    if (k.move > 0) in().MoveTouch(2, end);
    step(k.framesAfter + 1);
    EXPECT_EQ(ZQInput::GetKey(kInteract), k.interact);
    EXPECT_FALSE(ZQInput::GetKey(kAttack));
    Lift(2);
    EXPECT_FALSE(ZQInput::GetKey(kInteract));
    EXPECT_EQ(ZQInput::GetKey(kAttack), !k.interact);  // a tap pulses the attack
    EXPECT_EQ(Pointer(), end);
    step(3);
  }
}

TEST_F(TouchMouseTest, QuickTapsFarApartAttackEachButBuzzOnce) {
  body_services::ClearRecent();
  eng::Vector2 p = Air();
  Tap(1, p);
  Tap(1, p + eng::Vector2{200, 0});  // too far for a double tap
  EXPECT_FALSE(ZQMobileTouchMouse::instance->activeGesture.has_value());
  EXPECT_TRUE(ZQInput::GetKey(kAttack));
  EXPECT_EQ(Haptics("ControlPressed"), 1);  // the second came within 0.075 s
  step(10);
  Tap(1, p + eng::Vector2{-200, 0});
  EXPECT_EQ(Haptics(Press(kAttack)), 2);  // the attack key's cue
}

TEST_F(TouchMouseTest, TheLongPressIsSeenWhereTheTouchBeganThenFollowsTheFinger) {
  eng::Vector2 start = Air();
  body_services::ClearRecent();
  in().BeginTouch(3, start);
  step(10);
  in().MoveTouch(3, start + eng::Vector2{10, 0});
  step(8);  // past 0.3 s: the press starts with the pointer frozen at the start
  for (int i = 0; i < 6 && !ZQInput::GetKey(kInteract); ++i) step();
  ASSERT_TRUE(ZQInput::GetKey(kInteract));
  EXPECT_EQ(Pointer(), start);
  EXPECT_EQ(Haptics(Press(kInteract)), 1);
  step();
  EXPECT_EQ(Pointer(), start);  // through the frame after as well
  step();
  EXPECT_EQ(Pointer(), (start + eng::Vector2{10, 0}));
  Lift(3);
  EXPECT_FALSE(ZQInput::GetKey(kInteract));
  EXPECT_EQ(Haptics("UiTick"), 1);
}

TEST_F(TouchMouseTest, ASecondQuickTapHoldsTheAttackAndAThirdIsPlainAgain) {
  eng::Vector2 p = Air();
  body_services::ClearRecent();
  Tap(4, p);
  step();
  Tap(4, p + eng::Vector2{3, 0}, 1);  // an instant second tap: no second tap haptic
  EXPECT_EQ(Haptics(Press(kAttack)), 2);  // the first tap and the hold
  step(3);
  in().BeginTouch(4, p);
  step();
  EXPECT_FALSE(ZQInput::GetKey(kAttack));  // the chain ended with the second: a third begins plain
  Lift(4);
  WaitPastDoubleTap();

  Tap(5, p);
  step(2);
  in().BeginTouch(5, p + eng::Vector2{10, 0});
  step(25);  // held: the attack stays down, no item interaction
  EXPECT_TRUE(ZQInput::GetKey(kAttack));
  EXPECT_FALSE(ZQInput::GetKey(kInteract));
  in().MoveTouch(5, p + eng::Vector2{80, 0});
  step();
  EXPECT_EQ(Pointer(), (p + eng::Vector2{80, 0}));
  Lift(5);
  EXPECT_FALSE(ZQInput::GetKey(kAttack));
  step(3);
  Tap(5, p);  // the third quick touch is a plain tap
  EXPECT_FALSE(ZQMobileTouchMouse::instance->activeGesture.has_value());
  EXPECT_TRUE(ZQInput::GetKey(kAttack));
  step(3);
  EXPECT_FALSE(ZQInput::GetKey(kAttack));
}

TEST_F(TouchMouseTest, ControlsKeepTheirTouchesAndACancelledTouchDoesNothing) {
  in().BeginTouch(6, Centre(Arrow("\u25B6")));
  step(2);
  EXPECT_FALSE(ZQMobileTouchMouse::instance->activeGesture.has_value());
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::D));
  Lift(6);

  WaitPastDoubleTap();
  body_services::ClearRecent();
  in().BeginTouch(7, Air());
  step(25);
  ASSERT_TRUE(ZQInput::GetKey(kInteract));
  in().CancelTouch(7);
  step();
  EXPECT_FALSE(ZQInput::GetKey(kInteract));
  EXPECT_FALSE(ZQInput::GetKey(kAttack));
  EXPECT_EQ(Haptics("UiTick"), 0);

  // Leaving the game scene in the middle of a hold lets go of it.
  in().BeginTouch(8, Air());
  step(25);
  ASSERT_TRUE(ZQInput::GetKey(kInteract));
  eng::Engine::RegisterScene("Touch Test Elsewhere", [](eng::Scene&) {});
  engine().LoadSceneNow("Touch Test Elsewhere");
  step();
  EXPECT_FALSE(ZQInput::GetKey(kInteract));
}

TEST_F(TouchMouseTest, InAMinigameTouchesSteerTheHandAndTheKeypadQueuesEveryTap) {
  ASSERT_NE(MinigameBase::main, nullptr);
  MinigameBase::main->StartMinigame(std::make_unique<ProbeMinigame>(true), nullptr);
  step(30);
  body_services::ClearRecent();
  eng::Vector2 a{900, 500}, b{1000, 600};
  in().BeginTouch(1, a);
  step();
  in().BeginTouch(2, b);
  step();
  EXPECT_EQ(ZQMobileMinigameInput::KeypadTapQueue.size(), 2u);
  EXPECT_TRUE(ZQMobileMinigameInput::DirectActive);  // the first is also the direct touch
  EXPECT_EQ(ZQMobileMinigameInput::FingerId, 1);
  EXPECT_EQ(Haptics("ControlPressed"), 0);
  EXPECT_FALSE(ZQInput::GetKey(kAttack));
  EXPECT_TRUE(ZQInput::UiPointerIds.count(1));  // gameplay leaves the minigame's finger alone
  in().EndTouch(1);
  in().EndTouch(2);
  step();
  EXPECT_FALSE(ZQMobileMinigameInput::DirectActive);
  EXPECT_FALSE(ZQInput::UiPointerIds.count(1));
  MinigameBase::main->EndMinigame();
  step();
  EXPECT_FALSE(ZQMobileMinigameInput::HasKeypadTap());  // the end of a minigame clears the queue
}

TEST_F(TouchMouseTest, DragThresholdFollowsTheScreenDensity) {
  for (auto [dpi, px] : {std::pair{0.0f, 34.0f}, std::pair{160.0f, 28.0f}, std::pair{500.0f, 45.0f},
                         std::pair{800.0f, 58.0f}}) {
    eng::Screen::SetDpi(dpi);
    EXPECT_FLOAT_EQ(ZQMobileTouchMouse::DragThreshold(), px) << dpi;
  }
}

TEST_F(TouchMouseTest, ADragCarriesAnItemFromTheGroundIntoAHand) {
  in().PressKey(KeyCode::Tab);
  step();
  in().ReleaseKey(KeyCode::Tab);
  step(60);  // the ring grows to full size
  eng::ui::Canvas::ForceUpdateCanvases();
  ASSERT_TRUE(pc->radialOpen);
  InvButton* hand = pc->radialSlotButtons.at(0);
  eng::GameObject* go = eng::Templates::Instantiate("bandage", BodyPos() + eng::Vector2{2, 0.5f}, 0);
  ASSERT_NE(go, nullptr);
  Item* item = go->GetComponent<Item>();
  step(60);  // it settles on the floor
  Drag(9, Screen(item->transform().position()), Centre(hand));
  EXPECT_EQ(body->GetItem(0), item);
}

}  // namespace
}  // namespace touchtest
