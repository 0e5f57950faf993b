// The jointed chain's solve: reachable and unreachable targets, and a one-segment chain.
#include <gtest/gtest.h>

#include "creatures/IKHandle.h"
#include "engine/core/GameObject.h"
#include "support/EngineFixture.h"

namespace {

class IKHandleTest : public test::EngineTest {
 protected:
  IKHandle* Chain(int n, float len) {
    auto* go = eng::GameObject::Create("Chain");
    auto* ik = go->AddComponent<IKHandle>();
    for (int i = 0; i < n; ++i) ik->segments.push_back({{0, -len * (i + 1)}, len});
    ik->RecalculateLength();
    return ik;
  }
};

TEST_F(IKHandleTest, TheLastJointSitsOnTheTargetAndTheChainKeepsItsLengths) {
  struct Case {
    eng::Vector2 target;
    bool reachable;
  } cases[] = {{{3, -2}, true}, {{40, 5}, false}};
  for (const Case& c : cases) {
    IKHandle* ik = Chain(4, 2);
    EXPECT_FLOAT_EQ(ik->maxLength(), 8);
    ik->targetPos = c.target;
    for (int i = 0; i < 30; ++i) ik->UpdateIK();
    const auto& s = ik->segments;
    EXPECT_EQ(s.back().pos, c.target);
    // The first segments keep their length from the root and from each other.
    EXPECT_NEAR(s[0].pos.magnitude(), 2, 1e-3);
    for (size_t i = 1; i + 1 < s.size(); ++i) EXPECT_NEAR(eng::Vector2::Distance(s[i].pos, s[i - 1].pos), 2, 1e-3);
    const float last = eng::Vector2::Distance(s[3].pos, s[2].pos);
    if (c.reachable) {
      EXPECT_NEAR(last, 2, 0.05f);
    } else {
      EXPECT_GT(last, 2);  // stretched toward the target, the rest in a line
      const eng::Vector2 dir = c.target.normalized();
      EXPECT_NEAR(s[2].pos.x / s[2].pos.magnitude(), dir.x, 1e-3);
    }
  }
  IKHandle* one = Chain(1, 2);
  const eng::Vector2 before = one->segments[0].pos;
  one->targetPos = {5, 5};
  one->UpdateIK();
  EXPECT_EQ(one->segments[0].pos, before);  // a single segment is not solved
}

}  // namespace
