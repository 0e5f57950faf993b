// The visual half of the body's frame: turning toward the look point, the
// delayed burp, idling and the sit-down, droplets after a liquid, the head and
// torso following the look point, the jitter of pain, cold and withdrawal, the
// drawn body's offsets, the recovery blend, the pose of the limbs from the rig
// (BodyRig) with the bends laid over it, the animators' parameters, the aim of
// the arms and a held gun, and the wall pose.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/BodyMath.h"
#include "body/BodyRig.h"
#include "body/BodyServices.h"
#include "body/BodyTemplate.h"
#include "body/Limb.h"
#include "body/SelfHarmer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "substances/Painkillers.h"
#include "world/FluidManager.h"
#include "world/GroundLayer.h"

using body_math::Clamp01;

namespace {

float SignedAngleDeg(eng::Vector2 from, eng::Vector2 to) {
  const float a = std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y);
  return a * 57.29578f;
}

eng::Vector2 Rotate(eng::Vector2 v, float deg) {
  const float r = deg * 0.01745329f, c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// A limb's local pose: position and angle in the body's frame.
struct Pose {
  eng::Vector2 pos;
  float angle;
};

// Turns a pose about a point of the body's frame.
void RotateAbout(Pose& p, eng::Vector2 pivot, float deg) {
  p.pos = pivot + Rotate(p.pos - pivot, deg);
  p.angle += deg;
}

constexpr const char* kGroundedState = "Grounded";
constexpr const char* kSitState = "ExperimentSit";
constexpr const char* kArmsSitState = "ArmsSit";
constexpr const char* kWallState = "Wall";

}  // namespace

void Body::HandleVisuals(Painkillers* pnk) {
  const float dt = eng::Time::deltaTime();
  const eng::Vector2 here(transform().position());
  const eng::Vector2 vel = rb ? rb->velocity() : eng::Vector2{};

  // 1. Facing: standing still the body may look behind itself without turning.
  const bool lookBehind = isRight ? targetLookPos.x < here.x : targetLookPos.x > here.x;
  if (lookBehind && (moveDir.x != 0 || attackCooldown > 0)) SwitchDir();
  const float s = isRight ? 1.0f : -1.0f;

  // 2. A character's quicker (or slower) gait; the arms keep step with the legs.
  const float animSpeed = 1 + bodyAnimationSpeedAdd * std::min(std::abs(0.2f * vel.x), 1.0f);
  if (bodyAnimator) bodyAnimator->speed = animSpeed;
  if (armsAnimator) armsAnimator->speed = animSpeed;

  // 3. The delayed burp.
  burpTimer -= dt;
  if (burpTimer > -50 && burpTimer < 0) {
    burpTimer = -100;
    eatTime = 1;
    body_services::SoundRequest r;
    r.pos = here;
    r.pitchShift = true;
    r.volume = eng::Random::Range(0.15f, 0.3f);
    body_services::PlaySound("burp", r);
  }

  // 4, 5. This frame's bend; idling.
  bonusRot = attackRot + accelRot;
  if (moveDir.magnitude() < 0.1f && vel.magnitude() < 1 && standing && totalHappiness() > -90 && !climbing() &&
      !inWater)
    idleTime += dt;
  else {
    idleTime = 0;
    if (bodyAnimator && bodyAnimator->GetCurrentAnimatorStateInfo().IsName(kSitState)) {
      bodyAnimator->Play(kGroundedState);
      standLerpTime = 0;
    }
    if (armsAnimator && armsAnimator->GetCurrentAnimatorStateInfo().IsName(kArmsSitState))
      armsAnimator->Play(kGroundedState);
  }
  if (idleTime > 12 && movingAllowed && !exercising) {
    if (bodyAnimator) bodyAnimator->Play(kSitState);
    if (armsAnimator) armsAnimator->Play(kArmsSitState);
  }

  // 6. Droplets once out of a liquid.
  Limb* head = limbs[0];
  if (inWater) {
    if (FluidManager::main && head) {
      const eng::Vector3 hp = head->transform().position();
      lastLiquidColor = FluidManager::main->LiquidColor({int(std::floor(hp.x)), int(std::floor(hp.y))});
    }
  } else if (lastLiquidColor.a > 0 || lastLiquidColor.r > 0 || lastLiquidColor.g > 0 || lastLiquidColor.b > 0) {
    if (PlayerCamera* pc = PlayerCamera::main; pc && pc->body == this) pc->SetDroplets(lastLiquidColor);
    lastLiquidColor = {0, 0, 0, 0};
  }

  // 7, 8. Head and torso follow the look point.
  Limb* torso = limbs[1];
  const float airCrouch = grounded ? 0.0f : crouchAmount;
  float torsoTarget = 0;
  if (head && torso) {
    if (idleTime < 160) {
      eng::Vector2 look = overrideLookTime > 0 ? overrideLookPos : targetLookPos;
      const eng::Vector2 t(torso->transform().position());
      if (isRight ? look.x < t.x + 0.01f : look.x > t.x - 0.01f) look = {t.x + 0.5f * s, t.y - 0.05f * (look.y - t.y)};
      const eng::Vector2 d = look - t;
      const float h = d.magnitude() > 1e-4f ? 0.6f * SignedAngleDeg({s, 0}, d) : 0.0f;
      lastHeadAngle += eng::mathf::DeltaAngle(lastHeadAngle, h) * Clamp01(12 * dt);
      head->bonusRot = lastHeadAngle - (accelRot + attackRot) + s * 45 * airCrouch;
      torsoTarget = 0.3f * h;
    } else {
      head->bonusRot = 0;
      lastHeadAngle = 0;
    }
  }
  torsoLookSmooth += (torsoTarget - torsoLookSmooth) * Clamp01(4 * dt);

  // 9. Jitter.
  float j = 0;
  if (pnk && pnk->actualOpiateReception < -25) j += 0.025f;
  if (harmer && harmer->timeWasStill > SelfHarmer::kWarningAt) j += 0.01f * (harmer->timeWasStill - SelfHarmer::kWarningAt);
  j += 0.05f * Clamp01(miscShakeIntensity) + dogShakeIntensity + brainShakeIntensity;
  if (temperature < 32.5f) j += 0.025f;
  if (averagePain > 75) j += 0.0004f * averagePain;

  // 10, 11. The drawn body backs off a wall it crouches against and bends under a low ceiling.
  eng::Vector2 offsetTarget{};
  const uint32_t ground = GroundMask();
  if (grounded && crouchAmount > 0.5f && eng::Physics2D::Raycast(here, {s, 0}, 2.1f, ground)) offsetTarget = {-s, 0};
  visualBodyOffset = visualBodyOffset + (offsetTarget - visualBodyOffset) * Clamp01(8 * dt);
  const bool low = eng::Physics2D::OverlapBox(here, {origColSize.x, 1}, 0, ground) != nullptr;
  extraCrouchSmooth += ((low ? -30.0f : 0.0f) - extraCrouchSmooth) * Clamp01(5 * dt);

  // 12. Recovery: slower while blending out of a ragdoll.
  const float r = bodyLerpFromRagdoll ? 0.35f : 1.0f;
  standLerpTime += 2.5f * dt * r;
  if (standLerpTime >= 1) bodyLerpFromRagdoll = false;

  // 13. The standing pose: the rig's bones, then the bends.
  if (standing) {
    const float hm = heightMultiplier > 0 ? heightMultiplier : 1.0f;
    const eng::Vector3 scale = transform().localScale();
    const float lean = std::abs(0.015f * accelRot);
    const auto& rows = BodyTemplate::Get().limbs;
    // Without a rig (a bad controller file) the template's pose stands in for the bones.
    auto bone = [&](size_t i) {
      BonePose b{};
      if (!body_rig::Pose(limbs, i, &b) && i < rows.size()) b = {rows[i].pos, 0};
      return b;
    };
    // A taller or smaller character scales about the soles, which stay on the floor.
    const float sole = -(0.5f * origColSize.y + BodyTemplate::Get().movement.colliderEdgeRadius);
    auto posed = [&](const BonePose& b) {
      return eng::Vector2{b.pos.x * hm + visualBodyOffset.x * scale.x,
                          sole + (b.pos.y - sole) * hm + visualBodyOffset.y * scale.y - lean};
    };
    const eng::Vector2 lowTorso = posed(bone(2));
    const eng::Vector2 upTorso = posed(bone(1));
    // Angles are in the body's frame, which is mirrored when it faces left: a
    // world turn of a degrees is a turn of s x a here.
    for (size_t i = 0; i < limbs.size(); ++i) {
      Limb* l = limbs[i];
      if (!l || l->dismembered) continue;
      const eng::Vector3 p0 = l->transform().localPosition();
      const float a0 = l->transform().localRotation();
      const BonePose b = bone(i);
      Pose p{posed(b), b.angle};
      if (l->bonusRot != 0 && i < rows.size())
        RotateAbout(p, p.pos + Rotate(rows[i].anchor * hm, p.angle), s * l->bonusRot);
      const bool leg = l->isLegLimb && i != 2;
      const float trunkTurn = leg ? accelRot + s * 15 * airCrouch
                                  : accelRot + attackRot + torsoLookSmooth - s * 45 * airCrouch + s * extraCrouchSmooth;
      RotateAbout(p, lowTorso, s * trunkTurn);
      if (std::abs(moveDir.x) > 0.1f && ((l->isLegLimb && (l->broken || l->dislocated)) || (l->isHead && l->broken)))
        l->pain += 3.5f * dt * l->brokenPainMultiplier;
      if (l->isArm) {
        const eng::Vector2 shoulder = lowTorso + Rotate(upTorso - lowTorso, s * trunkTurn);
        RotateAbout(p, shoulder,
                    s * (armOffset - s * (accelRot + attackRot + extraCrouchSmooth + 45 * airCrouch) - torsoLookSmooth));
      }
      if (j > 0) p.pos = p.pos + eng::Vector2{eng::Random::Range(-j, j), eng::Random::Range(-j, j)};
      if (standLerpTime < 1) {
        const float k = Clamp01(standLerpTime * dt * 40 * r);
        p.pos = eng::Vector2{p0.x, p0.y} + (p.pos - eng::Vector2{p0.x, p0.y}) * k;
        p.angle = a0 + eng::mathf::DeltaAngle(a0, p.angle) * k;
      }
      l->transform().SetLocalPosition({p.pos.x, p.pos.y, p0.z});
      l->transform().SetLocalRotation(p.angle);
    }
  }

  // 14. The animators follow the body's motion.
  const float crouchParam = 10000 * InOutSine(std::max(crouchAmount, 1 - legSpeedMult()));
  if (bodyAnimator) {
    bodyAnimator->SetFloat("ForwardSpeed", s * vel.x);
    bodyAnimator->SetFloat("UpSpeed", climbing() ? climbVelocity : vel.y);
    bodyAnimator->SetBool("grounded", grounded);
    bodyAnimator->SetFloat("CrouchAmount", crouchParam);
    bodyAnimator->SetBool("climbing", climbing());
  }
  if (armsAnimator) {
    armsAnimator->SetFloat("ForwardSpeed", s * vel.x);
    armsAnimator->SetFloat("UpSpeed", vel.y);
    armsAnimator->SetFloat("CrouchAmount", crouchParam);
    armsAnimator->SetBool("grounded", grounded);
    armsAnimator->SetBool("climbing", climbing());
  }

  // 15. The arms aim at the look point; a held gun points at it.
  if (armsAnimator && torso) {
    const eng::Vector2 t(torso->transform().position());
    const eng::Vector2 d = eng::Vector2(targetLookPos) - t;
    const float g = d.magnitude() > 1e-4f ? SignedAngleDeg({s, 0}, d) : 0.0f;
    InventorySlot* slot = handSlot >= 0 && size_t(handSlot) < slots.size() ? slots[size_t(handSlot)] : nullptr;
    const float k = Clamp01(25 * dt * (slot ? slot->armPowerMult() : 1.0f));
    Item* held = GetItem(handSlot);
    const bool gun = held && held->Stats().HasTag("gun");
    if (gun) {
      if (forceNoMovement) {
        held->transform().SetLocalRotation(held->Stats().slotRotation);
      } else {
        const eng::Vector2 hp(held->transform().position());
        const eng::Vector2 hd = eng::Vector2(targetLookPos) - hp;
        if (hd.magnitude() > 1e-4f) held->transform().SetRotation(SignedAngleDeg({s, 0}, hd));
      }
    }
    armsAnimator->SetBool("gun", gun);
    const float torsoAngle = eng::mathf::DeltaAngle(0, torso->transform().rotation());
    const float current = armsAnimator->GetFloat("gunangle");
    armsAnimator->SetFloat("gunangle", current + (s * g - s * torsoAngle + bonusRot - current) * k);
  }

  // 16. Sliding down a wall: "wallSide" 1 is a wall behind, 2 a wall in front.
  if (bodyAnimator) {
    const bool behind = isRight ? slidingLeft : slidingRight;
    const bool front = isRight ? slidingRight : slidingLeft;
    const int side = behind ? 1 : front ? 2 : 0;
    bodyAnimator->SetInteger("wallSide", side);
    if (side != 0) {
      bodyAnimator->SetFloat("wallSideFloat", side == 1 ? -1.0f : 1.0f);
      if (!grounded) bodyAnimator->Play(kWallState);
    }
  }

  // 17. The radiation glow starts at 50 sickness and is full at 100.
  radGlowIntensity = Clamp01(0.02f * radiationSickness - 1);
}

void Body::DoFurTuft() {
  if (!hasFur || !gameObject()) return;
  constexpr const char* kTuft = "Special/FurExplode";
  if (!eng::Templates::Exists(kTuft)) return;
  eng::GameObject* tuft = eng::Templates::Instantiate(kTuft, transform().position(), 0);
  if (!tuft) return;
  if (auto* ps = tuft->GetComponent<eng::ParticleSystem>(); ps && limbs[1]) {
    // Fur of the character's own colour, a shade lighter or darker.
    const eng::Color c = limbs[1]->GetBaseColor();
    ps->startColor = {c.r * 0.85f, c.g * 0.85f, c.b * 0.85f, 1};
    ps->startColorMax = {std::min(1.0f, c.r * 1.1f), std::min(1.0f, c.g * 1.1f), std::min(1.0f, c.b * 1.1f), 1};
    ps->useRandomColor = true;
  }
  eng::Engine::Destroy(tuft, 30);
}
