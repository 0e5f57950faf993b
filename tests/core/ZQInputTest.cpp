#include <gtest/gtest.h>

#include "core/ZQGameplayUiInputGuard.h"
#include "core/ZQInput.h"
#include "core/ZQInputDriver.h"
#include "core/ZQPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using eng::KeyCode;

namespace {

class ZQInputTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    eng::Screen::SetSize(1000, 600);
    ZQInput::Bootstrap();
    step();
  }
  void TearDown() override {
    ZQGameplayUiInputGuard::overlays = {};
    test::EngineTest::TearDown();
  }
  eng::InputSystem& in() { return eng::InputSystem::current(); }
  void stepTo(int64_t frame) {
    while (eng::Time::frameCount() < frame) step();
  }
};

TEST_F(ZQInputTest, BootstrapMakesOneDriverObject) {
  ZQInput::Bootstrap();
  step();
  auto* go = eng::GameObject::Find(ZQInput::kDriverObjectName);
  ASSERT_NE(go, nullptr);
  EXPECT_NE(go->GetComponent<ZQGameplayUiInputGuard>(), nullptr);
  EXPECT_EQ(eng::Engine::FindObjectsOfType<ZQInputDriver>().size(), 1u);
  EXPECT_FALSE(eng::Input::simulateMouseWithTouches());
}

TEST_F(ZQInputTest, VirtualKeyEdgesAreSeenInTheFollowingFrameOnly) {
  stepTo(10);
  ZQInput::SetVirtualKey(KeyCode::W, true);
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::W));
  EXPECT_FALSE(ZQInput::GetKeyDown(KeyCode::W));
  ZQInput::SetVirtualKey(KeyCode::W, true);  // already held: no second edge
  step();
  ASSERT_EQ(eng::Time::frameCount(), 11);
  EXPECT_TRUE(ZQInput::GetKeyDown(KeyCode::W));
  step();
  EXPECT_FALSE(ZQInput::GetKeyDown(KeyCode::W));
  EXPECT_TRUE(ZQInput::VirtualDownFrame.empty());  // pruned by the driver
  // Press and release within one frame: both edges next frame, already not held.
  ZQInput::SetVirtualKey(KeyCode::Space, true);
  ZQInput::SetVirtualKey(KeyCode::Space, false);
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::Space));
  step();
  EXPECT_TRUE(ZQInput::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(ZQInput::GetKeyUp(KeyCode::Space));
  EXPECT_FALSE(ZQInput::GetMouseButton(3));
}

TEST_F(ZQInputTest, LeftStickGivesOneEdgePerCrossing) {
  int pad = in().ConnectGamepad("Pad");
  step();
  in().SetGamepadAxis(pad, eng::ToInt(eng::PadAxis::LeftX), -0.5f);
  step();
  EXPECT_TRUE(ZQInput::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(ZQInput::GetKeyDown(KeyCode::LeftArrow));
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::A));
  step();
  EXPECT_FALSE(ZQInput::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::LeftArrow));
  in().SetGamepadAxis(pad, eng::ToInt(eng::PadAxis::LeftX), -0.2f);
  step();
  EXPECT_TRUE(ZQInput::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::A));
  step();
  EXPECT_FALSE(ZQInput::GetKeyUp(KeyCode::A));

  // Pad buttons as keys: button 2 is both Mouse2 and T.
  in().SetGamepadButton(pad, 2, true);
  step();
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::T));
  EXPECT_TRUE(ZQInput::GetMouseButtonDown(2));
  EXPECT_TRUE(ZQInput::GetKeyDown(KeyCode::Mouse2));
  step();
  EXPECT_FALSE(ZQInput::GetKeyDown(KeyCode::T));
}

TEST_F(ZQInputTest, VirtualStickIsHeldButGivesNoEdges) {
  ZQInput::SetVirtualMoveAxis({-0.9f, 0});
  step();
  EXPECT_TRUE(ZQInput::GetKey(KeyCode::A));
  EXPECT_FALSE(ZQInput::GetKeyDown(KeyCode::A));
  EXPECT_FLOAT_EQ(ZQInput::GetAxisRaw("horizontal"), -0.9f);

  struct Row { eng::Vector2 in; eng::Vector2 stored; bool active; };
  const Row rows[] = {{{3, 4}, {0.6f, 0.8f}, true}, {{0.005f, 0.005f}, {0.005f, 0.005f}, false}, {{0, 0}, {0, 0}, false}};
  for (const auto& r : rows) {
    ZQInput::SetVirtualMoveAxis(r.in);
    EXPECT_NEAR(ZQInput::virtualMoveAxis.x, r.stored.x, 1e-6);
    EXPECT_NEAR(ZQInput::virtualMoveAxis.y, r.stored.y, 1e-6);
    EXPECT_EQ(ZQInput::useMoveAxis(), r.active);
    if (!r.active) {
      EXPECT_EQ(ZQInput::moveAxis().x, 0.0f);
    }
  }
  // Virtual A and D cancel, so the engine's axis answers; an unknown axis is 0.
  ZQInput::SetVirtualKey(KeyCode::A, true);
  ZQInput::SetVirtualKey(KeyCode::D, true);
  in().PressKey(KeyCode::RightArrow);
  step();
  EXPECT_EQ(ZQInput::GetAxisRaw("Horizontal"), 1.0f);
  EXPECT_EQ(ZQInput::GetAxisRaw("No Such Axis"), 0.0f);
  EXPECT_EQ(ZQInput::GetAxis("No Such Axis"), 0.0f);
}

TEST_F(ZQInputTest, FingerOnOverlayBlocksGameplayClicksButNotVirtualOnes) {
  // A chat button at the left edge.
  ZQGameplayUiInputGuard::overlays.chatOverlay = [](eng::Vector2 p) { return p.x < 100; };
  ZQInput::SetVirtualKey(KeyCode::W, true);
  in().SetMousePresent(true);
  in().SetMousePosition({500, 300});  // away from the overlay
  in().BeginTouch(4, {50, 300});
  step();
  EXPECT_TRUE(ZQInput::UiPointerIds.count(4));
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::W));  // the overlay touch let go of every virtual key
  step();
  EXPECT_TRUE(ZQInput::GetKeyUp(KeyCode::W));

  in().PressMouseButton(0);
  step();
  EXPECT_TRUE(eng::Input::GetMouseButtonDown(0));
  EXPECT_FALSE(ZQInput::GetMouseButtonDown(0));
  EXPECT_FALSE(ZQInput::GetMouseButton(0));
  ZQInput::SetVirtualKey(KeyCode::Mouse0, true);
  step();
  EXPECT_TRUE(ZQInput::GetMouseButtonDown(0));

  // After the finger lifts, the block holds 0.45 s of unscaled time, also when paused.
  ZQInput::SetVirtualKey(KeyCode::Mouse0, false);
  in().ReleaseMouseButton(0);
  in().EndTouch(4);
  step();
  EXPECT_TRUE(ZQInput::UiPointerIds.empty());
  eng::Time::SetTimeScale(0);
  in().PressMouseButton(0);
  step(1, 0.2f);
  EXPECT_FALSE(ZQInput::GetMouseButtonDown(0));
  in().ReleaseMouseButton(0);
  step(1, 0.3f);
  in().PressMouseButton(0);
  step(1, 0.01f);
  EXPECT_TRUE(ZQInput::GetMouseButtonDown(0));
}

TEST_F(ZQInputTest, FocusLossReleasesVirtualKeysAndCapturedTouches) {
  ZQInput::SetVirtualKey(KeyCode::D, true);
  ZQInput::SetVirtualMoveAxis({1, 0});
  ZQInput::BeginUiPointer(7);
  step();
  engine().SetApplicationFocus(false);
  EXPECT_FALSE(ZQInput::GetKey(KeyCode::D));
  EXPECT_FALSE(ZQInput::useMoveAxis());
  EXPECT_TRUE(ZQInput::UiPointerIds.empty());
  step();
  EXPECT_TRUE(ZQInput::GetKeyUp(KeyCode::D));
  engine().SetApplicationFocus(true);
}

TEST_F(ZQInputTest, PointerOwnershipBetweenMouseTouchAndStick) {
  // Nothing at all: the screen centre.
  EXPECT_EQ(ZQInput::mousePosition().x, 500);
  EXPECT_EQ(ZQInput::mousePosition().y, 300);
  // A moved mouse owns the pointer, and keeps it at rest: after 5 s without a move the
  // pointer is still where it was left.
  in().SetMousePresent(true);
  in().SetMousePosition({200, 100});
  step();
  EXPECT_EQ(ZQInput::mousePosition().x, 200);
  in().PressMouseButton(2);
  step(17, 0.3f);
  EXPECT_EQ(ZQInput::mousePosition().x, 200);
  EXPECT_EQ(ZQInput::mousePosition().y, 100);
  in().ReleaseMouseButton(2);
  // Once a touch has taken the pointer, a mouse at rest gives it up for 3 s after its last move;
  // button 2 alone does not keep it.
  in().BeginTouch(9, {300, 200});
  step();
  in().EndTouch(9);
  step(7, 0.3f);  // past the touch's 1.5 s
  EXPECT_EQ(ZQInput::mousePosition().x, 300);
  in().SetMousePosition({210, 100});
  step();
  EXPECT_EQ(ZQInput::mousePosition().x, 210);
  in().BeginTouch(10, {310, 200});
  step();
  in().EndTouch(10);
  in().PressMouseButton(2);
  step(11, 0.3f);
  EXPECT_EQ(ZQInput::mousePosition().x, 310);
  in().ReleaseMouseButton(2);
  // A touch places the virtual pointer (direct mode); the trackpad mode does not.
  in().BeginTouch(1, {640, 80});
  step();
  EXPECT_EQ(ZQInput::mousePosition().x, 640);
  in().EndTouch(1);
  step(2);
  ZQPrefs::SetInt(ZQInputDriver::kPointerModePref, 5);  // clamped to 1
  in().BeginTouch(2, {10, 10});
  step();
  EXPECT_EQ(ZQInput::mousePosition().x, 640);
  in().EndTouch(2);
  step(2);
  // The right stick moves the pointer 900 px/s beyond its dead zone; y up moves it down.
  int pad = in().ConnectGamepad("Pad");
  in().SetGamepadAxis(pad, eng::ToInt(eng::PadAxis::RightX), 0.15f);
  in().SetGamepadAxis(pad, eng::ToInt(eng::PadAxis::RightY), 0.1f);
  step();
  EXPECT_EQ(ZQInput::mousePosition().x, 640);
  in().SetGamepadAxis(pad, eng::ToInt(eng::PadAxis::RightX), 0.5f);
  in().SetGamepadAxis(pad, eng::ToInt(eng::PadAxis::RightY), 0.0f);
  step(1, 1.0f / 60);
  EXPECT_NEAR(ZQInput::mousePosition().x, 647.5f, 1e-3);
  EXPECT_EQ(ZQInput::mousePosition().y, 80);
}

TEST(ZQInputDriverMaxAbs, KeepsSignAndEarlierWinsTies) {
  EXPECT_EQ(ZQInputDriver::MaxAbs({}), 0.0f);
  EXPECT_EQ(ZQInputDriver::MaxAbs({0.2f, -0.7f, 0.5f}), -0.7f);
  EXPECT_EQ(ZQInputDriver::MaxAbs({0.5f, -0.5f}), 0.5f);
}

}  // namespace
