// The body's movement on a small authored terrain, driven through the intent
// fields the player controller writes (moveDir, crouching, endedJump, Jump,
// Ragdoll).
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <functional>

#include "MovementFixture.h"
#include "core/KeyBinds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Animator.h"
#include "player/Climbable.h"
#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "world/WorldPropTemplates.h"

namespace {
using movetest::MovementTest;

TEST_F(MovementTest, TheBodyIsBuiltAsAStandingRigidBodyOverAJointedRagdoll) {
  Body* b = Spawn(0);
  ASSERT_NE(b->rb, nullptr);
  ASSERT_NE(b->col, nullptr);
  EXPECT_TRUE(b->standing);
  EXPECT_NEAR(b->rb->mass(), 69.6f, 1e-3f);
  EXPECT_EQ(b->origColSize.x, BodyTemplate::Get().movement.colliderSize.x);
  EXPECT_NE(b->slideSource, nullptr);
  ASSERT_NE(b->wallSlideParticle, nullptr);
  EXPECT_FALSE(b->wallSlideParticle->isPlaying());
  int hinges = 0, limited = 0;
  for (Limb* l : b->limbs) {
    ASSERT_NE(l->rb, nullptr);
    EXPECT_FALSE(l->rb->simulated());  // posed, not simulated, while standing
    EXPECT_EQ(l->rb->group(), b->rb->group());
    if (l->joint) ++hinges, limited += l->joint->useLimits() ? 1 : 0;
  }
  EXPECT_EQ(hinges, 14);
  EXPECT_EQ(limited, 14);
  EXPECT_TRUE(b->grounded);
  EXPECT_NEAR(Feet(b), kFloor, 0.06f);
}

struct GroundCase {
  const char* name;
  uint16_t block;
  bool crouch;
  float speedAfterHalfSecond;  // min and max of the speed after 0.5 s of running
  float maxAfterHalfSecond;
  float slideAfterRelease;  // speed left 0.5 s after letting go (at most)
};

TEST_F(MovementTest, RunningReachesTheSpeedOfTheGroundAndItsBlock) {
  const GroundCase cases[] = {
      // The cap holds the speed at the start of a step; that step's force may add 2400 / 69.6 x 0.02.
      {"rock", 1, false, 8.9f, 9.75f, 0.05f},
      {"crouched on rock", 1, true, 4.4f, 5.25f, 0.05f},
      {"ice (slippery): a fifth of the force, no braking", 27, false, 2.5f, 4.0f, 99},
  };
  for (const GroundCase& c : cases) {
    SCOPED_TRACE(c.name);
    Solid(-63, -31, 62, -31, c.block);
    Body* b = Spawn(-40);
    b->crouching = c.crouch;
    seconds(1.0f, [&] { b->moveDir = {0, 0}; });  // settle into the crouch
    if (c.crouch) EXPECT_NEAR(b->actualMaxSpeed(), 4.5f, 0.05f);
    else EXPECT_NEAR(b->actualMaxSpeed(), 9.0f, 0.01f);
    seconds(0.5f, [&] { b->moveDir = {1, 0}; });
    const float v = b->rb->velocity().x;
    EXPECT_GE(v, c.speedAfterHalfSecond);
    EXPECT_LE(v, c.maxAfterHalfSecond);
    EXPECT_EQ(b->slippery, c.block == kIce);
    seconds(0.5f, [&] { b->moveDir = {0, 0}; });
    if (c.slideAfterRelease < 99) EXPECT_LE(std::fabs(b->rb->velocity().x), c.slideAfterRelease);
    else EXPECT_GT(b->rb->velocity().x, 0.8f * v);  // it keeps sliding
    eng::Engine::Destroy(b->gameObject());
    step(1);
  }
}

TEST_F(MovementTest, AnalogueIntentGivesTheSameForceAsAFullPress) {
  Body* b = Spawn(-10);
  seconds(0.2f, [&] { b->moveDir = {0.3f, 0}; });
  float slow = b->rb->velocity().x;
  eng::Engine::Destroy(b->gameObject());
  Body* c = Spawn(10);
  seconds(0.2f, [&] { c->moveDir = {1, 0}; });
  EXPECT_NEAR(slow, c->rb->velocity().x, 0.3f);
  // With movement not allowed there is no force, but letting go still brakes.
  c->movingAllowed = false;
  seconds(0.5f, [&] { c->moveDir = {0, 0}; });
  EXPECT_LT(c->rb->velocity().x, 0.05f);
  seconds(0.3f, [&] { c->moveDir = {1, 0}; });
  EXPECT_LT(c->rb->velocity().x, 0.05f);
}

struct JumpCase {
  const char* name;
  bool release;     // the key is let go at once
  float holdUp;     // moveDir.y while rising
  float min, max;   // rise of the feet
};

TEST_F(MovementTest, AJumpClearsTheHeightItsSpeedGivesAndAnEarlyReleaseCutsItShort) {
  // jumpSpeed 20 against gravity 55: 20^2 / 110 = 3.6 units.
  const JumpCase cases[] = {
      {"held", false, 0, 3.3f, 3.8f},
      {"released at once", true, 0, 1.2f, 2.0f},
      {"released, up held", true, 1, 3.3f, 3.8f},
  };
  for (const JumpCase& c : cases) {
    SCOPED_TRACE(c.name);
    Body* b = Spawn(0);
    b->Jump();
    EXPECT_FALSE(b->grounded);
    EXPECT_GT(b->jumpCooldown, 0);
    float top = Feet(b);
    seconds(1.2f, [&] {
      b->endedJump = c.release;
      b->moveDir = {0, c.holdUp};
      top = std::max(top, Feet(b));
    });
    EXPECT_GE(top - kFloor, c.min);
    EXPECT_LE(top - kFloor, c.max);
    EXPECT_TRUE(b->grounded);
    eng::Engine::Destroy(b->gameObject());
    step(1);
  }
}

TEST_F(MovementTest, WallJumpsPushOffAWallAlternatelyButNotInTheOpen) {
  Solid(5, -30, 8, 10, kRock);  // a wall whose left face is at x = 5
  Body* b = Spawn(-20);
  // In the open, well after leaving the ground: no jump.
  Place(b, -20, 0);
  seconds(0.3f);
  float vy = b->rb->velocity().y;
  b->Jump();
  EXPECT_LE(b->rb->velocity().y, vy);

  // Falling against the wall while pressing toward it.
  Place(b, 4.5f, 0);
  seconds(0.3f, [&] { b->moveDir = {1, 0}; });
  EXPECT_TRUE(b->slidingRight);
  EXPECT_TRUE(b->canWalljumpRight());
  ASSERT_NE(b->wallSlideParticle, nullptr);  // the dust scraped off the wall
  EXPECT_TRUE(b->wallSlideParticle->isEmitting());
  b->Jump();
  EXPECT_LT(b->rb->velocity().x, -10);  // away from the wall
  EXPECT_GT(b->rb->velocity().y, 10);
  EXPECT_TRUE(b->lastJumpedOnRightWall);
  EXPECT_FALSE(b->firstWallJump);

  // Back onto the same wall: the second jump off it is refused.
  Place(b, 4.5f, 0);
  seconds(0.3f, [&] { b->moveDir = {1, 0}; });
  ASSERT_TRUE(b->slidingRight);
  vy = b->rb->velocity().y;
  b->Jump();
  EXPECT_LE(b->rb->velocity().y, vy + 0.01f);
  EXPECT_GT(b->rb->velocity().x, -1);
}

TEST_F(MovementTest, RunningStepsUpOneBlockButNotTwo) {
  for (int height : {1, 2}) {
    SCOPED_TRACE(height);
    Solid(3, -30, 20, -31 + height, kRock);
    Body* b = Spawn(-2);
    seconds(1.5f, [&] { b->moveDir = {1, 0}; });
    if (height == 1) {
      EXPECT_GT(Pos(b).x, 6);
      EXPECT_NEAR(Feet(b), kFloor + 1, 0.15f);
    } else {
      EXPECT_LT(Pos(b).x, 3);
      EXPECT_NEAR(Feet(b), kFloor, 0.15f);
    }
    eng::Engine::Destroy(b->gameObject());
    Solid(3, -30, 20, -29, 0);
    step(1);
  }
}

// The floor's colliders are built chunk by chunk, so a flat floor has a seam where two
// chunks meet (x = 0 here). A body walking at the end lab's pace that comes to the seam
// with its side a hair from the next chunk's box must not catch on that box's corner:
// each start is a little nearer the seam, from either side.
TEST_F(MovementTest, AWalkCrossesTheSeamBetweenTwoChunksOfAFlatFloor) {
  Body* b = Spawn(5);
  b->forceWalk = true;
  const float side = 0.5f * b->origColSize.x + 0.05f;
  for (float dir : {-1.0f, 1.0f})
    for (int i = 0; i <= 12; ++i) {
      const float gap = 0.002f * static_cast<float>(i);
      SCOPED_TRACE(testing::Message() << (dir < 0 ? "left" : "right") << ", gap " << gap);
      Place(b, -dir * (side + gap), kFloor);
      frames(2);
      seconds(1, [&] { b->moveDir = {dir, 0}; });
      EXPECT_GT(Pos(b).x * dir, 1.5f);
      EXPECT_NEAR(Feet(b), kFloor, 0.15f);
    }
}

// The floor is built of boxes: the two chunks' meet at x = 0, and a cave under the floor at
// x 10..20 splits the right chunk's floor into boxes that meet at x = 10 and 20. A body pressed
// down into the floor across such a seam was pushed sideways by both boxes at once, toward
// each other: the pushes cancelled and it sank down the seam through the rock. Beside a seam,
// on one box, it comes up as anywhere.
constexpr float kSeams[] = {0, 10};

TEST_F(MovementTest, ABodyPressedIntoTheFloorAcrossASeamOfItsBoxesComesUpOnIt) {
  Solid(10, -50, 19, -41, 0);
  Body* b = Spawn(5);
  for (float seam : kSeams)
    for (float x : {-0.3f, -0.05f, 0.0f, 0.2f, 5.0f})
      for (float depth : {0.3f, 0.6f, 1.0f}) {
        SCOPED_TRACE(testing::Message() << "seam " << seam << ", x " << x << ", depth " << depth);
        Place(b, seam + x, kFloor - depth);
        seconds(1);
        EXPECT_TRUE(b->standing);
        EXPECT_NEAR(Feet(b), kFloor, 0.15f);
        EXPECT_NEAR(Pos(b).x, seam + x, 0.5f);
      }
}

// The same with a limp body lying across a seam: its limbs (which turn) come up too.
TEST_F(MovementTest, ALimpBodyPressedIntoTheFloorAcrossASeamOfItsBoxesComesUpOnIt) {
  Solid(10, -50, 19, -41, 0);
  for (float seam : kSeams)
    for (float x : {-0.1f, 0.0f, 0.15f, 5.0f}) {
      SCOPED_TRACE(testing::Message() << "seam " << seam << ", x " << x);
      Body* b = Spawn(seam + x);
      b->Ragdoll();
      b->shock = 60;  // limp all through
      seconds(1);
      for (Limb* l : b->limbs) {
        l->transform().SetPosition(l->transform().position() - eng::Vector3{0, 0.8f, 0});
        l->rb->SetVelocity({});
      }
      seconds(1);
      for (Limb* l : b->limbs) EXPECT_GT(Pos(l).y, kFloor - 0.1f) << l->gameObject()->name();
      eng::Engine::DestroyImmediate(b->gameObject());
    }
}

TEST_F(MovementTest, ARagdollFallsOnItsHingesAndStandsUpOnceTheShockHasPassed) {
  Body* b = Spawn(0);
  b->Ragdoll();
  EXPECT_FALSE(b->standing);
  EXPECT_EQ(b->shock, 20);
  EXPECT_FALSE(b->col->enabled());
  for (Limb* l : b->limbs) EXPECT_TRUE(l->rb->simulated());
  seconds(0.5f);
  // Limp, it lies on the floor, limbs held together by the joints.
  EXPECT_FALSE(b->standing);
  EXPECT_LT(eng::Vector2::Distance(Pos(b->limb(4)), Pos(b->limb(3))), 1.0f);
  EXPECT_LT(eng::Vector2::Distance(Pos(b->limb(11)), Pos(b->limb(10))), 1.0f);
  EXPECT_LT(eng::Vector2::Distance(Pos(b), Pos(b->baseLimb)), 0.1f);  // the body rides on its base limb
  EXPECT_LT(Pos(b->limb(1)).y, kFloor + 1.2f);
  b->shock = 10;
  b->Stand(false);
  EXPECT_FALSE(b->standing);  // shock 10 is too much to get up
  seconds(2.5f);  // the shock falls by 10 a second while conscious
  EXPECT_TRUE(b->standing);
  EXPECT_NEAR(Feet(b), kFloor, 0.2f);
  EXPECT_TRUE(b->col->enabled());
  for (Limb* l : b->limbs) EXPECT_FALSE(l->rb->simulated());
  EXPECT_EQ(b->currentLimbCollisionMode, 1);
}

TEST_F(MovementTest, AnUnconsciousRagdollDoesNotStandAndItsLimbsCollideDiscretely) {
  Body* b = Spawn(0);
  b->Ragdoll();
  b->Stand(true);
  EXPECT_TRUE(b->standing);  // forced, whatever the state
  b->consciousness = 10;
  seconds(3);  // the physiology makes it go limp
  EXPECT_FALSE(b->standing);
  EXPECT_EQ(b->currentLimbCollisionMode, 0);
}

TEST_F(MovementTest, ALimpBodyCrawlsThroughAOneBlockTunnel) {
  Solid(5, -29, 40, -20, kRock);  // ceiling: a tunnel one block high from x = 5
  Body* b = Spawn(0);
  const int ragdollKey = KeyBinds::GetBind("ragdoll");
  ASSERT_NE(ragdollKey, 0);
  eng::InputSystem::current().PressKey(ragdollKey);
  seconds(12, [&] {
    b->moveDir = {1, 0};
    b->Ragdoll();  // the controller does so every frame while the key is held
  });
  eng::InputSystem::current().ReleaseKey(ragdollKey);
  EXPECT_FALSE(b->standing);
  EXPECT_GT(Pos(b->baseLimb).x, 10);  // well inside the tunnel
  for (Limb* l : b->limbs) EXPECT_LT(Pos(l).y, kFloor + 1);
}

TEST_F(MovementTest, HoldingUpClimbsALadderToItsTopAndAJumpLetsGo) {
  eng::GameObject* ladder = eng::GameObject::Create("Ladder");
  auto* path = ladder->AddComponent<Climbable>();
  path->points = {{3, kFloor}, {3, kFloor + 12}};
  Body* b = Spawn(3);
  ASSERT_EQ(Climbable::GetClosestClimbable(Pos(b)), path);
  EXPECT_NEAR(path->totalLength, 12, 1e-4f);
  seconds(3, [&] { b->moveDir = {0, 1}; });
  EXPECT_TRUE(b->climbing());
  EXPECT_TRUE(b->onClimbable);
  EXPECT_NEAR(b->climbableProgress, 12, 1e-3f);
  EXPECT_NEAR(Pos(b).y, kFloor + 12, 0.2f);
  EXPECT_NEAR(Pos(b).x, 3, 0.05f);
  b->Jump();
  EXPECT_FALSE(b->climbing());
  EXPECT_GT(b->rb->velocity().y, 10);
  // Holding up again within 1.25 s of the grab does not take the ladder again.
  seconds(0.3f, [&] { b->moveDir = {0, 1}; });
  EXPECT_FALSE(b->climbing());
}

// A body on the ground is carried along a ladder only from within 0.75 of it, so a reach from
// farther off is no grab: it neither takes the ladder (and lets go at the next step) nor keeps it
// from being taken a moment later from nearer, as a walk toward it comes.
TEST_F(MovementTest, AGrabFromTheGroundIsMadeOnlyWithinTheReachThatHoldsTheBody) {
  eng::GameObject* ladder = eng::GameObject::Create("Ladder");
  auto* path = ladder->AddComponent<Climbable>();
  path->points = {{3.85f, kFloor}, {3.85f, kFloor + 12}};
  Body* b = Spawn(3);
  seconds(0.5f, [&] { b->moveDir = {0, 1}; });
  ASSERT_TRUE(b->grounded);
  EXPECT_FALSE(b->climbing());
  EXPECT_LE(b->jumpCooldown, 0) << "no grab, no wait before the next jump";
  Place(b, 3.45f, kFloor);
  seconds(0.6f, [&] { b->moveDir = {0, 1}; });
  EXPECT_TRUE(b->climbing()) << "taken from nearer within 1.25 s of the reach from afar";
  EXPECT_GT(Pos(b).y, kFloor + 2);
}

TEST_F(MovementTest, HoldingUpClimbsTheLayersVinesAndVeinsPastTheirMiddle) {
  // Placed as the population places them: the stretched part at the middle of
  // its path from the floor to the ceiling 20 above.
  WorldPropTemplates::RegisterAll();
  for (const char* part : {"Special/veinloop", "Special/mushroomrope", "Special/sandvinerope"}) {
    SCOPED_TRACE(part);
    eng::GameObject* go = eng::Templates::Instantiate(part, {3, kFloor + 10, 0}, 0);
    ASSERT_NE(go, nullptr);
    go->GetComponent<eng::SpriteRenderer>()->size = {2, 19};
    auto* path = go->GetComponent<Climbable>();
    ASSERT_NE(path, nullptr);
    path->points = {{3, kFloor}, {3, kFloor + 20}};
    Body* b = Spawn(3);
    seconds(4, [&] { b->moveDir = {0, 1}; });
    EXPECT_TRUE(b->climbing());
    EXPECT_NEAR(b->climbableProgress, 20, 0.1f);
    EXPECT_GT(Pos(b).y, kFloor + 19);
    eng::Engine::Destroy(b->gameObject());
    eng::Engine::Destroy(go);
    step(1);
  }
  WorldPropTemplates::UnregisterAll();
}

TEST_F(MovementTest, ClimbingDownPastTheStartLetsGo) {
  eng::GameObject* rope = eng::GameObject::Create("Rope");
  auto* path = rope->AddComponent<Climbable>();
  path->points = {{3, kFloor + 4}, {3, kFloor + 14}};
  path->downwardsVelocity = 2;
  Body* b = Spawn(3, kFloor + 6);
  Place(b, 3, kFloor + 8);
  seconds(0.1f, [&] { b->moveDir = {0, 1}; });
  ASSERT_TRUE(b->climbing());
  seconds(3, [&] { b->moveDir = {0, -1}; });
  EXPECT_FALSE(b->climbing());
  EXPECT_TRUE(b->grounded);
}

struct FallCase {
  float height;
  bool ragdolls;
  int impact;  // landing sound: 0 none, 1 small, 2 medium
};

TEST_F(MovementTest, LandingsSoundByTheirSpeedAndAHighFallHurtsTheLegs) {
  const FallCase cases[] = {
      {1.0f, false, 0},  // about -10.5: a footstep only
      {4.0f, false, 1},  // about -21: small
      {8.0f, false, 2},  // about -30: medium
      {22.0f, true, 0},  // about -49: past -40 the body goes limp and the limbs take the blow
  };
  const MovementRow& m = BodyTemplate::Get().movement;
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.height);
    Body* b = Spawn(0);
    Place(b, 0, kFloor + c.height);
    body_services::ClearRecent();
    seconds(2.5f);
    EXPECT_EQ(world->hasRagdolled, c.ragdolls);
    const std::vector<std::string>* want = c.impact == 1 ? &m.impactSmall : c.impact == 2 ? &m.impactMedium : nullptr;
    int small = 0, medium = 0;
    for (const auto& s : body_services::RecentSounds()) {
      for (const auto& n : m.impactSmall) small += s.clip == n;
      for (const auto& n : m.impactMedium) medium += s.clip == n;
    }
    if (want == &m.impactSmall) {
      EXPECT_EQ(small, 1);
    }
    if (want == &m.impactMedium) {
      EXPECT_EQ(medium, 1);
    }
    if (!want && !c.ragdolls) {
      EXPECT_EQ(small + medium, 0);
    }
    float legPain = 0, legMuscle = 0;
    for (Limb* l : b->legLimbs) legPain += l->pain, legMuscle += 100 - l->muscleHealth;
    int hard = 0, scream = 0;
    for (const auto& r : body_services::RecentRemarks())
      hard += r.text == "hitgroundhard" && r.characterLine, scream += r.text == "fallscream";
    EXPECT_EQ(hard, c.ragdolls ? 1 : 0);
    EXPECT_EQ(scream, c.ragdolls ? 1 : 0);  // falling faster than 2.25 jump speeds
    if (c.ragdolls) {
      EXPECT_GT(legPain, 5);
      EXPECT_GT(legMuscle, 3);
    } else {
      EXPECT_EQ(legPain, 0);
      EXPECT_TRUE(b->standing);
    }
    eng::Engine::Destroy(b->gameObject());
    world->hasRagdolled = false;
    step(1);
  }
}

TEST_F(MovementTest, UnderWaterWithoutGearOxygenFalls) {
  Body* b = Spawn(0);
  eng::Vector2Int head = world->WorldToBlockPos(Pos(b->limb(0)));
  fluids->SetLiquid(head.x, head.y, 1);
  seconds(10);
  EXPECT_TRUE(b->inWater);
  EXPECT_NEAR(b->bloodOxygen, 95, 0.1f);
  fluids->SetLiquid(head.x, head.y, 0);
  seconds(20);
  EXPECT_FALSE(b->inWater);
  EXPECT_NEAR(b->bloodOxygen, 100, 1e-3f);
}

TEST_F(MovementTest, TheRigsFootstepEventsStepOnlyWhenWalkingFastUnlessForced) {
  Body* b = Spawn(0);
  auto steps = [] {
    int n = 0;
    for (const auto& s : body_services::RecentSounds()) n += s.clip.rfind("footstep/rock/", 0) == 0;
    body_services::ClearRecent();
    return n;
  };
  eng::GameObject* rig = b->bodyAnimator->gameObject();  // the clips' events arrive on the rig
  rig->SendMessage("Footstep", true);
  EXPECT_EQ(steps(), 0);  // standing still
  rig->SendMessage("FootstepForced", false);
  EXPECT_EQ(steps(), 1);
  seconds(0.5f, [&] { b->moveDir = {1, 0}; });
  body_services::ClearRecent();
  rig->SendMessage("Footstep", false);
  EXPECT_EQ(steps(), 1);
}

struct BlockCase {
  const char* name;
  uint16_t block;
  std::function<void(MovementTest&, Body*)> check;
};

TEST_F(MovementTest, TheBlockUnderfootActsOnTheBody) {
  auto cell = [this](float x, float y) { return world->GetBlock(eng::Vector2{x, y}); };
  const BlockCase cases[] = {
      {"rock: bad sleep", 1, [](MovementTest&, Body* b) {
         EXPECT_EQ(b->curSleep, 0);
         EXPECT_FALSE(b->slippery);
       }},
      {"sand: good sleep", 12, [](MovementTest&, Body* b) { EXPECT_EQ(b->curSleep, 3); }},
      {"ice: slippery", 27, [](MovementTest&, Body* b) { EXPECT_TRUE(b->slippery); }},
      {"toxic rock: radiation while stood on", 22, [](MovementTest&, Body* b) {
         EXPECT_NEAR(b->radiationSickness, 2.5f * 1.0f, 0.2f);
       }},
      {"heated rock: burnt feet", 36, [](MovementTest&, Body* b) {
         EXPECT_LT(b->limb(11)->skinHealth, 90);
         EXPECT_GT(b->limb(14)->pain, 10);
         int hiss = 0;
         for (const auto& s : body_services::RecentSounds()) hiss += s.clip == "Scald";
         EXPECT_GE(hiss, 2);  // once per 0.4 s
         EXPECT_LE(hiss, 3);
       }},
      {"thin ice: breaks with its neighbours", 28, [&](MovementTest&, Body* b) {
         // The three cells at the body's x - 1, x and x + 1.
         EXPECT_EQ(cell(-0.5f, kFloor - 0.5f), 0);
         EXPECT_EQ(cell(0.5f, kFloor - 0.5f), 0);
         EXPECT_EQ(cell(1.5f, kFloor - 0.5f), 0);
         EXPECT_LT(Feet(b), kFloor - 0.3f);  // and the body sinks into the hole
       }},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    Solid(-63, -31, 62, -31, kRock);
    Body* b = Spawn(0);
    Solid(-10, -31, 10, -31, c.block);
    b->radiationSickness = 0;
    body_services::ClearRecent();
    seconds(1.0f);
    c.check(*this, b);
    eng::Engine::Destroy(b->gameObject());
    step(1);
  }
}

TEST_F(MovementTest, ABodyWalksUpARampAndStandsOnItWithoutSliding) {
  // A ramp rising 5 over 10 to a ledge whose top is at y = -25.
  Solid(15, -30, 40, -26, kRock);
  eng::GameObject* ramp = eng::GameObject::Create("Ramp");
  ramp->SetLayer(eng::LayerMask::NameToLayer("Ground"));
  ramp->AddComponent<eng::PolygonCollider2D>()->SetPoints({{5, kFloor}, {15, kFloor}, {15, kFloor + 5}});
  Body* b = Spawn(0);
  seconds(2.5f, [&] { b->moveDir = {1, 0}; });
  EXPECT_GT(Pos(b).x, 16);
  EXPECT_NEAR(Feet(b), kFloor + 5, 0.2f);
  // Halfway up, standing still: the slope push holds the body where it is.
  b->moveDir = {0, 0};
  Place(b, 10, kFloor + 2.6f);
  seconds(0.5f);
  ASSERT_TRUE(b->grounded);
  EXPECT_LT(b->groundNormalDir.x, -0.3f);
  const float x = Pos(b).x;
  seconds(1.0f);
  EXPECT_NEAR(Pos(b).x, x, 0.3f);
}

TEST_F(MovementTest, AnObjectUnderfootWithoutItsOwnSoundStandsForTheFirstBlock) {
  eng::GameObject* crate = eng::GameObject::Create("Crate");
  crate->SetLayer(eng::LayerMask::NameToLayer("Ground"));
  crate->transform().SetPosition({20, -20, 0});
  crate->AddComponent<eng::BoxCollider2D>()->SetSize({4, 1});
  Body* b = BodyTemplate::CreateBody(0, {20, -19.5f + 0.2f});
  step(30);
  ASSERT_TRUE(b->grounded);
  ASSERT_TRUE(b->standingOn.has_value());
  EXPECT_EQ(b->standingOn->stepsound, WorldGeneration::GetBlockInfo(1)->stepsound);
  EXPECT_EQ(b->curSleep, 2);
}

TEST_F(MovementTest, AJumpJustAfterLeavingTheGroundIsStillAGroundJump) {
  for (float since : {0.1f, 0.12f}) {
    SCOPED_TRACE(since);
    Body* b = Spawn(0);
    Place(b, 0, kFloor + 20);
    step(2);
    b->timeSinceGrounded = since;
    b->Jump();
    if (since <= 0.11f) EXPECT_NEAR(b->rb->velocity().y, b->actualJumpSpeed(), 1e-3f);
    else EXPECT_LT(b->rb->velocity().y, 0);  // no wall: nothing
    eng::Engine::Destroy(b->gameObject());
    step(1);
  }
}

TEST_F(MovementTest, ALowCeilingMakesTheBodyCrouchAndHalvesItsCollider) {
  Solid(5, -28, 20, -20, kRock);  // two blocks of headroom from x = 5
  Body* b = Spawn(8);
  seconds(1);
  EXPECT_TRUE(b->crouching);
  EXPECT_GT(b->crouchAmount, 0.95f);
  EXPECT_NEAR(b->col->size().y, 0.5f * b->origColSize.y, 0.05f);
  EXPECT_NEAR(b->actualMaxSpeed(), 0.5f * b->maxSpeed, 0.1f);
}

TEST_F(MovementTest, HoldingDownOverWaterDrinksAfterTwoSeconds) {
  Body* b = Spawn(0);
  eng::Vector2Int feet = world->WorldToBlockPos(Pos(b) - eng::Vector2{0, 0.5f * b->origColSize.y - 0.5f});
  fluids->SetLiquid(feet.x, feet.y, 1);
  seconds(1.5f, [&] { b->moveDir = {0, -1}; });
  EXPECT_GT(b->liquidDrinkTime, 1.4f);
  EXPECT_TRUE(fluids->HasLiquid(feet));
  seconds(0.7f, [&] { b->moveDir = {0, -1}; });
  EXPECT_FALSE(fluids->HasLiquid(feet));  // drunk from the cell
  EXPECT_LT(b->liquidDrinkTime, 0.5f);
}

TEST_F(MovementTest, TurningMirrorsTheBodyAndItsJointLimits) {
  Body* b = Spawn(0);
  const eng::JointAngleLimits2D knee = b->limb(10)->joint->limits();
  b->SwitchDir();
  EXPECT_FALSE(b->isRight);
  EXPECT_EQ(b->transform().localScale().x, -1);
  EXPECT_EQ(b->limb(10)->joint->limits().min, -knee.max);
  EXPECT_EQ(b->limb(10)->joint->limits().max, -knee.min);
  b->targetLookPos = Pos(b) + eng::Vector2{5, 0};
  EXPECT_TRUE(b->peekingBehind());
}

TEST_F(MovementTest, LimbLookups) {
  Body* b = Spawn(0);
  const int tops[15] = {-1, -1, -1, 3, 3, 3, 6, 6, 6, 9, 9, 9, 12, 12, 12};
  for (int i = 0; i < 15; ++i) {
    Limb* top = b->GetTopOfExtremity(b->limb(i));
    EXPECT_EQ(top, tops[i] < 0 ? nullptr : b->limb(tops[i])) << i;
  }
  EXPECT_EQ(b->GetClosestLimb(Pos(b->limb(11))), b->limb(11));
  for (Limb* l : b->limbs) l->dismembered = true;
  EXPECT_EQ(b->GetClosestLimb(Pos(b->limb(11))), b->limb(0));
  EXPECT_EQ(Body::LimbFromObject(b->limb(5)->gameObject(), {}), b->limb(5));
  EXPECT_EQ(Body::LimbFromObject(eng::GameObject::Create("Rock"), {}), nullptr);
  EXPECT_EQ(Body::LimbFromObject(nullptr, {}), nullptr);
}

TEST(ClimbablePath, DistancesAndGrabsFollowThePolyline) {
  Climbable c;
  c.points = {{0, 0}};
  c.CalculateTotalLength();
  EXPECT_EQ(c.totalLength, 0);
  EXPECT_EQ(c.GetPositionAtDistance(3).x, 0);
  EXPECT_EQ(c.GetGrabInfo({1, 1}).distance, FLT_MAX);
  c.points = {{0, 0}, {0, 4}, {3, 4}};
  c.CalculateTotalLength();
  EXPECT_FLOAT_EQ(c.totalLength, 7);
  EXPECT_FLOAT_EQ(c.GetPositionAtDistance(-1).y, 0);
  EXPECT_FLOAT_EQ(c.GetPositionAtDistance(5).x, 1);
  EXPECT_FLOAT_EQ(c.GetPositionAtDistance(50).x, 3);
  Climbable::GrabInfo g = c.GetGrabInfo({2, 5});
  EXPECT_FLOAT_EQ(g.progress, 6);
  EXPECT_FLOAT_EQ(g.distance, 1);
  EXPECT_EQ(c.bounds.width, 3);
  EXPECT_EQ(c.bounds.height, 4);
}

}  // namespace
