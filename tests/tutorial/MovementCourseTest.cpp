// The movement course in the real tutorial scene: its area built in the dark,
// the hard-fall rule with its reset to the checkpoint, and the body kept whole.
#include <gtest/gtest.h>

#include "body/Limb.h"
#include "core/Locale.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "items/Item.h"
#include "player/Climbable.h"
#include "player/GlobalDark.h"
#include "tutorial/MovementCourse.h"
#include "TutorialFixture.h"

namespace tuttest {
namespace {

class MovementCourseTest : public TutorialTest {
 protected:
  MovementCourse& course() { return *static_cast<MovementCourse*>(tut().activeCourse); }
  void Put(eng::Vector2 at, eng::Vector2 velocity) {
    body().transform().SetPosition({at.x, at.y, 0});
    body().SetVelocity(velocity);
  }
  bool Said(const char* key) { return tut().speakerTalker->currentString == Locale::GetOther(key); }
};

TEST_F(MovementCourseTest, AHardLandingGoesBackToTheCheckpointAndASoftOneGoesOn) {
  ZQPrefs::SetInt("deepestlayer", 2);
  Boot(MovementCourse::kCourseIndex);
  ASSERT_NE(tut().activeCourse, nullptr);
  ASSERT_EQ(tut().activeCourse->LocaleName(), "movementcourse");
  EXPECT_FALSE(tut().checkForEscape);
  // The area stands once the screen is black, with its ladders and the barrel.
  ASSERT_TRUE(StepUntil([] { return GlobalDark::main && !GlobalDark::main->IsDarkening(); }, 600));
  step(3);
  EXPECT_LT(BodyPos().x, -60);
  EXPECT_LT(BodyPos().y, -100);
  EXPECT_GE(Climbable::allClimbables().size(), 4u);
  bool barrel = false;
  for (Item* it : eng::Engine::FindObjectsOfType<Item>()) {
    if (it->id != "minibarrel") continue;
    step(30);  // it rests on its ledge
    const eng::Vector3 p = it->transform().position();
    barrel = p.x > -17 && p.x < -8 && p.y > -73 && p.y < -71;
  }
  EXPECT_TRUE(barrel);
  EXPECT_EQ(course().progress, 0);

  // On the tower the first checkpoint is reached.
  Put({-46, -53}, {});
  ASSERT_TRUE(StepUntil([&] { return course().progress == 1; }, 400));

  // Straight off the tower into the bottom: back on the tower, healed.
  body().limbs[6]->skinHealth = 20;
  Put({-20, -100}, {0, -60});
  ASSERT_TRUE(StepUntil([&] { return BodyPos().y > -60; }, 60));
  EXPECT_NEAR(BodyPos().x, -46, 1);
  EXPECT_FLOAT_EQ(body().limbs[6]->skinHealth, 100);
  EXPECT_FALSE(Said("tutmove4"));

  // A slow arrival at the bottom is the lesson learnt.
  Put({-10, -104.9f}, {});
  ASSERT_TRUE(StepUntil([&] { return Said("tutmove4"); }, 120));
  EXPECT_LT(BodyPos().y, -105);

  // A bone broken on the way is mended at once.
  body().limbs[6]->BreakBone();
  step(2);
  EXPECT_FALSE(body().limbs[6]->broken);
}

}  // namespace
}  // namespace tuttest
