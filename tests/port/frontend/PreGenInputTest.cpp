// One press, one step: the story's frame update and GUI pass share one press a frame.
#include <gtest/gtest.h>

#include "engine/gui/GuiEvent.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "port/frontend/ZQPreGenInput.h"
#include "support/EngineFixture.h"

namespace {

class PreGenInputTest : public test::EngineTest {
 protected:
  eng::InputSystem& in() { return eng::InputSystem::current(); }
};

TEST_F(PreGenInputTest, TwoFingersOrAKeySeenTwiceInAFrameGiveOnePress) {
  step();
  EXPECT_FALSE(ZQPreGenInput::PressedThisFrame());  // nothing pressed
  in().BeginTouch(1, {100, 100});
  in().BeginTouch(2, {300, 100});
  step();
  EXPECT_TRUE(ZQPreGenInput::PressedThisFrame());
  EXPECT_FALSE(ZQPreGenInput::PressedThisFrame());
  eng::Event ret = eng::Event::Key(eng::EventType::KeyDown, eng::ToInt(eng::KeyCode::Return));
  EXPECT_FALSE(ZQPreGenInput::IsOnGuiPress(&ret));  // the frame's press is taken
  step();
  EXPECT_FALSE(ZQPreGenInput::PressedThisFrame());  // fingers held: no new press
  // In the GUI pass: a key-down of Return counts once and is used up; other events never.
  eng::Event move = eng::Event::Mouse(eng::EventType::MouseMove, {10, 10});
  EXPECT_FALSE(ZQPreGenInput::IsOnGuiPress(&move));
  eng::Event right = eng::Event::Mouse(eng::EventType::MouseDown, {10, 10}, 1);
  EXPECT_FALSE(ZQPreGenInput::IsOnGuiPress(&right));
  EXPECT_FALSE(ZQPreGenInput::IsOnGuiPress(nullptr));
  EXPECT_TRUE(ZQPreGenInput::IsOnGuiPress(&ret));
  EXPECT_EQ(ret.type, eng::EventType::Used);
  eng::Event again = eng::Event::Key(eng::EventType::KeyDown, eng::ToInt(eng::KeyCode::Return));
  EXPECT_FALSE(ZQPreGenInput::IsOnGuiPress(&again));
  EXPECT_FALSE(ZQPreGenInput::PressedThisFrame());
  in().EndTouch(1);
  in().EndTouch(2);
  in().PressKey(eng::KeyCode::Space);
  step();
  EXPECT_TRUE(ZQPreGenInput::PressedThisFrame());
}

}  // namespace
