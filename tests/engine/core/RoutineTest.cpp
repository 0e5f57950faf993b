// Each kind of routine wait, nesting, and stopping with the owner.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

namespace {

struct Owner : eng::Component {
  std::vector<std::string> log;
};

class RoutineTest : public test::EngineTest {
 protected:
  // Made on first use and then reused, so the routine and the checks share one log. The pointer is
  // borrowed: the component belongs to its object.
  Owner* owner() {
    if (!owner_) owner_ = eng::GameObject::Create("Owner")->AddComponent<Owner>();
    return owner_;
  }
  Owner* owner_ = nullptr;
};

eng::Routine Frames(Owner* o) {
  o->log.push_back("start@" + std::to_string(eng::Time::frameCount()));
  co_await eng::NextFrame();
  o->log.push_back("next@" + std::to_string(eng::Time::frameCount()));
  co_await eng::NextFrame();
  o->log.push_back("next@" + std::to_string(eng::Time::frameCount()));
}

TEST_F(RoutineTest, RunsAtOnceThenOncePerFrame) {
  // Moves to frame 1 first, so the numbers in the log show the frame a part ran in.
  step(1);
  // StartRoutine runs the body up to its first co_await before it returns, so "start" is logged
  // without a step.
  owner()->StartRoutine(Frames(owner()));
  EXPECT_EQ(owner()->log, (std::vector<std::string>{"start@1"}));
  // Frames 2 and 3 resume the routine and finish it; frame 4 adds nothing.
  step(3);
  EXPECT_EQ(owner()->log, (std::vector<std::string>{"start@1", "next@2", "next@3"}));
}

eng::Routine Seconds(Owner* o, bool real) {
  if (real) co_await eng::WaitRealSeconds(1.0f);
  else co_await eng::WaitSeconds(1.0f);
  o->log.push_back("done");
}

TEST_F(RoutineTest, ScaledAndRealSeconds) {
  eng::Time::SetTimeScale(0.5f);
  auto* o = owner();
  struct Other : Owner {};
  auto* o2 = eng::GameObject::Create("O2")->AddComponent<Other>();
  o->StartRoutine(Seconds(o, false));
  o2->StartRoutine(Seconds(o2, true));
  step(55, 1.0f / 50);  // 1.1 s real, 0.55 s scaled
  EXPECT_TRUE(o->log.empty());
  EXPECT_EQ(o2->log.size(), 1u);
  step(50, 1.0f / 50);  // 2.1 s real, 1.05 s scaled
  EXPECT_EQ(o->log.size(), 1u);
}

TEST_F(RoutineTest, ZeroTimeScaleFreezesScaledWaitsOnly) {
  eng::Time::SetTimeScale(0);
  struct Other : Owner {};
  auto* o = owner();
  auto* o2 = eng::GameObject::Create("O2")->AddComponent<Other>();
  o->StartRoutine(Seconds(o, false));
  o2->StartRoutine(Seconds(o2, true));
  // Two real seconds, twice the wait, while scaled time stands still.
  step(120, 1.0f / 60);
  EXPECT_TRUE(o->log.empty());
  EXPECT_EQ(o2->log.size(), 1u);
}

// The flag is read through a pointer on later frames, so the caller's variable must outlive the
// wait.
eng::Routine Until(Owner* o, int* flag) {
  co_await eng::WaitUntil([flag] { return *flag == 1; });
  o->log.push_back("until");
  co_await eng::NextFixedStep();
  o->log.push_back(eng::Time::inFixedTimeStep() ? "fixed" : "not-fixed");
  co_await eng::EndOfFrame();
  o->log.push_back("eof");
}

TEST_F(RoutineTest, UntilFixedStepAndEndOfFrame) {
  int flag = 0;
  owner()->StartRoutine(Until(owner(), &flag));
  // The condition is tested again as frames pass, and the routine stays parked while the flag is
  // 0.
  step(5, 0.02f);
  EXPECT_TRUE(owner()->log.empty());
  flag = 1;
  // A short frame: the condition is met, but the wait for a fixed step that follows has to last
  // beyond it.
  step(1, 0.005f);
  EXPECT_EQ(owner()->log, (std::vector<std::string>{"until"}));
  step(1, 0.005f);  // no physics step yet (0.01 accumulated)
  step(2, 0.01f);   // a physics step, then the end of that frame
  EXPECT_EQ(owner()->log, (std::vector<std::string>{"until", "fixed", "eof"}));
}

eng::Routine Inner(Owner* o) {
  o->log.push_back("inner-a");
  co_await eng::NextFrame();
  o->log.push_back("inner-b");
}
eng::Routine Outer(Owner* o) {
  o->log.push_back("outer-a");
  // The inner routine starts within this call, and the outer one goes on in the same frame the
  // inner one ends.
  co_await Inner(o);
  o->log.push_back("outer-b");
}

TEST_F(RoutineTest, NestedRoutineRunsInPlace) {
  owner()->StartRoutine(Outer(owner()));
  EXPECT_EQ(owner()->log, (std::vector<std::string>{"outer-a", "inner-a"}));
  step(1);
  EXPECT_EQ(owner()->log, (std::vector<std::string>{"outer-a", "inner-a", "inner-b", "outer-b"}));
}

eng::Routine Forever(Owner* o) {
  for (;;) {
    o->log.push_back("tick");
    co_await eng::NextFrame();
  }
}

TEST_F(RoutineTest, StopByHandleAllAndWithOwner) {
  auto* o = owner();
  auto h = o->StartRoutine(Forever(o));
  step(2);
  // One tick from the start itself and one for each of the two steps.
  EXPECT_EQ(o->log.size(), 3u);
  o->StopRoutine(h);
  step(2);
  EXPECT_EQ(o->log.size(), 3u);

  o->StartRoutine(Forever(o));
  o->StartRoutine(Forever(o));
  o->StopAllRoutines();
  step(2);
  // Each of the two starts ticked once, 3 + 2 = 5, and the steps after the stop added none.
  EXPECT_EQ(o->log.size(), 5u);

  o->StartRoutine(Forever(o));
  o->gameObject()->SetActive(false);  // deactivation stops routines
  step(2);
  // Only the tick of the start is added; the steps with the object inactive add nothing.
  EXPECT_EQ(o->log.size(), 6u);
  o->gameObject()->SetActive(true);
  o->StartRoutine(Forever(o));
  eng::Engine::Destroy(o->gameObject());
  step(3);
  // The owner must not be read once it is destroyed, so the check asks the runner how many
  // routines it still holds.
  EXPECT_EQ(engine().routines().count(), 0u);
}

eng::Routine Throws(Owner*) {
  // Waiting a frame first makes the throw happen inside step, not inside StartRoutine.
  co_await eng::NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, ExceptionIsLoggedNotPropagated) {
  owner()->StartRoutine(Throws(owner()));
  EXPECT_NO_THROW(step(2));
  // The routine that threw is dropped by the runner and is not resumed again.
  EXPECT_EQ(engine().routines().count(), 0u);
}

}  // namespace
