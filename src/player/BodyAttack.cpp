// The player's one melee routine: a swing along the aim that hurts creatures
// in a wide box, or else the first block or object on the aim ray.
#include <cmath>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "creatures/CoilScript.h"
#include "creatures/GuardScript.h"
#include "creatures/SawbladeScript.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "items/AttackInfo.h"
#include "items/InventorySlot.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

namespace {
constexpr float kRad2Deg = 57.29578f;
// Every layer but "Ignore Raycast".
uint32_t DefaultRaycastLayers() { return ~(1u << eng::LayerMask::NameToLayer("Ignore Raycast")); }
uint32_t GroundMask() { return 1u << eng::LayerMask::NameToLayer("Ground"); }
// Degrees from one direction to the other, positive counterclockwise: (1, 0) to (0, 1) gives 90.
float SignedAngle(eng::Vector2 from, eng::Vector2 to) {
  return std::atan2(from.x * to.y - from.y * to.x, from.x * to.x + from.y * to.y) * kRad2Deg;
}
eng::Vector2 Pos(const eng::Component* c) { return eng::Vector2(c->transform().position()); }
}  // namespace

// Falls back along the arm when the end of it is gone: 5, 4, 3 for hand slot 0, otherwise 8, 7, 6.
// The last one is returned without a further check, and the result can be null.
Limb* Body::GetAttackingLimb() const {
  const int hand = handSlot == 0 ? 5 : 8;
  Limb* l = limb(hand);
  if (l && l->dismembered) l = limb(hand - 1);
  if (l && l->dismembered) l = limb(hand - 2);
  return l;
}

// Builds a fresh AttackInfo for each swing, which matters because Attack scales the damage values
// in place.
void Body::DoUnarmedAttack() {
  AttackInfo atk;
  atk.distance = 4.5f;
  atk.damage = 30;
  atk.knockBack = 200;
  atk.structuralDamage = 20;
  atk.cooldown = 0.2f;
  atk.attackAnim = "ClawAnim";
  atk.staminaUse = 1;
  atk.piercing = false;
  atk.swingSounds = {"BSSwing1", "BSSwing2", "BSSwing3", "BSSwing4"};
  atk.volume = 0.3f;
  atk.rotateAmount = 11.5f;
  atk.unarmed = true;
  Attack(atk, 0);
}

// Returns true only when something was struck. False can mean that the swing was refused at the
// top, at no cost, or that it missed, in which case stamina, cooldown, sound and animation have
// already been spent. The stages share atk, the aim a and the strength factor e, so their order
// matters.
bool Body::Attack(AttackInfo& atk, int /*slot*/) {
  ZQQoLMobileRuntime::AssistAnimalAttack(this, &atk);
  // A refused swing leaves before anything is charged. The consciousness limit also keeps the
  // cooldown divisor further down above 0.3.
  if (!alive() || !(consciousness > 30) || attackCooldown > 0) return false;
  liquidDrinkTime = 0;
  const float scale = WorldGeneration::GetRunSettingFloat("attackdamage");
  // Written back into atk, so the damage numbers, the experience and the receiver of BuildingHit
  // all see the scaled values.
  atk.damage *= scale;
  atk.structuralDamage *= scale;
  Limb* attacking = GetAttackingLimb();
  const bool prosthetic = attacking && attacking->fitted();
  Limb* torso = limb(1);
  if (!torso) return false;
  const eng::Vector2 from = Pos(torso);
  // Turns the body when the target lies on the other side. A target exactly above or below counts
  // as being on the right. This comes before the arm, recoil and effect steps, which read isRight.
  if ((targetLookPos.x < from.x) == isRight) SwitchDir();
  eng::Vector2 a = targetLookPos - from;
  // With the target on the torso itself there is no direction to normalize, so the swing goes
  // straight ahead.
  a = a.magnitude() > 0.00001f ? a.normalized() : eng::Vector2{isRight ? 1.0f : -1.0f, 0};
  InventorySlot* slotObj = handSlot >= 0 && static_cast<size_t>(handSlot) < slots.size() ? slots[handSlot] : nullptr;

  // Swinging with an injured body hurts: each broken or dislocated limb in use, and the torso,
  // gains pain. The head counts only when broken.
  if (atk.physicalSwing) {
    auto hurt = [](Limb* l) {
      if (l && (l->broken || l->dislocated)) l->pain += 2 * l->brokenPainMultiplier;
    };
    if (slotObj)
      for (Limb* l : slotObj->useLimbs) hurt(l);
    if (Limb* head = limb(0); head && head->broken) head->pain += 2 * head->brokenPainMultiplier;
    hurt(torso);
    temperature += 0.125f * atk.cooldown;
    eng::Vector2 right = torso->transform().right();
    // Mirrored for a body facing left, so that armOffset is measured from the side it faces.
    if (!isRight) right = right * -1.0f;
    armOffset = SignedAngle(right, a);
    visualBodyOffset = visualBodyOffset + a * (atk.rotateAmount * 0.03f);
    if (!standing) {
      for (int i = 3; i <= 9; ++i)
        if (Limb* l = limb(i); l && l->rb) {
          // Each limb's push along the aim is matched by an equal push back on the torso, so a
          // body on the ground flails without being driven forward.
          l->rb->AddForce(a * 800.0f);
          if (torso->rb) torso->rb->AddForce(a * -800.0f);
        }
    }
  }
  attackRot += isRight ? -atk.rotateAmount : atk.rotateAmount;
  if (atk.doAttackAnim && armsAnimator) armsAnimator->Play("ArmsSwing", 0);
  stamina -= atk.staminaUse;

  float e = 1;
  if (atk.physicalSwing) {
    // Low consciousness and excess load slow the next swing, stimulants speed it up. With no load
    // or stimulant, a cooldown of 0.2 stays 0.2 at consciousness 100 and becomes 0.4 at 50.
    attackCooldown = atk.cooldown / (0.01f * consciousness) * (1 + overEncumberance) / (1 + 0.66f * stimulantMultiplier);
    TryExertSound(1.15f * atk.cooldown, 0.35f);
    // e gathers the strength of this swing and multiplies both damage and knockback. Hand slot 1
    // strikes at three quarters; an attack that is not a physical swing keeps e at 1.
    e = (slotObj ? slotObj->armPowerMult() : 1.0f) * (1 + 0.166f * bonusStrength) * (handSlot == 1 ? 0.75f : 1.0f) *
        (1 + 0.0334f * skills.STRFrom10());
  } else {
    attackCooldown = atk.cooldown;
  }
  // Worn claws strike according to the curve. A fitted limb has no claws, so their state is left
  // out.
  if (atk.unarmed && !prosthetic) e *= clawDamageCurve.Evaluate(clawHealth);

  if (!atk.swingSounds.empty())
    Sound::Play(atk.swingSounds[static_cast<size_t>(Sound::Picks().Range(0, static_cast<int>(atk.swingSounds.size())))],
                Pos(this), false, true, gameObject(), atk.volume);

  if (!atk.attackAnim.empty()) {
    // The angle is taken from the facing side, because the effect is mirrored below through a
    // negative x scale.
    const float angle = SignedAngle(eng::Vector2{isRight ? 1.0f : -1.0f, 0}, a);
    if (eng::GameObject* fx = eng::Templates::Instantiate(atk.attackAnim, torso->transform().position(), angle)) {
      fx->transform().SetParent(&transform(), true);
      fx->transform().SetLocalScale(eng::Vector3{isRight ? 1.0f : -1.0f, 1, 1});
      eng::Engine::Destroy(fx, 5);
    }
  }

  const auto metalFactor = [&](const BuildingEntity* be) { return atk.metalMoreDamage && be->metallic ? 10.0f : 1.0f; };
  // The number shown leaves out the metal bonus.
  const auto hitEffects = [&](const BuildingEntity* be, const eng::RaycastHit2D& hit, float shown) {
    WorldGeneration::CreateDamageNumber(hit.point, static_cast<int>(shown));
    eng::GameObject* go = be->gameObject();
    if (auto* sr = go->GetComponent<eng::SpriteRenderer>(); sr && sr->sprite && WorldGeneration::world)
      WorldGeneration::world->CreateHitFlash(sr->sprite, eng::Vector2(go->transform().position()),
                                             go->transform().rotation(), eng::Color{1, 1, 1, 1}, &go->transform());
    if (!be->hitSound.empty()) Sound::Play(be->hitSound, hit.point);
    CreateCloudSmall(hit.point, hit.normal * 4.0f);
  };
  // Hitting a creature makes the wait longer: with a multiplier of 1, a cooldown of 0.2 becomes
  // 0.7. The camera gets a copy of the new value.
  const auto creatureCooldown = [&] {
    attackCooldown *= 3.5f * atk.attackCooldownMult;
    if (PlayerCamera::main) PlayerCamera::main->lastAttackCool = attackCooldown;
  };
  bool hitAny = false;

  // Creatures in a wide box along the aim, unless a wall stands between.
  if (atk.physicalSwing) {
    const float angle = std::atan2(a.y, a.x) * kRad2Deg;
    // The box is turned with the aim: 1 unit deep along it and 3.5 across, so a creature up to
    // 1.75 units beside the line is still caught.
    for (const auto& hit : eng::Physics2D::BoxCastAll(from, {1, 3.5f}, angle, a, atk.distance, DefaultRaycastLayers())) {
      eng::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
      BuildingEntity* be = go ? go->GetComponent<BuildingEntity>() : nullptr;
      if (!be || !be->animal || be->cantHit) continue;
      // The line runs from the torso to the point struck. A ground collider on it shields the
      // creature, unless that collider belongs to the creature itself.
      const auto wall = eng::Physics2D::Linecast(from, hit.point, GroundMask());
      if (wall && wall.collider->gameObject() != go) continue;
      if (auto* trb = hit.rigidbody()) trb->AddForceAtPosition(a * (e * atk.knockBack), hit.point, eng::ForceMode2D::Impulse);
      be->SetHealth(be->health() - e * atk.damage * metalFactor(be));
      hitEffects(be, hit, e * atk.damage);
      // The message carries the damage without the metal factor, the same value as the number
      // shown.
      go->SendMessage("AnimalHit", e * atk.damage);
      if (auto* guard = go->GetComponent<GuardScript>()) guard->hurtByPlayer = true;
      Sound::Play("animalhitsweet", hit.point, true, false, nullptr, 1, 1, true, true);
      creatureCooldown();
      hitAny = true;
      if (!atk.piercing) break;
    }
  }

  // Otherwise the first block or object on the aim ray.
  if (!hitAny) {
    const auto hits = eng::Physics2D::RaycastAll(from, a, atk.distance, DefaultRaycastLayers());
    // A miss ends here, before recoil, claw wear and experience are applied.
    if (hits.empty()) return false;
    for (const auto& hit : hits) {
      eng::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
      // The ray starts inside the torso, so the body's own colliders have to be passed over.
      if (!go || go->GetComponentInParent<Body>() == this) continue;
      if (go->CompareTag(WorldGeneration::kChunkTag)) {
        if (WorldGeneration* w = WorldGeneration::world) {
          // Struck near a corner, the point along the aim can lie in the air beside the block:
          // then the block is the one behind the face the ray struck.
          const eng::Vector2 at = w->StruckBlockPoint(hit.point, hit.normal, a);
          w->DamageBlock(at, e * atk.structuralDamage, true, atk.metalMoreDamage);
          // The cast drops the fraction: 20 structural damage at e = 1.166 is 23.32 and shows as
          // 23.
          WorldGeneration::CreateDamageNumber(hit.point, static_cast<int>(e * atk.structuralDamage));
          if (PlayerCamera::main && PlayerCamera::main->defaultHoverSquareSprite)
            w->CreateHitFlash(PlayerCamera::main->defaultHoverSquareSprite, w->BlockToWorldPos(w->WorldToBlockPos(at)), 0,
                              eng::Color{1, 1, 1, 1}, nullptr);
        }
        CreateCloudSmall(hit.point, hit.normal * 4.0f);
        hitAny = true;
        if (!atk.piercing) break;
        continue;
      }
      BuildingEntity* be = go->GetComponent<BuildingEntity>();
      // A physical swing has had its chance at creatures in the box pass, so one rejected there,
      // for instance behind a wall, is not hit here either. The loop goes on to whatever lies
      // behind it.
      if (!be || be->cantHit || (be->animal && atk.physicalSwing)) continue;
      if (auto* trb = hit.rigidbody()) trb->AddForceAtPosition(a * (e * atk.knockBack), hit.point, eng::ForceMode2D::Impulse);
      // Creatures take damage, everything else structuralDamage: 30 against 20 for bare claws,
      // before scaling.
      const float dealt = e * (be->animal ? atk.damage : atk.structuralDamage);
      be->SetHealth(be->health() - dealt * metalFactor(be));
      hitEffects(be, hit, dealt);
      // Bare claws against a spinning blade or a live coil hurt the one who swings.
      if (atk.unarmed) {
        if (go->GetComponent<SawbladeScript>()) Ragdoll();
        if (auto* coil = go->GetComponent<CoilScript>(); coil && limbs[0]) coil->Shock(limbs[0]);
      }
      if (be->animal) {
        go->SendMessage("AnimalHit", e * atk.damage, eng::SendMessageOptions::RequireReceiver);
        if (auto* guard = go->GetComponent<GuardScript>()) guard->hurtByPlayer = true;
        creatureCooldown();
      } else {
        // The receiver gets the whole AttackInfo, scaled by the run setting but not by e.
        go->SendMessage("BuildingHit", atk);
      }
      hitAny = true;
      if (!atk.piercing) break;
    }
    if (!hitAny) return false;
  }

  // A hitting swing: recoil, wear of the claws, dirt and strength experience.
  body_services::Haptic("MeleeHit", {atk.damage, atk.knockBack, atk.unarmed ? 1.0f : 0.0f});
  // The push goes against the aim, in proportion to the knockback dealt. A standing body takes it
  // on its main rigidbody, otherwise on the torso.
  if (eng::Rigidbody2D* recoil = standing ? rb : torso->rb)
    recoil->AddForce(a * (-atk.knockBack * e), eng::ForceMode2D::Impulse);
  if (atk.unarmed) {
    if (prosthetic) {
      attacking->skinHealth -= 0.35f;
    } else {
      // Wear is charged once per successful swing, however many targets were hit; 80 points last
      // 267 swings. Below 20, one swing in ten on average also injures the limb of the hand slot.
      clawHealth -= 0.3f;
      if (clawHealth < 20 && eng::Random::value() < 0.1f && slotObj && slotObj->limb) {
        Limb* l = slotObj->limb;
        l->skinHealth -= 3;
        l->muscleHealth -= 2;
        l->pain += 12;
        l->bleedAmount += eng::Random::Range(0.35f, 0.85f);
      }
    }
  }
  if (atk.physicalSwing) {
    dirtyness += atk.cooldown;
    // Strength experience follows the scaled damage, without e: 30 gives 0.1.
    skills.AddExp(0, atk.damage / 300);
  }
  return true;
}
