// The scarf's chain: simulated time follows game time at any frame rate, the
// chain hangs and rests on the ground from its third point on, and snaps back
// to its object after a jump.
#include <gtest/gtest.h>

#include "engine/render/LineRenderer.h"
#include "items/ItemsFixture.h"
#include "items/ScarfPhysics.h"

namespace {

class ScarfPhysicsTest : public itemstest::ItemsTest {
 protected:
  ScarfPhysics* scarf = nullptr;
  Item* item = nullptr;
  void SetUp() override {
    ItemsTest::SetUp();
    item = Spawn("scarf", {0, 3});
    item->GetComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Static);
    scarf = item->GetComponent<ScarfPhysics>();
    step(1);
  }
};

TEST_F(ScarfPhysicsTest, SimulatedTimeFollowsGameTimeAtAnyFrameRate) {
  ASSERT_NE(scarf, nullptr);
  const float h = 1 / scarf->updateRate;
  for (float fps : {30.0f, 240.0f}) {
    for (int i = 0; i < static_cast<int>(fps); ++i) {
      step(1, 1 / fps);
      EXPECT_GE(scarf->timestep, 0);
      EXPECT_LE(scarf->timestep, h + 1e-6f) << fps;  // the remainder is carried, never more than a step
    }
  }
  EXPECT_EQ(scarf->points.size(), static_cast<size_t>(scarf->pointAmount));
  EXPECT_EQ(scarf->pointRenderer->positionCount(), scarf->pointAmount);
}

TEST_F(ScarfPhysicsTest, HangsRestsOnTheGroundAndSnapsBackAfterAJump) {
  eng::Physics2D::SetGravity({0, -20});
  // Ground just below the object: the chain is longer than the gap.
  Wall({0, 2}, {6, 1});  // top at y = 2.5
  step(120);
  const float top = 2.5f;
  for (size_t i = 2; i < scarf->points.size(); ++i) EXPECT_GE(scarf->points[i].y, top - 0.05f) << i;
  // The chain lies beside the object, within its length.
  const float length = scarf->maxDistance * scarf->refSize * static_cast<float>(scarf->pointAmount);
  for (const eng::Vector2& p : scarf->points) EXPECT_LE(eng::Vector2::Distance(p, {0, 3}), length + 0.5f);

  item->transform().SetPosition(eng::Vector2{30, 3});
  step(1);
  for (const eng::Vector2& p : scarf->points) EXPECT_LT(eng::Vector2::Distance(p, {30, 3}), 0.5f);
}

}  // namespace
