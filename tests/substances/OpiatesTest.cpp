// The body's opiate state over simulated time: the felt reception follows the
// dose at a limited rate, tolerance builds and fades, large amounts clear
// faster, antagonists cut the opiate, and the state ends by itself.
#include <gtest/gtest.h>

#include "body/Body.h"
#include "body/Limb.h"
#include "items/ItemsFixture.h"
#include "substances/Liquids.h"
#include "substances/Painkillers.h"

namespace {

class OpiatesTest : public itemstest::ItemsTest {
 protected:
  Painkillers* Dose(float amount, float tolerance) {
    auto* p = body->gameObject()->AddComponent<Painkillers>();
    p->opiateAmount = amount;
    p->opiateTolerance = tolerance;
    return p;
  }
  void Seconds(float s) { step(static_cast<int>(s * 50 + 0.5f), 0.02f); }
};

TEST_F(OpiatesTest, ReceptionClimbsAtFivePerSecondAsToleranceBuilds) {
  Painkillers* p = Dose(40, 0);
  Seconds(2);
  EXPECT_NEAR(p->actualOpiateReception, 10, 0.15f);
  EXPECT_NEAR(p->opiateTolerance, 0.16f, 0.01f);
  EXPECT_NEAR(p->opiateAmount, 40 - 2 * 0.059f, 0.005f);
  EXPECT_NEAR(body->opiateHappiness, p->actualOpiateReception, 0.11f);
  EXPECT_NEAR(p->consciousnessReduction(), 0.7f * p->actualOpiateReception, 1e-4);
}

TEST_F(OpiatesTest, LargeAmountsClearFasterAboveEachThreshold) {
  Painkillers* p = Dose(310, 310);
  Seconds(10);
  EXPECT_NEAR(p->opiateAmount, 310 - 8.39f, 0.05f);
  p->opiateAmount = 290;
  Seconds(10);
  EXPECT_NEAR(p->opiateAmount, 290 - 6.59f, 0.05f);
  // An antagonist removes 8 more a second while it lasts.
  p->opiateAmount = 90;
  p->antagonistAmount = 5;
  Seconds(10);
  EXPECT_NEAR(p->opiateAmount, 90 - 40 - 0.59f, 0.1f);
  EXPECT_FLOAT_EQ(p->antagonistAmount, 0);
}

TEST_F(OpiatesTest, PermanentAddictionKeepsToleranceAndWithdrawal) {
  Painkillers* p = Dose(0, 40);
  p->permanent = true;
  const float sickness = body->sicknessAmount;
  Seconds(12);
  EXPECT_FLOAT_EQ(p->opiateTolerance, 40);
  EXPECT_NEAR(p->actualOpiateReception, -40, 1e-3);
  EXPECT_NEAR(body->opiateHappiness, -66.4f, 1e-2);
  EXPECT_GT(body->sicknessAmount, sickness);
  EXPECT_EQ(body->GetComponent<Painkillers>(), p);
}

TEST_F(OpiatesTest, TheStateEndsWhenAmountAndToleranceAreGone) {
  Painkillers* p = Dose(0, 0);
  body->opiateHappiness = 12;
  step(1);
  EXPECT_EQ(body->GetComponent<Painkillers>(), nullptr);
  EXPECT_FLOAT_EQ(body->opiateHappiness, 0);
  (void)p;
}

TEST_F(OpiatesTest, ADoseRelievesPainOverTime) {
  Limb* arm = body->limbs[4];
  arm->pain = 80;
  Seconds(6);
  const float unaided = 80 - arm->pain;
  Liquids::Drink("painkillers", 10, body);  // 14 points
  arm->pain = 80;
  Seconds(6);
  // The reception climbs to 14 within 3 s: at least 0.3 x 14 x 3 s more relief.
  EXPECT_GT(80 - arm->pain, unaided + 12);
}

}  // namespace
