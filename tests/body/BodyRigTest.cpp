// The body's animated rig: the controllers' states follow their parameters,
// the walking clips step on time and their feet keep pace with the ground, the
// standing pose follows the bones, the body sits down when idle and stands up
// without a jump of its limbs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "body/BodyRig.h"
#include "body/MovementFixture.h"
#include "body/TailScript.h"
#include "engine/render/Animator.h"

namespace {

class BodyRigTest : public movetest::MovementTest {
 protected:
  static int Steps() {
    int n = 0;
    for (const auto& s : body_services::RecentSounds()) n += s.clip.rfind("footstep/", 0) == 0;
    return n;
  }
  static BonePose Bone(Body* b, size_t i) {
    BonePose p;
    EXPECT_TRUE(body_rig::Pose(b->limbs, i, &p));
    return p;
  }
};

struct TransitionCase {
  const char* name;
  bool arms;
  const char* from;
  std::function<void(eng::Animator&)> set;
  const char* to;
};

TEST_F(BodyRigTest, TheControllersStatesFollowTheirParameters) {
  using A = eng::Animator;
  const TransitionCase cases[] = {
      {"leaving the ground upward", false, "Grounded", [](A& a) { a.SetBool("grounded", false), a.SetFloat("UpSpeed", 8); }, "Airborne"},
      {"falling off a ledge", false, "Grounded", [](A& a) { a.SetBool("grounded", false), a.SetFloat("UpSpeed", -6); }, "Airborne"},
      {"a bump underfoot stays grounded", false, "Grounded", [](A& a) { a.SetBool("grounded", false), a.SetFloat("UpSpeed", -1); }, "Grounded"},
      {"landing", false, "Airborne", [](A& a) { a.SetBool("grounded", true); }, "Grounded"},
      {"taking hold of a ladder", false, "Grounded", [](A& a) { a.SetBool("climbing", true); }, "Climb"},
      {"letting go of it", false, "Climb", [](A& a) { a.SetBool("climbing", false); }, "Grounded"},
      {"off the wall in the air", false, "Wall", [](A& a) { a.SetBool("grounded", false), a.SetInteger("wallSide", 0); }, "Airborne"},
      {"down the wall to the floor", false, "Wall", [](A& a) { a.SetBool("grounded", true), a.SetInteger("wallSide", 1); }, "Grounded"},
      {"still on the wall", false, "Wall", [](A& a) { a.SetBool("grounded", false), a.SetInteger("wallSide", 2); }, "Wall"},
      {"a workout stopped", false, "ExperimentPushups", [](A& a) { a.SetBool("exercising", false); }, "Grounded"},
      {"a workout going on", false, "ExperimentSquats", [](A& a) { a.SetBool("exercising", true); }, "ExperimentSquats"},
      {"sitting stays seated", false, "ExperimentSit", [](A&) {}, "ExperimentSit"},
      {"drawing a gun", true, "Grounded", [](A& a) { a.SetBool("gun", true); }, "Gun"},
      {"putting it away", true, "Gun", [](A& a) { a.SetBool("gun", false); }, "Grounded"},
      {"arms in the air", true, "Grounded", [](A& a) { a.SetBool("grounded", false), a.SetFloat("UpSpeed", 10); }, "Airborne"},
      {"arms on a ladder", true, "Gun", [](A& a) { a.SetBool("gun", false), a.SetBool("climbing", true); }, "Climb"},
  };
  Body* b = Spawn(0);
  for (const auto& c : cases) {
    eng::Animator& a = c.arms ? *b->armsAnimator : *b->bodyAnimator;
    a.SetController(c.arms ? body_rig::ArmsController() : body_rig::BodyController());
    if (a.HasParameter("exercising")) a.SetBool("exercising", true);
    a.Play(c.from, 0);
    c.set(a);
    a.Advance(0.05f);
    EXPECT_TRUE(a.GetCurrentAnimatorStateInfo().IsName(c.to))
        << c.name << ": in " << a.GetCurrentAnimatorStateInfo().name << ", expected " << c.to;
  }
  // The swing of the arms plays once and returns to the arms' own locomotion.
  eng::Animator& arms = *b->armsAnimator;
  arms.SetController(body_rig::ArmsController());
  arms.Play("ArmsSwing", 0);
  arms.Advance(0.2f);
  EXPECT_TRUE(arms.GetCurrentAnimatorStateInfo().IsName("ArmsSwing"));
  arms.Advance(0.3f);
  EXPECT_TRUE(arms.GetCurrentAnimatorStateInfo().IsName("Grounded"));
}

// With only the rig advancing, the foot on the ground moves back at the
// forward speed: at every blend of standing, walking and running, forward and
// backward, upright and crouched.
TEST_F(BodyRigTest, TheFeetOnTheGroundMoveBackAtTheBodysSpeed) {
  Body* b = Spawn(0);
  eng::Animator& a = *b->bodyAnimator;
  struct Case {
    float speed, crouch;
  } cases[] = {{2, 0}, {4, 0}, {6.5f, 0}, {9, 0}, {-4, 0}, {-9, 0}, {3, 10000}, {4.5f, 10000}, {-4.5f, 10000}};
  const float soleY = Bone(b, 11).pos.y;  // the standing foot rests on the ground
  for (const auto& c : cases) {
    a.Play("Grounded", 0);
    a.SetFloat("ForwardSpeed", c.speed);
    a.SetFloat("CrouchAmount", c.crouch);
    a.SetBool("grounded", true);
    constexpr float dt = 1.0f / 240;
    double moved = 0, time = 0;
    BonePose last[2] = {Bone(b, 11), Bone(b, 14)};
    for (int i = 0; i < 480; ++i) {
      a.Advance(dt);
      for (int f = 0; f < 2; ++f) {
        const BonePose now = Bone(b, f == 0 ? 11 : 14);
        // A foot flat on the ground (both samples) carries the body.
        if (std::abs(now.pos.y - soleY) < 0.01f && std::abs(last[f].pos.y - soleY) < 0.01f &&
            std::abs(now.angle) < 1 && std::abs(last[f].angle) < 1) {
          moved += now.pos.x - last[f].pos.x;
          time += dt;
        }
        last[f] = now;
      }
    }
    ASSERT_GT(time, 0.1) << "speed " << c.speed << " crouch " << c.crouch << ": no foot on the ground";
    const double footSpeed = -moved / time;
    EXPECT_NEAR(footSpeed, c.speed, 0.15 * std::abs(c.speed)) << "speed " << c.speed << " crouch " << c.crouch;
  }
}

TEST_F(BodyRigTest, RunningStepsTwicePerCycleAndTheStandingFootStaysPut) {
  Body* b = Spawn(-20);
  seconds(1.0f, [&] { b->moveDir = {1, 0}; });
  ASSERT_GT(b->rb->velocity().x, 8.5f);
  body_services::ClearRecent();
  // One 0.4 s cycle of the run has two foot contacts: 2 s, ten steps.
  Limb* foot = b->limbs[11];
  float lastX = Pos(foot).x, planted = 0, plantedTime = 0;
  for (int i = 0; i < 120; ++i) {
    b->moveDir = {1, 0};
    step(1);
    const eng::Vector2 p = Pos(foot);
    if (p.y - kFloor < 0.1f) planted += p.x - lastX, plantedTime += 1.0f / 60;
    lastX = p.x;
  }
  EXPECT_NEAR(Steps(), 10, 1);
  ASSERT_GT(plantedTime, 0.2f);
  // Over the ground the planted foot barely moves (at most 15 % of the run).
  EXPECT_LT(std::abs(planted / plantedTime), 0.15f * b->rb->velocity().x);

  // Crouched, the sneaking steps sound at any speed.
  b->crouching = true;
  seconds(1.0f, [&] { b->moveDir = {1, 0}, b->crouching = true; });
  body_services::ClearRecent();
  seconds(1.2f, [&] { b->moveDir = {1, 0}, b->crouching = true; });
  EXPECT_GE(Steps(), 4);
  // Standing still, no steps.
  seconds(1.0f, [&] { b->moveDir = {}, b->crouching = false; });
  body_services::ClearRecent();
  seconds(1.0f);
  EXPECT_EQ(Steps(), 0);
}

TEST_F(BodyRigTest, TheLimbsFollowTheRigCrouchedAndInTheAir) {
  Body* b = Spawn(0);
  const float headStanding = b->limbs[0]->transform().localPosition().y;
  EXPECT_NEAR(b->limbs[11]->transform().localPosition().y, Bone(b, 11).pos.y, 0.02f) << "standing, a foot sits on its bone";
  seconds(1.0f, [&] { b->crouching = true; });
  const float headCrouched = b->limbs[0]->transform().localPosition().y;
  EXPECT_LT(headCrouched, headStanding - 0.8f) << "crouched, the head comes down under the half-height collider";
  seconds(1.0f, [&] { b->crouching = false; });
  b->Jump();
  frames(6);
  EXPECT_TRUE(b->bodyAnimator->GetCurrentAnimatorStateInfo().IsName("Airborne"));
  // Jumping, the front knee comes up.
  EXPECT_GT(b->limbs[10]->transform().localPosition().y, Bone(b, 10).pos.y - 0.1f);
  EXPECT_GT(Bone(b, 10).pos.y, -1.05f + 0.2f);
}

TEST_F(BodyRigTest, StandingStillSitsDownAfterTwelveSecondsAndMovingStandsUp) {
  Body* b = Spawn(0);
  seconds(10.0f);  // and 1.5 s of settling
  EXPECT_FALSE(b->bodyAnimator->GetCurrentAnimatorStateInfo().IsName("ExperimentSit"));
  seconds(1.5f);
  EXPECT_TRUE(b->bodyAnimator->GetCurrentAnimatorStateInfo().IsName("ExperimentSit"));
  EXPECT_TRUE(b->armsAnimator->GetCurrentAnimatorStateInfo().IsName("ArmsSit"));
  seconds(1.5f);
  EXPECT_LT(b->limbs[2]->transform().localPosition().y, -0.9f) << "seated on the floor";
  frames(2, [&] { b->moveDir = {1, 0}; });
  EXPECT_TRUE(b->bodyAnimator->GetCurrentAnimatorStateInfo().IsName("Grounded"));
  EXPECT_TRUE(b->armsAnimator->GetCurrentAnimatorStateInfo().IsName("Grounded"));
  EXPECT_LT(b->standLerpTime, 0.1f) << "getting up blends out of the seat";
}

TEST_F(BodyRigTest, StandingUpBlendsTheLimbsFromWhereTheyLay) {
  Body* b = Spawn(0);
  b->Ragdoll();
  seconds(2.0f, [&] { b->shock = 50; });  // kept down
  b->shock = 0;
  // The lying shape: every limb relative to the lower torso.
  auto shape = [&] {
    std::vector<eng::Vector2> s;
    for (Limb* l : b->limbs) s.push_back(Pos(l) - Pos(b->limbs[2]));
    return s;
  };
  const std::vector<eng::Vector2> lying = shape();
  b->Stand(true);
  std::vector<eng::Vector2> now = shape();
  for (size_t i = 0; i < lying.size(); ++i)
    EXPECT_NEAR((now[i] - lying[i]).magnitude(), 0, 1e-3f) << "no snap: " << b->limbs[i]->gameObject()->name();
  // A frame later the limbs have moved only a little of the way; in 2.5 s the body is up.
  step(1);
  now = shape();
  for (size_t i = 0; i < lying.size(); ++i)
    EXPECT_LT((now[i] - lying[i]).magnitude(), 0.1f) << b->limbs[i]->gameObject()->name();
  seconds(2.5f);
  EXPECT_GT(Pos(b->limbs[0]).y, Feet(b) + 2.3f) << "the head is up again";
}

TEST_F(BodyRigTest, APushUpLowersTheBodyToTheFloorAndStopsWhenMoving) {
  Body* b = Spawn(0);
  b->StartRoutine(b->DoWorkout(Body::WorkoutType::Pushups));
  step(1);
  EXPECT_TRUE(b->bodyAnimator->GetCurrentAnimatorStateInfo().IsName("ExperimentPushups"));
  EXPECT_TRUE(b->armsAnimator->GetCurrentAnimatorStateInfo().IsName("ArmsPushups"));
  float lowHead = 10, highHead = -10;
  for (int i = 0; i < 90; ++i) {
    step(1);
    const float y = Pos(b->limbs[0]).y - Feet(b);
    lowHead = std::min(lowHead, y), highHead = std::max(highHead, y);
  }
  EXPECT_LT(highHead, 1.0f) << "face down near the floor";
  EXPECT_GT(highHead - lowHead, 0.1f) << "up and down";
  seconds(0.5f, [&] { b->moveDir = {1, 0}; });
  EXPECT_FALSE(b->exercising);
  EXPECT_TRUE(b->bodyAnimator->GetCurrentAnimatorStateInfo().IsName("Grounded"));
}

TEST_F(BodyRigTest, AFurredTailDroopsAtRestAndTrailsARun) {
  Body* b = Spawn(0);
  auto* tail = b->limbs[2]->GetComponentInChildren<TailScript>();
  ASSERT_NE(tail, nullptr);
  EXPECT_EQ(tail->body, b);
  seconds(2.0f);
  EXPECT_NEAR(tail->transform().localRotation(), 24, 1) << "at rest it droops";
  seconds(2.0f, [&] { b->moveDir = {1, 0}, b->targetLookPos = Pos(b) + eng::Vector2{5, 0}; });
  EXPECT_LT(tail->transform().localRotation(), 5) << "running, it rises level behind the body";
  EXPECT_GT(tail->transform().localRotation(), -20);
  // A character without fur has no tail.
  Body* dune = BodyTemplate::CreateBody(2, {10, kFloor + 1.5f});
  step(1);
  EXPECT_EQ(dune->limbs[2]->GetComponentInChildren<TailScript>(), nullptr);
}

TEST_F(BodyRigTest, EveryCharactersFeetRestOnTheFloor) {
  // Experiment, the smaller Zazav and the taller Dune.
  for (int c = 0; c < 3; ++c) {
    Body* b = BodyTemplate::CreateBody(c, {8.0f * c - 8, kFloor + 1.5f});
    step(1);
    Place(b, 8.0f * c - 8, kFloor);
    frames(90);
    const float footBottom = Pos(b->limbs[11]).y - 0.06f;
    EXPECT_NEAR(footBottom, Feet(b), 0.03f) << "character " << c;
    EXPECT_NEAR(Pos(b->limbs[0]).y - Feet(b), 2.6f * b->heightMultiplier, 0.15f) << "character " << c;
  }
}

}  // namespace
