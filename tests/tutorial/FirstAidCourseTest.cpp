// The first-aid course in the real tutorial scene: what its first step sets,
// its keepers, and the fibrillation readout of the defibrillator lesson.
#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/ZQPrefs.h"
#include "tutorial/FirstAidCourse.h"
#include "TutorialFixture.h"

namespace tuttest {
namespace {

TEST(FirstAidReadoutTest, TheReadoutSwingsBetweenNoneAndNinetyFivePercentAndRoundsHalvesToEven) {
  EXPECT_FLOAT_EQ(FirstAidCourse::ReadoutFibrillation(0), 0);
  EXPECT_NEAR(FirstAidCourse::ReadoutFibrillation(100.0f / 14), 95, 1e-3);   // the top of the swing
  EXPECT_NEAR(FirstAidCourse::ReadoutFibrillation(200.0f / 14), 0, 1e-3);    // and back down
  EXPECT_NEAR(FirstAidCourse::ReadoutFibrillation(20), 95 * 0.8f, 1e-3);  // 280 wraps to 80, 20 from the top
  for (float t = 0; t <= 20; t += 0.05f) {
    const float v = FirstAidCourse::ReadoutFibrillation(t);
    EXPECT_GE(v, 0);
    EXPECT_LE(v, 95.0001f);
  }
  EXPECT_EQ(FirstAidCourse::ReadoutText(12.5f), "12%");
  EXPECT_EQ(FirstAidCourse::ReadoutText(13.5f), "14%");
  EXPECT_EQ(FirstAidCourse::ReadoutText(94.6f), "95%");
}

TEST_F(TutorialTest, TheFirstAidCourseLetsInjuriesActAndHoldsOffAStroke) {
  ZQPrefs::SetInt("deepestlayer", 1);
  Boot(FirstAidCourse::kCourseIndex);
  ASSERT_NE(tut().activeCourse, nullptr);
  EXPECT_EQ(tut().activeCourse->LocaleName(), "firstaidcourse");
  EXPECT_FALSE(tut().CourseLocked(FirstAidCourse::kCourseIndex));
  EXPECT_FALSE(tut().forcePlayerAlive);  // the injuries act for real
  body().strokeAmount = 40;
  step();
  EXPECT_EQ(body().strokeAmount, 0);
  // After the greeting the tour waits for the health panel (or the bark key): no claw strike yet.
  EXPECT_TRUE(StepUntil([&] { return tut().showHealthPanelHighlight; }, 1200));
  step(200);
  EXPECT_TRUE(tut().showHealthPanelHighlight);
  EXPECT_LT(body().limbs[4]->bleedAmount, 1);
  EXPECT_EQ(body().strokeAmount, 0);
}

}  // namespace
}  // namespace tuttest
