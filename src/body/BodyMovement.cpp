// The movement half of Body: what moves the standing body each physics step
// (run force, speed cap, jump gravity, slope push, friction, step-up, wall
// slide, lean), what a conscious limp body does each step (head aim, getting
// up, crawling), and the per-frame physical bookkeeping.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/BodyMath.h"
#include "body/Limb.h"
#include "body/SelfHarmer.h"
#include "core/KeyBinds.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/Climbable.h"
#include "substances/LiquidAffect.h"
#include "substances/Painkillers.h"
#include "world/FluidManager.h"
#include "world/GroundLayer.h"
#include "world/WorldGeneration.h"

using body_math::Clamp01;

namespace {

eng::Vector2 Pos(const eng::Component& c) { return eng::Vector2(c.transform().position()); }

// Signed angle in degrees from `from` to `to`.
float SignedAngle(eng::Vector2 from, eng::Vector2 to) {
  // The cross and dot products go to atan2, so neither vector needs unit length. From (1, 0) to
  // (0, 1) gives 90, and the opposite turn gives -90.
  return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * 57.29578f;
}

bool InLiquid(const Body& b) { return b.bodyAffect && b.bodyAffect->wasWater; }

bool RagdollKeyHeld() {
  int key = KeyBinds::GetBind("ragdoll");
  // A bind of 0 is treated as no key and is not polled.
  return key != 0 && ZQInput::GetKey(key);
}

}  // namespace

// --- Derived speed factors ------------------------------------------------------

float Body::actualMaxSpeed() const {
  // While getting up from a ragdoll the factor is squared, so halfway through, the leg limit is a
  // quarter of its full value.
  float s = bodyLerpFromRagdoll ? standLerpTime : 1.0f;
  float a = s * s * legSpeedMult() * maxSpeed * (forceWalk ? 0.5f : 1.0f);
  // Full crouch halves this second limit. With maxSpeed 10, leg factor 0.8, full crouch and no
  // stimulant, the limits are 8 and 5, and 5 wins. Stimulants raise this limit alone, so they do
  // not help a body held back by its legs.
  float b = (maxSpeed + (0.5f * maxSpeed - maxSpeed) * Clamp01(crouchAmount)) * (1 + stimulantMultiplier);
  return (1 + 0.166f * bonusMovement) * std::min(a, b);
}

// The factors multiply, so a single zero stops the push: a slip time of 1 or more, or movement not
// allowed. Mood costs nothing down to -20, leaves 0.7 at -50 and reaches zero at -120.
float Body::actualMoveForce() const {
  return Clamp01(1 - liquidSlipTime) * moveForce * legSpeedMult() * (forceWalk ? 0.5f : 1.0f) *
         (movingAllowed ? 1.0f : 0.0f) * (slippery ? 0.2f : 1.0f) * Clamp01(0.01f * totalHappiness() + 1.2f);
}

// The grip fades with time on the wall and is halved after about 2.9 seconds. HandlePhysics resets
// that time on the ground or while climbing.
float Body::actualWallSlideSlowdown() const {
  return actualStaminaStrength() * wallSlideSlowdown / (0.35f * timeSlidfor + 1);
}

void Body::SetVelocity(eng::Vector2 vel) {
  if (standing) {
    if (rb) rb->SetVelocity(vel);
    // Recording the new velocity keeps the next physics step from reading the change as braking
    // and tilting the body, and keeps TryStepUp from restoring the old horizontal speed.
    lastTimeStepVelocity = vel;
    return;
  }
  for (Limb* l : limbs)
    if (l && l->rb) l->rb->SetVelocity(vel);
}

// --- Each physics step ---------------------------------------------------------------

void Body::FixedUpdate() {
  if (!rb) return;
  const float f = eng::Time::fixedDeltaTime();
  if (standing) {
    eng::Vector2 v = rb->velocity();
    // Releasing jump early cuts the jump short; holding up does not.
    if (grounded && v.y < 1) endedJump = false;
    // The heavier gravity needs a rise no faster than jumpSpeed, so a body thrown upward harder
    // than a jump is not pulled down early.
    rb->SetGravityScale(v.y > 0 && endedJump && moveDir.y != 1 && v.y <= jumpSpeed ? 2.5f : 1.0f);

    const float maxV = actualMaxSpeed();
    const float force = actualMoveForce();
    // The push stops at the cap but does not reduce a higher speed. The clamp below needs ground
    // contact, so a faster body keeps its speed in the air.
    if (v.x < maxV && moveDir.x > 0) rb->AddForce({force, 0});
    if (v.x > -maxV && moveDir.x < 0) rb->AddForce({-force, 0});

    if (grounded && std::fabs(v.x) > maxV) {
      v.x = v.x > 0 ? maxV : -maxV;
      rb->SetVelocity(v);
    }
    if (grounded && groundNormalDir.x != 0) {
      float m = rb->mass();
      // Pushes into the slope and upward, scaled by mass. A normal x of 0.5 and a mass of 2 give a
      // force of (-52.5, 22.5).
      rb->AddForce({-groundNormalDir.x * m * 52.5f, std::fabs(groundNormalDir.x) * m * 22.5f});
    }
    const float legs = legSpeedMult();
    if (!slippery) {
      v = rb->velocity();
      bool against = (moveDir.x > 0 && v.x < 0) || (moveDir.x < 0 && v.x > 0);
      if (moveDir.x == 0 || against) {
        // With slowdownAmount 0.2 and healthy legs, a step keeps 80 percent of the speed on the
        // ground and 90 percent in the air. Weak legs brake less.
        v.x *= grounded ? 1 - slowdownAmount * legs : 1 - 0.5f * slowdownAmount * legs;
        rb->SetVelocity(v);
      }
    }
    TryStepUp();
    // Read again because TryStepUp may have replaced the velocity.
    v = rb->velocity();
    if ((slidingLeft || slidingRight) && v.y < 0 && !slippery) {
      v.y *= 1 - actualWallSlideSlowdown();
      rb->SetVelocity(v);
    }
    // Braking or turning tilts the drawn body; a weak body tilts up to six times more.
    float lean = (lastTimeStepVelocity.x - v.x) * 15 * (6 - 5 * Clamp01(legs));
    accelRot += (lean - accelRot) * Clamp01(5 * f);
  } else if (brainHealth > 0 && consciousness > 30) {
    endedJump = false;
    rb->SetGravityScale(1);
    Limb* head = limbs[0];
    Limb* torso = limbs[1];
    if ((lastTimeStepVelocity.magnitude() < 7 || grounded) && head && head->rb && torso && !head->dismembered) {
      eng::Vector2 right = isRight ? eng::Vector2{1, 0} : eng::Vector2{-1, 0};
      eng::Vector2 to = targetLookPos - Pos(*torso);
      if (to.magnitude() > 0.00001f) {
        float a = SignedAngle(right, to.normalized());
        float cur = head->rb->rotation();
        // The target is 0.6 of the look angle, and half of the shortest remaining turn is made per
        // step. From rotation 0 with a look angle of 50, the target is 30 and this step goes to
        // 15.
        head->rb->MoveRotation(cur + eng::mathf::DeltaAngle(cur, 0.6f * a) * 0.5f);
      }
    }
    const bool wet = InLiquid(*this);
    if ((grounded || wet) && shock < 10 && rb->velocity().magnitude() < 0.1f * maxSpeed) Stand(false);
    crawlTime += f;
    // Crawling needs the ragdoll key or missing legs, and the timer spaces the strokes at least
    // 0.8 seconds apart. HalfSecondTick maintains hasLegs.
    if ((RagdollKeyHeld() || !hasLegs) && moveDir.x != 0 && crawlTime > 0.8f && (grounded || wet)) {
      StartRoutine(Crawl());
      crawlTime = 0;
    }
  } else if (currentLimbCollisionMode == 1) {
    SetLimbCollisionType(0);
  }
  HandleClimbing();
  // Must come last: the lean and TryStepUp compare against the velocity from the end of the
  // previous step.
  lastTimeStepVelocity = rb->velocity();
}

void Body::TryStepUp() {
  if (!standing || !rb || !col || moveDir.x == 0) return;
  const eng::Vector2 pos = Pos(*this);
  eng::Vector2 d = eng::Vector2(targetLookPos) - pos;
  // Crouching while looking within about 26 degrees of straight down turns stepping up off.
  if (d.magnitude() > 0.00001f && d.normalized().y <= -0.9f && crouching) return;
  const uint32_t ground = GroundMask();
  const eng::Vector2 size = col->size();
  const float edge = col->edgeRadius();
  // This is the bottom of the collider. HandlePhysics keeps that height the same when crouching,
  // so the probe starts at the feet in both postures.
  const eng::Vector2 origin = pos - eng::Vector2{0, 0.5f * size.y} + col->offset();
  const eng::Vector2 dir{moveDir.x > 0 ? 1.0f : -1.0f, 0};
  eng::RaycastHit2D hit = eng::Physics2D::Raycast(origin, dir, 0.5f * size.x + 5 * edge, ground);
  if (!hit) return;
  const eng::Vector2 p = hit.point;
  const float h = 0.5f * moveDir.x;
  // Both upward rays must be clear for the collider's height, half a unit ahead of the hit and
  // half a unit behind it, or the body would be moved into a ceiling.
  if (eng::Physics2D::Raycast({p.x + h, p.y + 1}, {0, 1}, size.y, ground)) return;
  if (eng::Physics2D::Raycast({p.x - h, p.y + 1}, {0, 1}, size.y, ground)) return;
  // Looks for a top surface within one unit above the hit point.
  eng::RaycastHit2D down = eng::Physics2D::Raycast({p.x + h, p.y + 1}, {0, -1}, 1, ground);
  if (!down) return;
  // Lifts the body 0.1 above the ledge and closes the gap to it. A ledge 0.6 above the hit gives a
  // rise of 0.7, and a hit at distance 0.8 with a half width of 0.5 gives 0.3 forward.
  eng::Vector2 offset = eng::Vector2{0, down.point.y + 0.1f - p.y} + eng::Vector2{moveDir.x, 0} * (hit.distance - 0.5f * size.x);
  transform().SetPosition(eng::Vector3{pos.x + offset.x, pos.y + offset.y, transform().position().z});
  // The opposite shift goes into the drawn body's offset to balance the sudden change of position.
  visualBodyOffset = visualBodyOffset - offset;
  eng::Vector2 v = rb->velocity();
  // Brings back the horizontal speed from before contact, which hitting the ledge may have taken
  // away.
  rb->SetVelocity({lastTimeStepVelocity.x, v.y});
}

// --- Each frame ---------------------------------------------------------------------

void Body::HandlePhysics() {
  const float dt = eng::Time::deltaTime();
  const bool wet = InLiquid(*this);
  if (grounded || climbing()) {
    timeSlidfor = 0;
    firstWallJump = true;
    timeSinceGrounded = 0;
  } else {
    timeSinceGrounded += dt;
    if (slidingLeft || slidingRight) timeSlidfor += dt;
    if (wet) firstWallJump = true;
  }
  if (standing) {
    timeRagdolled = 0;
    TryStepUp();
  } else {
    timeRagdolled += dt;
    // The timer is cleared only while standing, so after a minute this is tried again on each
    // frame until the body is up.
    if (timeRagdolled > 60) Stand(false);
  }
  const eng::Vector2 pos = Pos(*this);
  if (moveDir.y > 0.5f && !climbing()) StartClimbing(Climbable::GetClosestClimbable(pos));

  WorldGeneration* w = WorldGeneration::world;
  FluidManager* fluids = FluidManager::main;
  if (w && fluids && limbs[0]) {
    eng::Vector2Int cell = w->WorldToBlockPos(Pos(*limbs[0]));
    // Judged by the head's cell, so wading does not count, and neither does a body with gills.
    inWater = fluids->WaterInfo(cell).kind >= 1 && !hasGills;
  } else {
    inWater = false;
  }

  const uint32_t ground = GroundMask();
  // Tests the upper half of the uncrouched size, since the collider itself may already be shrunk.
  // An obstacle there forces a crouch, which this method does not release.
  if (eng::Physics2D::OverlapBox({pos.x, pos.y + 0.25f * origColSize.y}, {origColSize.x, 0.5f * origColSize.y}, 0,
                                 ground))
    crouching = true;
  crouchAmount += ((crouching && !climbing() ? 1.0f : 0.0f) - crouchAmount) * Clamp01(6 * dt);
  crouchAmount = std::max(crouchAmount, 1 - energy);
  // Begins to bend the body after 25 of stillness: 30 gives at least 0.5. The value can pass 1,
  // hence the clamp before the collider is sized.
  if (harmer) crouchAmount = std::max(crouchAmount, 0.1f * (harmer->timeWasStill - 25));

  if (col) {
    const float c = Clamp01(crouchAmount);
    eng::Vector2 size{origColSize.x, origColSize.y * (1 - 0.5f * c)};
    // Lowering the centre by half of the lost height keeps the feet in place. With a height of 4,
    // full crouch gives size 2 and offset -1, so the bottom stays at -2.
    eng::Vector2 offset{0, -0.25f * origColSize.y * c};
    if (col->size().x != size.x || col->size().y != size.y) col->SetSize(size);
    if (col->offset().x != offset.x || col->offset().y != offset.y) col->SetOffset(offset);
  }
  if (rb) {
    // The body is frozen entirely until the world exists and no generation or cutscene is running,
    // so it cannot fall through unfinished ground.
    bool live = w && w->worldExists() && !w->generatingWorld && !w->cutsceneActive;
    int cons = live ? eng::RigidbodyConstraints2D::FreezeRotation : eng::RigidbodyConstraints2D::FreezeAll;
    if (rb->constraints() != cons) rb->SetConstraints(cons);
  }

  // Drinking from the ground: hold down over liquid for two seconds.
  bool overLiquid = false;
  eng::Vector2Int feet{};
  if (w && fluids) {
    feet = w->WorldToBlockPos(pos - eng::Vector2{0, 0.5f * origColSize.y - 0.5f});
    overLiquid = fluids->HasLiquid(feet);
  }
  if (moveDir.y < 0 && alive() && conscious() && moveDir.x == 0 && overLiquid) {
    liquidDrinkTime += dt;
    if (liquidDrinkTime > 2) {
      liquidDrinkTime = 0;
      fluids->DrinkLiquid(feet, this);
    }
  } else if (!(moveDir.y <= -1 && overLiquid)) {
    // Letting go of down or leaving the liquid clears the timer. Moving sideways with down fully
    // held merely pauses it.
    liquidDrinkTime = 0;
  }
}

void Body::StepMovement() {
  HandleGroundedState();
  HandlePhysics();
  HandleVisuals(GetComponent<Painkillers>());
  HandleSounds();
}

// An active look override replaces the normal target. A target exactly at the body's x is not
// behind it in either direction.
bool Body::peekingBehind() const {
  float lookX = overrideLookTime > 0 ? overrideLookPos.x : targetLookPos.x;
  float x = transform().position().x;
  return isRight ? lookX < x : lookX > x;
}

// Eases at both ends: 0, 0.5 and 1 map to themselves, and 0.25 gives about 0.15.
float Body::InOutSine(float t) { return -(std::cos(3.14159265f * t) - 1) / 2; }

// Linear and not clamped: from 0..10 to 0..1, 5 gives 0.5 and 15 gives 1.5. The bounds from1 and
// to1 must differ, as their difference is the divisor.
float Body::Remap(float value, float from1, float to1, float from2, float to2) {
  return (value - from1) / (to1 - from1) * (to2 - from2) + from2;
}
