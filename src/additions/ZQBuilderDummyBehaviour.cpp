// The training dummy's simulation on its authority: the AI's states, terrain
// probes, mining, targets and blows, and the ragdoll with its recovery.
#include <algorithm>
#include <cmath>

#include "additions/ZQBuilderDummy.h"
#include "additions/ZQMetalPipeItem.h"
#include "body/Body.h"
#include "core/Sound.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

namespace {

using eng::Vector2;
using AiState = ZQBuilderDummy::AiState;

// Without a layer named "Ground" the mask covers all layers, so the probes still find something to
// stand on.
uint32_t GroundMask() {
  const int layer = eng::LayerMask::NameToLayer("Ground");
  return layer >= 0 ? (1u << layer) : eng::LayerMask::kAll;
}

// Zero counts as +1, so callers for whom no direction matters test for a small value first.
float Sign(float v) { return v >= 0 ? 1.0f : -1.0f; }

float R(float a, float b) { return eng::Random::Range(a, b); }

float RandomDir() { return eng::Random::value() < 0.5f ? -1.0f : 1.0f; }

// A vector too short to have a direction becomes zero instead of being divided by almost nothing.
Vector2 Normalized(Vector2 v) {
  const float m = std::sqrt(v.x * v.x + v.y * v.y);
  return m > 0.00001f ? Vector2{v.x / m, v.y / m} : Vector2{0, 0};
}

// A direction of at least some lift: near-zero becomes +x, then y is raised to `lift`.
Vector2 Lifted(Vector2 d, float lift) {
  // The last normalizing shrinks the lift a little: {1, 0} with lift 0.38 becomes about {0.935,
  // 0.355}. A straight downward {0, -1} has its y raised and ends as {0, 1}.
  if (d.x * d.x + d.y * d.y <= 0.001f) d = {1, 0};
  d = Normalized(d);
  d.y = std::max(d.y, lift);
  return Normalized(d);
}

}  // namespace

// --- Probes ---------------------------------------------------------------------------

bool ZQBuilderDummy::BodyBox(Box& out) const {
  // The box is read afresh from the collider, so probes measured from it follow a crouch. Without
  // a collider out stays as it was and callers must use the result.
  if (!mainCollider) return false;
  const eng::Rect b = mainCollider->bounds();
  out = {b.x + b.width * 0.5f, b.y + b.height * 0.5f, b.width * 0.5f, b.height * 0.5f};
  return true;
}

// True for this dummy as well as for others; probes use it to keep dummies from counting as
// obstacles or things to mine.
bool ZQBuilderDummy::PartOfDummy(const eng::Collider2D* c) {
  return c && c->gameObject()->GetComponentInParent<ZQBuilderDummy>() != nullptr;
}

// Drops triggers and the dummy's own colliders. Many probes start inside the body, so without this
// the dummy could find itself as ground, wall or target.
bool ZQBuilderDummy::Qualifies(const eng::Collider2D* c) const {
  if (!c || c == mainCollider || c->isTrigger()) return false;
  return !c->transform().IsChildOf(&transform()) && c->gameObject() != gameObject();
}

// Finds the hittable object a collider belongs to, leaving out the dummy's own building.
BuildingEntity* ZQBuilderDummy::WorldObjectOf(const eng::Collider2D* c) const {
  if (!c) return nullptr;
  BuildingEntity* be = c->gameObject()->GetComponentInParent<BuildingEntity>();
  if (!be || be == building || be->cantHit) return nullptr;
  return be;
}

// Looks down from a point 0.32 beyond the leading side. One qualifying ground hit is enough to
// rule out a void; a missing collider or no direction also reports none.
bool ZQBuilderDummy::VoidAhead(float dir) const {
  Box b{};
  if (std::fabs(dir) < 0.1f || !BodyBox(b)) return false;
  const float d = Sign(dir);
  for (const auto& hit : eng::Physics2D::RaycastAll({b.cx + d * (b.hw + 0.32f), b.feet() + 0.24f}, {0, -1},
                                                    MaxSafeDropProbe, GroundMask()))
    if (Qualifies(hit.collider)) return false;
  return true;
}

bool ZQBuilderDummy::ObstacleAhead(float dir) const {
  Box b{};
  if (std::fabs(dir) < 0.1f || !BodyBox(b)) return false;
  const float d = Sign(dir);
  // The ray starts inside the body so that a wall already touching it is found. With a half width
  // of 0.575 it begins 0.32 from the centre and ends 0.62 beyond the side.
  for (const auto& hit : eng::Physics2D::RaycastAll({b.cx + d * 0.55f * b.hw, b.feet() + 0.64f}, {d, 0}, 0.88f)) {
    if (!Qualifies(hit.collider) || PartOfDummy(hit.collider)) continue;
    // Gentle slopes pass: a sideways normal part under 0.3 means a surface less than about 17
    // degrees from level. Parts of a building entity block at any angle.
    if (std::fabs(hit.normal.x) >= 0.3f || hit.collider->gameObject()->GetComponentInParent<BuildingEntity>()) return true;
  }
  return false;
}

bool ZQBuilderDummy::SolidAlong(Vector2 origin, float dir, float distance) const {
  for (const auto& hit : eng::Physics2D::RaycastAll(origin, {Sign(dir), 0}, distance))
    if (Qualifies(hit.collider) && !PartOfDummy(hit.collider)) return true;
  return false;
}

bool ZQBuilderDummy::LowClearanceAhead(float dir) const {
  Box b{};
  if (std::fabs(dir) < 0.1f || !BodyBox(b)) return false;
  const float x = b.cx + Sign(dir) * (b.hw + 0.15f);
  // Something solid at upper-body height with free space 0.48 above the feet is a gap to crouch
  // through. A full wall fails the second test.
  return SolidAlong({x, b.cy + 0.65f}, dir, 0.72f) && !SolidAlong({x, b.feet() + 0.48f}, dir, 0.72f);
}

bool ZQBuilderDummy::MineableAhead(float dir) const {
  if (std::fabs(dir) < 0.1f) return false;
  const float d = Sign(dir);
  Box b{};
  Vector2 origin;
  // The ray runs from the body's centre at 0.72 above the feet; without a collider the root
  // position stands in.
  if (BodyBox(b)) origin = {b.cx, b.feet() + 0.72f};
  else origin = {transform().position().x, transform().position().y};
  for (const auto& hit : eng::Physics2D::RaycastAll(origin, {d, 0}, 1.55f)) {
    if (!Qualifies(hit.collider) || PartOfDummy(hit.collider)) continue;
    // Bodies are passed over rather than ending the search, so an object behind one can still be
    // found.
    if (hit.collider->gameObject()->GetComponentInParent<Body>()) continue;
    if (WorldObjectOf(hit.collider)) return true;
  }
  // With no world object in reach, the terrain is asked for a block 1.15 ahead. No world, or an
  // exception from the lookup, counts as nothing to mine.
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !w->worldExists()) return false;
  try {
    return w->GetBlock(Vector2{origin.x + d * 1.15f, origin.y}) != 0;
  } catch (...) {
    return false;
  }
}

bool ZQBuilderDummy::SafeJumpAhead(float dir) const {
  Box b{};
  if (std::fabs(dir) < 0.1f || !BodyBox(b)) return false;
  const float d = Sign(dir);
  auto outside = [this](const eng::RaycastHit2D& h) { return h.collider && !h.collider->isTrigger() && Qualifies(h.collider); };
  // Three rays decide the jump: the low one must hit something worth jumping, the one just under
  // the top must be free, and the last must find a landing. That one spans from 1.25 above the
  // feet to 1.0 below them.
  const auto low = eng::Physics2D::Raycast({b.cx, b.feet() + 0.62f}, {d, 0}, b.hw + 0.95f, GroundMask());
  const auto high = eng::Physics2D::Raycast({b.cx, b.top() - 0.1f}, {d, 0}, b.hw + 1.15f, GroundMask());
  const auto land = eng::Physics2D::Raycast({b.cx + d * (b.hw + 1.15f), b.feet() + 1.25f}, {0, -1}, 2.25f, GroundMask());
  return outside(low) && !outside(high) && outside(land) && land.point.y >= b.feet() - 1.35f;
}

bool ZQBuilderDummy::IsGrounded() const {
  Box b{};
  if (!BodyBox(b)) return false;
  // The box takes only 72 % of the body's width, 0.83 of 1.15, so a wall touching the side does
  // not pass for ground. Its lower edge sweeps to 0.15 below the feet.
  const Vector2 size{std::max(0.72f * 2 * b.hw, 0.18f), 0.08f};
  for (const auto& hit : eng::Physics2D::BoxCastAll({b.cx, b.feet() + 0.07f}, size, 0, {0, -1}, 0.18f, GroundMask()))
    if (Qualifies(hit.collider)) return true;
  return false;
}

void ZQBuilderDummy::CorrectGroundPenetration(bool allowSnapDown) {
  Box b{};
  // A tumbling ragdoll is not stood on the ground here, so UpdateRagdollRecovery must leave that
  // state before it calls this.
  if (aiState == AiState::Ragdoll || !rb || !BodyBox(b)) return;
  // The ray starts 0.35 above the top, so it ends 0.07 below the feet normally and 2.15 below them
  // when snapping down is allowed.
  const float reach = (allowSnapDown ? 2.5f : 0.42f) + 2 * b.hh;
  bool found = false;
  float g = 0;
  for (const auto& hit : eng::Physics2D::RaycastAll({b.cx, b.top() + 0.35f}, {0, -1}, reach, GroundMask())) {
    if (!Qualifies(hit.collider)) continue;
    // Keeps the highest ground point, whatever order the hits come in.
    if (!found || hit.point.y > g) g = hit.point.y, found = true;
  }
  if (!found) return;
  // The correction that puts the feet GroundSkin above the ground: ground at 10.00 and feet at
  // 9.98 give 10.045 - 9.98 = 0.065 upward.
  const float e = g + GroundSkin - b.feet();
  // Differences within 0.002 are ignored, so a resting dummy is not moved on each call. Moving
  // down needs allowSnapDown.
  if (!(e > 0.002f || (allowSnapDown && e > -2.5f && e < -0.002f))) return;
  const Vector2 p = rb->position();
  transform().SetPosition({p.x, p.y + e, transform().position().z});
  // Falling speed is dropped after a lift, or the next physics step would push the feet back in.
  if (e > 0 && rb->velocity().y < 0) rb->SetVelocity({rb->velocity().x, 0});
  // Passes the new transform to physics at once, so later queries in the same frame use the
  // corrected position.
  eng::Physics2D::SyncTransforms();
}

// --- Motion -------------------------------------------------------------------------------

void ZQBuilderDummy::MoveToward(float speed) {
  if (!rb) return;
  const Vector2 v = rb->velocity();
  const float step = MoveAcceleration * eng::Time::deltaTime();
  const float dx = speed - v.x;
  // Lands exactly on the wanted speed once it is within one step, instead of swinging around it.
  // With a frame of 0.02 s the step is 0.6, so 4.5 becomes 4.85 at once. Vertical speed is left to
  // physics.
  rb->SetVelocity({std::fabs(dx) <= step ? speed : v.x + (dx > 0 ? step : -step), v.y});
}

void ZQBuilderDummy::Brake(float k) {
  if (!rb) return;
  const Vector2 v = rb->velocity();
  const float step = k * eng::Time::deltaTime();
  // Slows by at most the present speed, so braking cannot turn the motion around.
  rb->SetVelocity({std::fabs(v.x) <= step ? 0.0f : v.x - Sign(v.x) * step, v.y});
}

void ZQBuilderDummy::CrouchPhysics(bool crouching) {
  // A full change between upright and crouched takes 1 / 5.5, about 0.18 s.
  const float step = 5.5f * eng::Time::deltaTime();
  const float target = crouching ? 1.0f : 0.0f;
  crouchAmount = std::fabs(target - crouchAmount) <= step ? target : crouchAmount + (target > crouchAmount ? step : -step);
  if (!mainCollider) return;
  const float c = std::clamp(crouchAmount, 0.0f, 1.0f);
  // The centre drops by half the height lost, which keeps the feet in place. Upright the bottom is
  // 0.1 - 1.375 = -1.275; crouched the height is 1.705 and the bottom is -0.4225 - 0.8525, again
  // -1.275.
  mainCollider->SetSize({ColliderWidth, ColliderHeight - 1.045f * c});
  mainCollider->SetOffset({0, ColliderOffsetY - 0.5225f * c});
}

void ZQBuilderDummy::NewWanderTarget(bool sprint) {
  // Reads moveDir, so a caller must set the new direction before asking for a target.
  wanderTargetX = transform().position().x + moveDir * (sprint ? R(18, 55) : R(8, 32));
}

void ZQBuilderDummy::EnterMine(float duration) {
  aiState = AiState::Mine;
  stateUntil = Now() + duration;
  // Lets the first stroke fall as soon as the Mine state is handled.
  nextMine = Now();
}

// All three are reset together because TargetValid looks at the body first, then the object, then
// the player; a leftover of an earlier kind would hide the new target.
void ZQBuilderDummy::ClearTargets() {
  combatTarget = eng::Handle<BuildingEntity>();
  combatBodyTarget = eng::Handle<Body>();
  combatRemotePlayerId = 0;
}

void ZQBuilderDummy::ChooseNewState(bool forceMove) {
  ClearTargets();
  const float now = Now();
  // One roll picks the state: below 0.15 idle, up to 0.27 crouch, up to 0.66 walk, above that
  // sprint. A forced move uses 0.5 and therefore walks.
  const float r = forceMove ? 0.5f : eng::Random::value();
  if (!forceMove && r < 0.15f) {
    aiState = AiState::Idle;
    moveDir = 0;
    stateUntil = now + R(0.35f, 1.35f);
    return;
  }
  if (!forceMove && r < 0.27f) {
    aiState = AiState::Crouch;
    moveDir = RandomDir();
    NewWanderTarget(false);
    stateUntil = now + R(1.2f, 3.2f);
    return;
  }
  const bool sprint = !forceMove && r > 0.66f;
  aiState = sprint ? AiState::Sprint : AiState::Walk;
  moveDir = RandomDir();
  NewWanderTarget(sprint);
  stateUntil = now + (sprint ? R(2.2f, 5.8f) : R(2, 6));
}

bool ZQBuilderDummy::TryStepUpAhead(float dir) {
  Box b{};
  if (!rb || !BodyBox(b) || std::fabs(dir) < 0.1f || Now() < nextStepUp) return false;
  const float d = Sign(dir);
  auto solid = [this](const eng::RaycastHit2D& h) { return h.collider && !h.collider->isTrigger() && Qualifies(h.collider); };
  // A step needs an obstacle at 0.4 above the feet, free space at 1.28, and a top surface that the
  // downward ray can find between them.
  if (!solid(eng::Physics2D::Raycast({b.cx, b.feet() + 0.4f}, {d, 0}, b.hw + 0.68f, GroundMask()))) return false;
  if (solid(eng::Physics2D::Raycast({b.cx, b.feet() + 1.28f}, {d, 0}, b.hw + 0.8f, GroundMask()))) return false;
  const auto down = eng::Physics2D::Raycast({b.cx + d * (b.hw + 0.58f), b.feet() + 1.38f}, {0, -1}, 1.35f, GroundMask());
  if (!solid(down)) return false;
  const float h = down.point.y - b.feet();
  // Lower edges are too small to bother with and higher ones are left to a jump.
  if (h < 0.08f || h > 1.05f) return false;
  const Vector2 p = rb->position();
  // Places the feet 0.055 above the ledge and a little forward, so the body does not overlap its
  // edge.
  transform().SetPosition({p.x + d * 0.18f, p.y + h + 0.055f, transform().position().z});
  eng::Physics2D::SyncTransforms();
  const Vector2 v = rb->velocity();
  // Keeps enough forward speed to carry on over the edge and cancels any fall.
  rb->SetVelocity({d * std::max(std::fabs(v.x), 3.1525f), std::max(v.y, 0.0f)});
  nextStepUp = Now() + 0.32f;
  // Holds jumping back for at least 1.1 s so that a step is not followed at once by a leap; a
  // later time already set is kept.
  nextJump = std::max(nextJump, Now() + 1.1f);
  return true;
}

void ZQBuilderDummy::TryJump(bool grounded) {
  const float now = Now();
  if (!grounded || now < nextJump || aiState == AiState::Attack || aiState == AiState::Ragdoll || !rb) return;
  eng::Vector3 target;
  if (HasTarget() && TargetValid(4.5f, &target)) return;  // no jump beside a target
  if (!SafeJumpAhead(moveDir)) return;
  // The wait starts only when a jump really happens, so a refused one can be tried again on the
  // next call.
  nextJump = now + R(4, 6);
  const Vector2 v = rb->velocity();
  // A nearly standing dummy still gets 3.492 of forward speed, as a jump straight up would not
  // clear the obstacle.
  const float vx = std::fabs(moveDir) > 0.1f ? Sign(moveDir) * std::max(std::fabs(v.x), 3.492f) : v.x;
  rb->SetVelocity({vx, std::max(v.y, 13.5f)});
}

void ZQBuilderDummy::HandleStuckAndJump(bool grounded) {
  const float now = Now();
  // Only a grounded dummy that is wandering on its own can stall.
  if (!(grounded && rb && !HasTarget() && aiState != AiState::Attack)) {
    stuckSince = -1;
    return;
  }
  const float x = rb->position().x;
  // The reference point moves only after 0.16 of travel, so slow progress adds up over frames
  // instead of looking like a stall.
  if (std::fabs(x - lastProgressX) > 0.16f) {
    lastProgressX = x;
    stuckSince = -1;
    return;
  }
  if (std::fabs(moveDir) <= 0.1f) {
    stuckSince = -1;
    return;
  }
  if (stuckSince < 0) stuckSince = now;
  const float t = now - stuckSince;
  // The longer the stall, the stronger the remedy: a step up after 0.45 s, a jump after 1.35 s,
  // and mining or turning round after 2.05 s.
  if (t > 0.45f && now >= nextStepUp && TryStepUpAhead(moveDir)) {
    stuckSince = -1;
    return;
  }
  if (t > 1.35f && now >= nextJump && ObstacleAhead(moveDir) && SafeJumpAhead(moveDir)) TryJump(grounded);
  if (t <= 2.05f) return;
  if (MineableAhead(moveDir)) {
    EnterMine(1.4f);
  } else {
    // Turning needs a new wander target, since the old one lies behind the dummy now.
    moveDir = -moveDir;
    NewWanderTarget(aiState == AiState::Sprint);
  }
  stuckSince = -1;
}

void ZQBuilderDummy::EvaluateEnvironment(bool grounded) {
  // Idle, mining, fighting and recovering dummies do not react to the terrain ahead.
  if (aiState != AiState::Walk && aiState != AiState::Sprint && aiState != AiState::Crouch) return;
  if (std::fabs(moveDir) < 0.1f) return;
  const float now = Now();
  if (grounded) {
    // Checked before stepping and jumping, so neither is tried toward a drop.
    if (VoidAhead(moveDir)) {
      moveDir = -moveDir;
      NewWanderTarget(aiState == AiState::Sprint);
      stateUntil = now + R(1.6f, 3.2f);
      stuckSince = -1;
      return;
    }
    if (now >= nextStepUp && TryStepUpAhead(moveDir)) {
      stuckSince = -1;
      return;
    }
    if (!MineableAhead(moveDir)) {
      if (!ObstacleAhead(moveDir)) return;
      // Crouching through a low gap is left to chance; otherwise the dummy tries a jump, which
      // SafeJumpAhead may still refuse.
      if (LowClearanceAhead(moveDir) && eng::Random::value() < 0.55f) {
        aiState = AiState::Crouch;
        stateUntil = now + R(1, 2.5f);
        return;
      }
      TryJump(grounded);
      return;
    }
    // Mining takes 48 % of the rolls and a jump 34 %. The remaining 18 % change nothing, and the
    // next think rolls again.
    const float r = eng::Random::value();
    if (r < 0.48f) EnterMine(R(0.8f, 2.4f));
    else if (r < 0.82f) TryJump(grounded);
    return;
  }
  // In the air only mining is considered, since a step or a jump needs ground.
  if (MineableAhead(moveDir) && eng::Random::value() < 0.48f) EnterMine(R(0.8f, 2.4f));
}

bool ZQBuilderDummy::MineForward() {
  // With no direction the stroke goes to the right.
  const float d = std::fabs(moveDir) <= 0.1f ? 1.0f : Sign(moveDir);
  Box b{};
  Vector2 origin;
  if (BodyBox(b)) origin = {b.cx, b.feet() + 0.72f};
  else origin = {transform().position().x, transform().position().y};
  // Reaches 1.75 where MineableAhead looks 1.55, so what that probe found is still in reach after
  // a small shift. The block point, 1.25 against 1.15, is likewise further out.
  for (const auto& hit : eng::Physics2D::RaycastAll(origin, {d, 0}, 1.75f)) {
    if (!Qualifies(hit.collider) || PartOfDummy(hit.collider)) continue;
    if (hit.collider->gameObject()->GetComponentInParent<Body>()) continue;
    if (BuildingEntity* be = WorldObjectOf(hit.collider)) {
      be->SetHealth(be->health() - 24);
      Sound::Play("footstep/Rock/11", hit.point, false, true);
      return true;
    }
  }
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !w->worldExists()) return false;
  try {
    const Vector2 at{origin.x + d * 1.25f, origin.y};
    // False tells UpdateAI that nothing was struck, and it then leaves the Mine state.
    if (w->GetBlock(at) == 0) return false;
    w->DamageBlock(w->WorldToBlockPos(at), 22, true, false, false);
    return true;
  } catch (...) {
    return false;
  }
}

// --- Targets and blows ---------------------------------------------------------------

bool ZQBuilderDummy::TargetValid(float maxDistance, eng::Vector3* position) {
  eng::Vector3 p;
  if (Body* body = combatBodyTarget.get()) {
    p = body->transform().position();
  } else if (BuildingEntity* be = combatTarget.get()) {
    // A destroyed or unhittable object stops being a target at once, whatever its distance.
    if (be->health() <= 0 || be->cantHit) return false;
    p = be->transform().root()->position();
  } else if (combatRemotePlayerId != 0) {
    ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
    // Asks for the remote player's position each time; a stopped session or an unknown player
    // makes the target invalid.
    if (!rt || !rt->IsRunning() || !rt->TryGetPlayerWorldPosition(combatRemotePlayerId, combatRemotePlayerPos)) return false;
    p = combatRemotePlayerPos;
  } else {
    return false;
  }
  const eng::Vector3 me = transform().position();
  const float dx = p.x - me.x, dy = p.y - me.y;
  // Compares squared distances, which needs no square root.
  if (dx * dx + dy * dy > maxDistance * maxDistance) return false;
  if (position) *position = p;
  return true;
}

void ZQBuilderDummy::ScanForTarget(float radius) {
  ClearTargets();
  const eng::Vector3 me = transform().position();
  // One shared best distance runs through colliders and remote players alike, so the nearest
  // target of any kind wins. It starts at the radius, and an equally distant later one does not
  // replace the first.
  float best = radius * radius;
  auto distance2 = [&](eng::Vector3 p) { return (p.x - me.x) * (p.x - me.x) + (p.y - me.y) * (p.y - me.y); };
  const auto found = eng::Physics2D::OverlapCircleAll({me.x, me.y}, radius);
  // Colliders beyond the buffer's size are not considered in this scan.
  const size_t n = std::min(found.size(), CombatOverlapBuffer.size());
  std::copy_n(found.begin(), n, CombatOverlapBuffer.begin());
  for (size_t i = 0; i < n; ++i) {
    eng::Collider2D* c = CombatOverlapBuffer[i];
    // Emptied before any test can skip the slot, so the static buffer keeps no pointer after the
    // scan.
    CombatOverlapBuffer[i] = nullptr;
    if (!c || c->isTrigger() || !Qualifies(c)) continue;
    if (Body* body = c->gameObject()->GetComponentInParent<Body>()) {
      const float d2 = distance2(body->transform().position());
      if (d2 < best) {
        best = d2;
        ClearTargets();
        combatBodyTarget = eng::Handle<Body>(body);
      }
      // A collider that belongs to a body is judged only as that body, even when the body is not
      // the nearest.
      continue;
    }
    BuildingEntity* be = c->gameObject()->GetComponentInParent<BuildingEntity>();
    if (!be || be == building || be == hoverProxy.get() || be->cantHit || be->health() <= 0) continue;
    if (be->transform().IsChildOf(&transform())) continue;
    // Measured to the root, the same point TargetValid uses, so both agree on the distance.
    const float d2 = distance2(be->transform().root()->position());
    if (d2 < best) {
      best = d2;
      ClearTargets();
      combatTarget = eng::Handle<BuildingEntity>(be);
    }
  }
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  // Remote players are looked for only on the authority of a running session.
  if (rt && rt->IsRunning() && rt->IsSimulationAuthority()) {
    const int32_t local = rt->LocalNetworkPlayerId();
    for (int32_t id : rt->GetConnectedPlayerIds()) {
      eng::Vector3 p;
      if (id <= 0 || id == local || !rt->TryGetPlayerWorldPosition(id, p)) continue;
      const float d2 = distance2(p);
      if (d2 < best) {
        best = d2;
        ClearTargets();
        combatRemotePlayerId = id;
        combatRemotePlayerPos = p;
      }
    }
  }
}

void ZQBuilderDummy::EvaluateCombat() {
  // Resting and tumbling are not interrupted by a fight.
  if (aiState == AiState::Recover || aiState == AiState::Ragdoll) return;
  const float now = Now();
  eng::Vector3 p;
  // A target is searched for within 9 but kept up to 9.5, so one moving along the edge is not lost
  // and found again in turn.
  if (!TargetValid(9.5f, &p)) {
    ClearTargets();
    if (now < nextCombatScan) return;
    // The random pause limits how often a scan runs and keeps several dummies from scanning in
    // step.
    nextCombatScan = now + R(0.42f, 0.68f);
    ScanForTarget(9);
    if (!TargetValid(9.5f, &p)) return;
  }
  const eng::Vector3 me = transform().position();
  // With the target almost straight above or below, the old direction stays, which stops the dummy
  // from flipping.
  if (std::fabs(p.x - me.x) > 0.1f) moveDir = Sign(p.x - me.x);
  UpdateFacing(moveDir);
  const float dist = std::sqrt((p.x - me.x) * (p.x - me.x) + (p.y - me.y) * (p.y - me.y));
  // Attacking begins within 2.05 while UpdateAttack lets go beyond 2.35; the gap stops the state
  // from switching back and forth.
  if (dist <= 2.05f) {
    aiState = AiState::Attack;
    stateUntil = now + 0.95f;
  } else if (dist <= 9) {
    aiState = AiState::Sprint;
    // The chase uses the ordinary sprint, with the target's x as its wander goal. Each think
    // renews the goal and the time.
    wanderTargetX = p.x;
    stateUntil = now + 1.25f;
  }
}

void ZQBuilderDummy::UpdateAttack() {
  const float now = Now();
  eng::Vector3 p;
  // Allows more distance than EvaluateCombat, so a target that slips away leads to a chase first.
  const bool valid = TargetValid(10.5f, &p);
  if (valid) {
    const eng::Vector3 me = transform().position();
    if (std::fabs(p.x - me.x) > 0.08f) moveDir = Sign(p.x - me.x);
    Brake(20);
    const float dist = std::sqrt((p.x - me.x) * (p.x - me.x) + (p.y - me.y) * (p.y - me.y));
    if (dist > 2.35f) {
      aiState = AiState::Sprint;
      wanderTargetX = p.x;
      stateUntil = now + 1;
      return;
    }
    // Blows are limited by their own timer, so entering the Attack state again does not give an
    // extra one.
    if (now >= nextAttack) {
      nextAttack = now + R(0.52f, 0.82f);
      attackAnimation = 1;
      // Sideways with a slight lift, about {0.987, 0.158} when facing right.
      const Vector2 dir = Normalized({std::fabs(moveDir) <= 0.1f ? 1.0f : Sign(moveDir), 0.16f});
      // Tests the kinds in the same order as TargetValid, so the blow goes to the target whose
      // distance was checked.
      if (Body* body = combatBodyTarget.get()) ZQMetalPipeItem::ApplyPlayerKnockback(body, dir);
      else if (combatRemotePlayerId != 0) ZQMultiplayerExtensions::SendDummyHitToPlayer(combatRemotePlayerId, dir.x, dir.y, 0);
      else if (BuildingEntity* be = combatTarget.get()) ApplyMetalPipeStyleKnockback(be, dir);
      Sound::Play("BSSwing1", {me.x, me.y}, false, true, gameObject(), 0.22f);
      if (eng::Random::value() < 0.32f) Speak(ContextLine("attack"), false);
    }
  }
  // EvaluateCombat renews stateUntil while the target stays close, so this ends the fight when the
  // target is gone or no longer in reach.
  if (now >= stateUntil || !valid) {
    ClearTargets();
    ChooseNewState(true);
  }
}

void ZQBuilderDummy::ApplyMetalPipeStyleKnockback(BuildingEntity* target, Vector2 direction) {
  if (!target) return;
  if (auto* dummy = target->gameObject()->GetComponentInParent<ZQBuilderDummy>()) {
    dummy->ApplyMetalPipeHit(direction);  // a dummy's blow only knocks another dummy over
    return;
  }
  eng::Rigidbody2D* body = target->gameObject()->GetComponentInParent<eng::Rigidbody2D>();
  if (!body) return;
  // For the dummy's own blow this gives about {0.933, 0.359}, which adds some 22.4 sideways and
  // 8.6 upward to the object's speed.
  const Vector2 d = Lifted(direction, 0.38f);
  const Vector2 v = body->velocity();
  body->SetVelocity({v.x + 24 * d.x, v.y + 24 * d.y});
  body->SetAngularVelocity(body->angularVelocity() + R(-220, 220));
}

void ZQBuilderDummy::ApplyDamageToBody(Body* body, Vector2 direction, float) {
  // A dummy's blow knocks a player over and deals no damage.
  ZQMetalPipeItem::ApplyPlayerKnockback(body, direction);
}

// --- Ragdoll -----------------------------------------------------------------------------

void ZQBuilderDummy::ApplyMetalPipeHit(Vector2 direction) {
  // Fetches the rigidbody when the field is still empty, so a hit does not depend on earlier
  // setup.
  if (!rb) rb = GetComponent<eng::Rigidbody2D>();
  if (!rb) return;
  EnterRagdoll(Lifted(direction, 0.45f) * 19.5f, R(1.7f, 2.5f));
}

void ZQBuilderDummy::EnterRagdoll(Vector2 launchVelocity, float duration) {
  const float now = Now();
  aiState = AiState::Ragdoll;
  stateUntil = now + duration;
  moveDir = 0;
  // Leaves time to land before ground stops being required: 1.25 s of ragdoll gives 3.4 s, and 2.5
  // s gives 4.3 s.
  ragdollRecoverDeadline = now + std::max(duration + 1.8f, 3.4f);
  ClearTargets();
  crouchAmount = 0;
  if (withAI) Speak(ContextLine("ragdoll"), true);
  if (!rb) return;
  // The body must be free to turn before the spin is added, or the tumble would have no effect.
  rb->SetConstraints(0);
  rb->SetFreezeRotation(false);
  const Vector2 v = rb->velocity();
  // The launch is added to the present motion, so a running dummy flies further along its way.
  rb->SetVelocity({v.x + launchVelocity.x, v.y + launchVelocity.y});
  rb->SetAngularVelocity(rb->angularVelocity() + R(-520, 520));
}

void ZQBuilderDummy::UpdateRagdollRecovery() {
  if (!rb) return;
  const float now = Now();
  // Three conditions must hold: the minimum time is over, the dummy is grounded or past the
  // deadline, and it moves slower than 7.5. The speed limit holds after the deadline too.
  if (now < stateUntil) return;
  if (!IsGrounded() && now < ragdollRecoverDeadline) return;
  if (rb->velocity().magnitude() >= 7.5f) return;
  rb->SetAngularVelocity(0);
  // The spin is stopped and frozen before the rotation is reset, so physics does not tip the dummy
  // over again.
  rb->SetFreezeRotation(true);
  transform().SetRotation(0);
  aiState = AiState::Idle;  // upright again before the ground is found
  CorrectGroundPenetration(true);
  stateUntil = now + 0.25f;
  // A dummy without AI stays Idle; one with AI walks off.
  if (withAI) ChooseNewState(true);
}

void ZQBuilderDummy::OnCollisionEnter2D(const eng::Collision2D& c) {
  // A body already tumbling ignores further knocks, so bouncing along the ground does not prolong
  // the ragdoll.
  if (!IsAuthoritative() || aiState == AiState::Ragdoll) return;
  const float m = c.relativeVelocity.magnitude();
  if (m < 9.5f) return;
  // The launch grows with the impact up to 10: a speed of 9.5 gives about 6.2, and 20 would give
  // 13 and is cut to 10.
  EnterRagdoll(Normalized(c.relativeVelocity) * std::min(0.65f * m, 10.0f), 1.25f);
}

// --- The AI frame ------------------------------------------------------------------------

void ZQBuilderDummy::UpdateAI() {
  // A dummy with almost no health left stops acting altogether.
  if (!building || building->health() < 0.5f) return;
  // Handled before everything else, because walking, crouching and ground correction would work
  // against the tumble.
  if (aiState == AiState::Ragdoll) {
    UpdateRagdollRecovery();
    return;
  }
  const float now = Now();
  const float dt = eng::Time::deltaTime();
  const bool grounded = IsGrounded();
  if (grounded) CorrectGroundPenetration(false);
  if (now >= nextSpeech) {
    nextSpeech = now + R(6, 13.5f);
    static const char* const kContexts[8] = {"idle", "walk", "sprint", "crouch", "recover", "mine", "attack", "ragdoll"};
    Speak(ContextLine(kContexts[static_cast<int>(aiState)]), false);
  }
  CrouchPhysics(aiState == AiState::Crouch);
  // Rest starts only after 2.1 s without damage, so a dummy under steady fire does not sit down.
  // With a total of 100 the limit is 58.
  if (aiState != AiState::Recover && building->health() < 0.58f * totalHealth && now - lastDamageTime > 2.1f) {
    aiState = AiState::Recover;
    moveDir = 0;
    stateUntil = now + R(2.2f, 4.4f);
    if (eng::Random::value() < 0.55f) Speak(ContextLine("recover"), false);
  }
  if (aiState != AiState::Recover) {
    if (now >= nextThink) {
      nextThink = now + R(0.22f, 0.4f);
      // Terrain comes first and combat second, so a target in reach has the last word on state and
      // direction.
      EvaluateEnvironment(grounded);
      EvaluateCombat();
    }
    switch (aiState) {
      case AiState::Walk:
      case AiState::Crouch:
      case AiState::Sprint: {
        const float speed = aiState == AiState::Walk ? WalkSpeed : aiState == AiState::Sprint ? SprintSpeed : CrouchSpeed;
        MoveToward(speed * moveDir);
        HandleStuckAndJump(grounded);
        // Reaching the target's surroundings or running out of time both end the walk; a blocked
        // dummy is thus not tied to a point it cannot reach.
        if (std::fabs(transform().position().x - wanderTargetX) < 0.75f || now >= stateUntil) ChooseNewState(false);
        break;
      }
      case AiState::Mine:
        Brake(18);
        if (now >= nextMine) {
          nextMine = now + R(0.3f, 0.48f);
          attackAnimation = 1;
          if (!MineForward()) ChooseNewState(true);
        }
        // The state is tested again because a failed stroke just above may already have chosen a
        // new one, which must not be replaced at once.
        if (aiState == AiState::Mine && now >= stateUntil) ChooseNewState(true);
        break;
      case AiState::Attack:
        UpdateAttack();
        // UpdateAttack may have changed the state and has set its own direction, so the common
        // steps below are skipped.
        return;
      // Idle ends up here: the dummy slows to a stop and waits for its time to run out.
      default:
        Brake(16);
        if (stateUntil <= now) ChooseNewState(false);
        break;
    }
    if (attackAnimation > 0) attackAnimation = std::max(0.0f, attackAnimation - 3.8f * dt);
    UpdateFacing(moveDir);
    return;
  }
  Brake(22);
  if (now - lastDamageTime > 2.1f) {
    // Heals 4.5 % of the total per second but at least 10: a total of 100 regains 10 a second, one
    // of 1000 regains 45.
    const float step = std::max(0.045f * totalHealth, 10.0f) * dt;
    building->SetHealth(std::min(totalHealth, building->health() + step));
    // Records the healed value, so the observed health keeps up with changes the dummy makes
    // itself.
    lastObservedHealth = building->health();
  }
  // Rest ends at 96 % health, when its time is up, or on damage within the last 0.3 s; in each
  // case the dummy walks off.
  if (building->health() >= 0.96f * totalHealth || now >= stateUntil || now - lastDamageTime < 0.3f) ChooseNewState(true);
}

// --- Speech -------------------------------------------------------------------------------

std::string ZQBuilderDummy::ContextLine(const std::string& context) {
  const bool ko = ZQMultiplayerExtensions::IsKorean();
  struct Row {
    const char* context;
    const char* korean;
    const char* english;
  };
  static const Row kRows[] = {{"walk", "어디로 가볼까?", "Where should I go?"},
                              {"sprint", "간다!", "Here I go!"},
                              {"crouch", "조용히...", "Quiet..."},
                              {"mine", "길을 만들자.", "I'll make a path."},
                              {"attack", "비켜!", "Move!"},
                              {"recover", "잠깐 쉬자...", "Need a moment..."},
                              {"ragdoll", "으악!", "Agh!"}};
  // Contexts without a row, "idle" among them, fall through to one of four random idle lines.
  for (const Row& r : kRows)
    if (context == r.context) return ko ? r.korean : r.english;
  static const char* const kIdleKo[4] = {"음...", "여긴 어디지?", "뭐 하지?", "구경 좀 해볼까."};
  static const char* const kIdleEn[4] = {"Hmm...", "Where am I?", "What now?", "Let's look around."};
  const int i = eng::Random::Range(0, 4);
  return ko ? kIdleKo[i] : kIdleEn[i];
}

void ZQBuilderDummy::Speak(const std::string&, bool) {
  // The AI's speaking moments show no line; lines reach the bubble only from "BDS" messages.
}
