// The sandbox in the real tutorial scene: the move out of the facility after
// the fade, the dispensed terminal and its console, and no guard rails.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/ConsoleScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "player/GlobalDark.h"
#include "tutorial/SandboxCourse.h"
#include "tutorial/TerminalScript.h"
#include "TutorialFixture.h"

namespace tuttest {
namespace {

TEST_F(TutorialTest, TheSandboxMovesTheBodyOnlyInTheDarkAndDropsAWorkingTerminal) {
  Boot(SandboxCourse::kCourseIndex);
  ASSERT_NE(tut().activeCourse, nullptr);
  EXPECT_EQ(tut().activeCourse->LocaleName(), "sandbox");
  EXPECT_FALSE(tut().checkForEscape);
  EXPECT_FALSE(tut().forcePlayerAlive);
  // While the screen darkens the body stays in the facility.
  ASSERT_NE(GlobalDark::main, nullptr);
  ASSERT_TRUE(GlobalDark::main->IsDarkening());
  while (GlobalDark::main->IsDarkening()) {
    EXPECT_GT(BodyPos().y, -10);
    step();
  }
  step(2);
  EXPECT_LT(BodyPos().y, -100);
  EXPECT_FALSE(body().forceWalk);

  // The claw brings the terminal and lets it go at (-4, -107.5); it settles on the floor.
  TerminalScript* terminal = nullptr;
  ASSERT_TRUE(StepUntil(
      [&] {
        terminal = eng::Engine::FindObjectOfType<TerminalScript>();
        return terminal && !tut().grabInfo.transform;
      },
      1200));
  step(60);
  const eng::Vector3 at = terminal->transform().position();
  EXPECT_NEAR(at.x, -4, 0.01f);
  EXPECT_NEAR(at.y, -108, 0.05f);
  EXPECT_FLOAT_EQ(tut().armSpeedMultiplier, 1);
  // Outside the bounds, and yet no escape: the sandbox keeps its course.
  EXPECT_FALSE(tut().escapeSequenceActive);
  EXPECT_EQ(tut().activeCourse->LocaleName(), "sandbox");

  // Using the terminal opens the console with the welcome line, once.
  ConsoleScript* console = ConsoleScript::instance;
  ASSERT_NE(console, nullptr);
  ASSERT_FALSE(console->active);
  auto welcomes = [&] {
    return std::count_if(console->logs.begin(), console->logs.end(),
                         [](const std::string& l) { return l.find("Welcome to the console!") != std::string::npos; });
  };
  terminal->gameObject()->SendMessage("OnUse", {}, eng::SendMessageOptions::DontRequireReceiver);
  EXPECT_TRUE(console->active);
  EXPECT_EQ(welcomes(), 1);
  terminal->OnUse();
  EXPECT_TRUE(console->active);
  EXPECT_EQ(welcomes(), 1);
}

}  // namespace
}  // namespace tuttest
