/*
 * Defines the pipe's item row and carries out its swing, its clang and its resistance to wear. The
 * row's useAction leads to PerformAttack, which looks along the attacker's aim for a remote
 * player, then a dummy, then another local body, and settles on the first it can hit. Body::Attack
 * performs the ordinary swing with a length chosen by that search, while the knock is applied or
 * requested separately. Awake sets up the source and clip that PlayPipeSound needs.
 */
#include "additions/ZQMetalPipeItem.h"

#include <algorithm>
#include <cmath>

#include "additions/ZQBuilderDummy.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

namespace {
// Gives zero rather than dividing by a tiny length; PerformAttack takes a zero result as no aim
// and uses the facing side.
eng::Vector2 Normalized(eng::Vector2 v) {
  const float m = std::sqrt(v.x * v.x + v.y * v.y);
  return m > 0.00001f ? eng::Vector2{v.x / m, v.y / m} : eng::Vector2{0, 0};
}

bool IsGround(const eng::GameObject* go) { return go && go->CompareTag("BlockGround"); }

// The building entity on the object, else on a parent.
BuildingEntity* EntityOf(eng::GameObject* go) { return go ? go->GetComponentInParent<BuildingEntity>() : nullptr; }

// Counts root itself as well as its descendants.
bool Below(const eng::GameObject* go, const eng::GameObject* root) {
  for (const eng::Transform* t = go ? &go->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == root) return true;
  return false;
}
}  // namespace

std::unique_ptr<ItemInfo> ZQMetalPipeItem::CreateInfo() {
  auto info = std::make_unique<ItemInfo>();
  info->slotRotation = -90;
  info->usable = true;
  info->usableOnLimb = false;
  info->usableWithLMB = true;
  info->onlyHoldInHands = true;
  info->autoAttack = true;
  info->destroyAtZeroCondition = false;
  info->weight = 1.65f;
  info->category = "tool";
  info->tags = "tool,backflip";
  info->value = 28;
  info->rec = Recognition(5);
  info->qualities = {CraftingQuality("hammering", 30)};
  info->useAction = [](Body* body, Item* used) {
    if (!used) return;
    auto* pipe = used->GetComponent<ZQMetalPipeItem>();
    // The row serves pipes however they were made, so one without the behaviour gets it on first
    // use.
    if (!pipe) pipe = used->gameObject()->AddComponent<ZQMetalPipeItem>();
    pipe->PerformAttack(body);
  };
  return info;
}

AttackInfo ZQMetalPipeItem::CreateAttack(float distance) {
  AttackInfo a;
  a.distance = distance;
  a.attackCooldownMult = 0.78f;
  a.damage = Damage;
  a.knockBack = Knockback;
  a.structuralDamage = StructuralDamage;
  a.cooldown = Cooldown;
  a.attackAnim = "SwingAnim";
  a.staminaUse = 0.85f;
  a.piercing = false;
  a.swingSounds = {"BSSwing1"};
  a.volume = 0.08f;
  a.rotateAmount = 14;
  a.metalMoreDamage = false;
  return a;
}

// The upward part is raised to at least PlayerLaunchLift and the vector normalised again, so a
// level or downward swing still gets the lift while the launch speed stays PlayerLaunchSpeed. The
// launch is added to the velocity the limbs already have.
void ZQMetalPipeItem::ApplyPlayerKnockback(Body* target, eng::Vector2 direction) {
  if (!target) return;
  if (direction.x * direction.x + direction.y * direction.y < 0.0001f) direction = {1, 0};
  direction = Normalized(direction);
  direction.y = std::max(direction.y, PlayerLaunchLift);
  direction = Normalized(direction);
  target->Ragdoll();
  const eng::Vector2 v = direction * PlayerLaunchSpeed;
  for (size_t i = 0; i < target->limbs.size(); ++i) {
    Limb* l = target->limbs[i];
    if (!l || !l->rb) continue;
    l->rb->SetSimulated(true);
    // Small differences keep the limbs from moving as one block: k is 0.94, 1 and 1.06 for limbs
    // 0, 1 and 2, and the added spins are 110, -117 and 124.
    const float k = 0.94f + 0.06f * static_cast<float>(i % 3);
    const eng::Vector2 lv = l->rb->velocity();
    l->rb->SetVelocity({lv.x + v.x * k, lv.y + v.y * k});
    const float spin = 110 + 7 * static_cast<float>(i);
    l->rb->SetAngularVelocity(l->rb->angularVelocity() + (i % 2 == 0 ? spin : -spin));
  }
  if (target->rb) {
    const eng::Vector2 bv = target->rb->velocity();
    target->rb->SetVelocity({bv.x + v.x * 0.45f, bv.y + v.y * 0.45f});
  }
}

// Stops 0.1 short of the target, so ground or a building right at it doesn't count as cover: a
// distance of 2 checks 1.9. Entities marked cantHit don't block.
bool ZQMetalPipeItem::HasSolidWorldHitBefore(eng::Vector2 origin, eng::Vector2 direction, float maxDistance) {
  for (const auto& hit : eng::Physics2D::RaycastAll(origin, direction, std::max(maxDistance - 0.1f, 0.0f))) {
    eng::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
    if (IsGround(go)) return true;
    if (BuildingEntity* e = EntityOf(go); e && !e->cantHit) return true;
  }
  return false;
}

ZQBuilderDummy* ZQMetalPipeItem::FindFirstDummy(eng::Vector2 origin, eng::Vector2 direction, float distance,
                                                float& hitDistance) {
  hitDistance = distance;
  for (const auto& hit : eng::Physics2D::RaycastAll(origin, direction, distance)) {  // nearest first
    eng::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
    if (!go) continue;
    // Tested before the blockers, because a dummy that carries a BuildingEntity would otherwise
    // end the search as an obstacle.
    if (auto* dummy = go->GetComponentInParent<ZQBuilderDummy>()) {
      hitDistance = hit.distance;
      return dummy;
    }
    if (IsGround(go) || EntityOf(go)) return nullptr;
  }
  return nullptr;
}

Body* ZQMetalPipeItem::FindFirstOtherBody(Body* attacker, eng::Vector2 origin, eng::Vector2 direction, float distance,
                                          float& hitDistance) {
  hitDistance = distance;
  eng::GameObject* self = attacker ? attacker->gameObject() : nullptr;
  for (const auto& hit : eng::Physics2D::RaycastAll(origin, direction, distance)) {
    eng::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
    // The ray starts at one of the attacker's limbs, so colliders at or under the attacker are
    // passed over and don't end the search.
    if (!go || (self && Below(go, self))) continue;
    Body* body = nullptr;
    if (auto* limb = go->GetComponentInParent<Limb>()) body = limb->body;
    if (!body) body = go->GetComponentInParent<Body>();
    if (body && body != attacker) {
      hitDistance = hit.distance;
      return body;
    }
    if (IsGround(go) || EntityOf(go)) return nullptr;
  }
  return nullptr;
}

void ZQMetalPipeItem::PerformAttack(Body* attacker) {
  if (!attacker || !attacker->conscious() || attacker->attackCooldown > 0 || !attacker->limb(0) || !attacker->limb(1))
    return;
  const eng::Vector3 o3 = attacker->limb(1)->transform().position();
  const eng::Vector2 origin{o3.x, o3.y};
  eng::Vector2 direction = Normalized(attacker->targetLookPos - origin);
  if (direction.x * direction.x + direction.y * direction.y < 0.01f) direction = {attacker->isRight ? 1.0f : -1.0f, 0};
  // Records the outcome: 0 for no target, 1 a remote player, 2 a dummy, 3 another body.
  lastTarget = 0;

  ZQMultiplayerRuntime* runtime = ZQMultiplayerRuntime::Instance;
  if (ZQMultiplayerState::Enabled && runtime && runtime->IsRunning()) {
    int32_t id = 0;
    eng::Vector3 at;
    if (runtime->TryFindRemotePlayerAlongRay(origin.x, origin.y, direction.x, direction.y, Reach, 1.55f, id, at)) {
      const float d = std::hypot(at.x - origin.x, at.y - origin.y);
      // Something solid in between drops this target, and the search goes on with dummies and
      // bodies.
      if (!HasSolidWorldHitBefore(origin, direction, d)) {
        // The swing ends just short of the player, who gets the knock through the request below: d
        // = 2 gives 1.88, and 0.05 is the least.
        AttackInfo atk = CreateAttack(std::max(d - 0.12f, 0.05f));
        attacker->Attack(atk, 0);
        ZQMultiplayerExtensions::RequestMetalPipeKnock(id, direction.x, direction.y);
        lastTarget = 1;
        PlayPipeSound(0.84f, 0.96f, 1.05f);
        return;
      }
    }
  }
  float hitDistance = Reach;
  if (ZQBuilderDummy* dummy = FindFirstDummy(origin, direction, Reach, hitDistance)) {
    AttackInfo atk = CreateAttack(std::max(hitDistance - 0.08f, 0.05f));
    attacker->Attack(atk, 0);
    dummy->ApplyMetalPipeHit(direction);
    lastTarget = 2;
    PlayPipeSound(0.86f, 0.94f, 1.06f);
    return;
  }
  Body* target = FindFirstOtherBody(attacker, origin, direction, Reach, hitDistance);
  // Without a target the swing has its full Reach, and the sound below plays even then.
  AttackInfo atk = CreateAttack(target ? std::max(hitDistance - 0.08f, 0.05f) : Reach);
  attacker->Attack(atk, 0);
  if (target) {
    ApplyPlayerKnockback(target, direction);
    lastTarget = 3;
  }
  PlayPipeSound(0.82f, 0.96f, 1.05f);
}

void ZQMetalPipeItem::PlayPipeSound(float volume, float pitchMin, float pitchMax) {
  // Recorded even when there is no source or clip to play.
  lastVolume = volume;
  if (!pipeSource || !pipeClip) return;
  pipeSource->pitch = eng::Random::Range(pitchMin, pitchMax);
  pipeSource->PlayOneShot(pipeClip, volume);
}

void ZQMetalPipeItem::Awake() {
  item = GetComponent<Item>();
  pipeSource = gameObject()->AddComponent<eng::AudioSource>();
  pipeSource->playOnAwake = false;
  pipeSource->loop = false;
  pipeSource->spatialBlend = 1;
  pipeSource->dopplerLevel = 0;
  pipeSource->rolloffMode = eng::AudioRolloffMode::Logarithmic;
  pipeSource->minDistance = 1.5f;
  pipeSource->maxDistance = 22;
  pipeClip = eng::AudioClip::Load(ClangClip);
}

void ZQMetalPipeItem::Start() {
  // Without a world the source keeps the mixer group it has.
  if (pipeSource && WorldGeneration::world) pipeSource->outputAudioMixerGroup = WorldGeneration::world->soundMixerGroup;
}

void ZQMetalPipeItem::LateUpdate() {
  // Awake may have run before the Item was added, so it is looked up again.
  if (!item) item = GetComponent<Item>();
  if (item && item->condition != 1) item->condition = 1;  // it never wears out
}

void ZQMetalPipeItem::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (transform().parent()) return;  // held or stored: no clang
  const float speed = std::hypot(c.relativeVelocity.x, c.relativeVelocity.y);
  const float now = eng::Time::time();
  // Slow contacts are silent, and so are the 0.18 seconds after a clang, which keeps a landing
  // with several quick contacts from ringing for each.
  if (speed < 2.2f || now < nextDropSoundTime) return;
  nextDropSoundTime = now + 0.18f;
  PlayPipeSound(0.9f, 0.94f, 1.06f);
}
