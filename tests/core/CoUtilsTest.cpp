/*
 * Runs timed operations, named by string ids, through simulated frames and checks how often their
 * action ran and how much duration is left. An action runs at once on start and again after a full
 * second while duration remains. The tests start an operation, advance scaled time with seconds(),
 * then read the counter and the duration.
 */
#include <gtest/gtest.h>

#include "core/CoUtils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace {

class CoUtilsTest : public test::EngineTest {
 protected:
  // Whole seconds of scaled time in 0.1 s frames.
  void seconds(float s) { step(static_cast<int>(s * 10 + 0.5f), 0.1f); }
};

TEST_F(CoUtilsTest, CallsOncePerSecondForCeilOfTheDuration) {
  struct Row { float duration; int calls; };
  // A duration of 2.5 gives calls at 0, 1 and 2 seconds; 0.2 still gets its starting call, and 0
  // or less gets none.
  const Row rows[] = {{3, 3}, {2.5f, 3}, {0, 0}, {-1, 0}, {0.2f, 1}};
  for (const auto& r : rows) {
    int calls = 0;
    std::string id = "op" + std::to_string(r.duration);
    CoUtils::DoTimedOp(id, [&] { ++calls; }, r.duration);
    seconds(6);
    EXPECT_EQ(calls, r.calls) << r.duration;
    EXPECT_EQ(CoUtils::DurationOf(id), 0.0f);
  }
}

TEST_F(CoUtilsTest, DurationReadsBetweenCallsAndAddingExtendsTheSameRoutine) {
  int f = 0, g = 0;
  CoUtils::DoTimedOp("x", [&] { ++f; }, 3);
  EXPECT_EQ(f, 1);  // at once
  EXPECT_EQ(CoUtils::DurationOf("x"), 3);
  seconds(1.05f);
  EXPECT_EQ(f, 2);
  EXPECT_EQ(CoUtils::DurationOf("x"), 2);
  // The new time joins the 2 seconds left, giving 7, and the first action stays: g is never
  // called.
  CoUtils::DoTimedOp("x", [&] { ++g; }, 5);
  EXPECT_EQ(CoUtils::DurationOf("x"), 7);
  EXPECT_EQ(CoUtils::HighestDurationOf("x"), 7);
  // Taking 100 from 7 stops at 0 instead of going negative, while the highest duration keeps its
  // peak of 7.
  EXPECT_TRUE(CoUtils::ReduceDuration("x", 100));
  EXPECT_EQ(CoUtils::DurationOf("x"), 0);
  EXPECT_EQ(CoUtils::HighestDurationOf("x"), 7);
  seconds(1);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(f, 2);
  EXPECT_FALSE(CoUtils::AddDuration("x", 1));  // removed at the tick
  EXPECT_FALSE(CoUtils::SetDuration("nope", 1));
  EXPECT_EQ(CoUtils::HighestDurationOf("nope"), 0);
}

TEST_F(CoUtilsTest, StopEndsAtTheNextTickWithoutAnotherCall) {
  int calls = 0;
  CoUtils::DoTimedOp("s", [&] { ++calls; }, 10);
  EXPECT_TRUE(CoUtils::Stop("s"));
  seconds(3);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(CoUtils::instance()->activeOps.empty());
}

TEST_F(CoUtilsTest, TimersCountScaledTime) {
  int calls = 0;
  CoUtils::DoTimedOp("slow", [&] { ++calls; }, 3);
  eng::Time::SetTimeScale(0.5f);
  // At half speed 1.5 seconds of frames count as 0.75, short of the second call; 0.6 more brings
  // 1.05.
  seconds(1.5f);
  EXPECT_EQ(calls, 1);
  seconds(0.6f);
  EXPECT_EQ(calls, 2);
}

TEST_F(CoUtilsTest, SceneChangeAndCancelAllStopEverything) {
  int calls = 0;
  CoUtils::DoTimedOp("drug", [&] { ++calls; }, 10);
  eng::Engine::RegisterScene("NextScene", [](eng::Scene&) {});
  engine().LoadScene("NextScene");
  seconds(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(CoUtils::DurationOf("drug"), 0);
  EXPECT_NE(eng::GameObject::Find(CoUtils::kObjectName), nullptr);  // kept across the load

  // A full heal from inside an effect cancels its own timer safely.
  CoUtils::DoTimedOp("other", [&] { ++calls; }, 5);
  CoUtils::DoTimedOp("heal", [&] { ++calls; CoUtils::CancelAll(); }, 5);
  seconds(3);
  EXPECT_EQ(calls, 3);  // each once, at its start
  EXPECT_TRUE(CoUtils::instance()->activeOps.empty());
}

TEST_F(CoUtilsTest, FailingActionEndsItsRoutineAndLeavesItsEntry) {
  CoUtils::DoTimedOp("bad", [] { throw std::runtime_error("effect failed"); }, 4);
  seconds(2);
  EXPECT_EQ(CoUtils::DurationOf("bad"), 4);
  // The entry outlived its routine, so this adds to it: 4 + 1 = 5.
  CoUtils::DoTimedOp("bad", nullptr, 1);
  EXPECT_EQ(CoUtils::DurationOf("bad"), 5);
  CoUtils::DoTimedOp("count", nullptr, 2);  // no action: only counts down
  seconds(2.1f);
  EXPECT_EQ(CoUtils::DurationOf("count"), 0);
}

}  // namespace
