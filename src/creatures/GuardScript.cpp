/*
 * Runs an armed guard as a chain of early exits in Update: death, distance, stun and melee each
 * end the frame before aiming, shooting and walking are reached. Aim lives in a spring-driven
 * reticle that lags behind the player; arms, laser and shots all follow it. Start measures the
 * walkable floor once, and later movement is held to that interval. Damage arrives as a message
 * that adds stagger and stun, while health is read from the BuildingEntity. The melee strike is a
 * routine that shares doingMelee with Update, and Die has to stop it.
 */
#include "creatures/GuardScript.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/HazardKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/FireInfo.h"
#include "items/GunScript.h"
#include "items/GunShot.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

bool GuardScript::anyGuardKilled = false;

namespace {

// The damping factors in Update are given per step of this length and rescaled to the real frame
// time.
constexpr float kPhysicsStep = 1.0f / 60.0f;
const std::array<const char*, 9> kDrops{"sterilizedbandage", "bruisekit",      "woundglue",
                                        "adhesivebandage",   "bloodcoagulant", "combatpen",
                                        "boneweldingtool",   "lrd",            "riflemagazine"};

uint32_t Ground() { return eng::LayerMask::GetMask({"Ground"}); }

bool CutsceneActive() { return WorldGeneration::world && WorldGeneration::world->cutsceneActive; }

// Lands exactly on t instead of overshooting: from 0.5 toward 0 with step 0.8 gives 0. The step
// must not be negative.
float MoveTowards(float v, float t, float step) {
  if (std::fabs(t - v) <= step) return t;
  return v + (t > v ? step : -step);
}

// The angle moved toward 0 by the fraction k the shorter way round.
float Relax(float angle, float k) {
  // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 350 becomes
  // -10, and with k = 0.25 the result is -7.5.
  float a = std::fmod(angle, 360.0f);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a * (1 - k);
}

}  // namespace

void GuardScript::Awake() {
  // A function-local static runs its initializer once, so the reset is registered by the first
  // guard to wake and not again by the others.
  static const bool reset = [] {
    eng::Statics::RegisterReset("GuardScript.anyGuardKilled", [] { anyGuardKilled = false; });
    return true;
  }();
  (void)reset;
  // The pointer form of any_cast gives null on a type mismatch, so the payload has to be exactly a
  // float; an int or a double is ignored.
  HandleMessage("AnimalHit", [this](const std::any& v) {
    if (const float* d = std::any_cast<float>(&v)) AnimalHit(*d);
  });
}

void GuardScript::Start() {
  if (Body* p = hazard::PlayerBody()) reticlePos = hazard::Pos2(p->transform());
  reticleVel = {};
  // A spawner that has set its own first delay also sets noShootRandomize, which keeps that delay
  // from being overwritten here.
  if (!noShootRandomize) shootTime = eng::Random::Range(0.66f, 1.0f);
  // Must come before FindMovementBounds, whose probes skip col; with col still null they could
  // take the guard itself for floor or wall.
  col = GetComponent<eng::Collider2D>();
  bld = GetComponent<BuildingEntity>();
  const eng::Vector2 p = hazard::Pos2(transform());
  moveBounds = FindMovementBounds(p);
  desiredPos = p.x;
}

// Walks outward from the spawn in steps of one unit, left and then right, and keeps the last x
// that passes every probe. With a spawn at x = 10 and level floor up to 14 but a drop at 15, the
// right bound is 14. With no floor within 100 units below, both bounds are the spawn x and the
// guard stays put.
eng::Vector2 GuardScript::FindMovementBounds(eng::Vector2 spawn) const {
  // Rays and casts on "Ground", skipping this guard's own collider and other guards.
  auto firstValid = [this](const std::vector<eng::RaycastHit2D>& hits) -> const eng::RaycastHit2D* {
    for (const auto& h : hits) {
      if (!h.collider || h.collider == col) continue;
      if (h.collider->gameObject() && h.collider->gameObject()->CompareTag(kTag)) continue;
      return &h;
    }
    return nullptr;
  };
  auto sorted = [](std::vector<eng::RaycastHit2D> v) {
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    return v;
  };
  auto down = [&](eng::Vector2 from) -> std::optional<float> {
    // firstValid returns a pointer into the vector it is given, so the sorted hits have to stay in
    // a local while the result is used.
    auto hits = sorted(eng::Physics2D::RaycastAll(from, {0, -1}, 100, Ground()));
    const eng::RaycastHit2D* h = firstValid(hits);
    if (!h) return std::nullopt;
    return h->point.y;
  };
  auto wall = [&](eng::Vector2 from, float dir) {
    auto hits = sorted(eng::Physics2D::RaycastAll(from, {dir, 0}, 0.05f, Ground()));
    return firstValid(hits) != nullptr;
  };
  const std::optional<float> floor0 = down(spawn);
  if (!floor0) return {spawn.x, spawn.x};
  // Every column is probed from this one height, 1 above the spawn floor, and not from the height
  // of the previous column.
  const float h = *floor0 + 1;
  float bounds[2] = {spawn.x, spawn.x};
  for (int side = 0; side < 2; ++side) {
    const float dir = side == 0 ? -1.0f : 1.0f;
    float f = *floor0;
    for (float x = spawn.x + dir; std::fabs(x - spawn.x) <= 100; x += dir) {
      const std::optional<float> y = down({x, h});
      // f is the height of the last accepted column, so a gentle slope of 0.2 per step passes
      // while a single step of 0.4 ends the walk.
      if (!y || std::fabs(*y - f) > 0.3f) break;
      // Looks one unit further on, just above the floor: a wall face at 15.03 is met while testing
      // x = 14, so the right bound stays 13 and the guard keeps clear of it.
      if (wall({x + (dir < 0 ? -1.0f : 1.0f), *y + 0.05f}, dir)) break;
      // Drops a second ray 0.99 units back toward the previous column, so a gap or a bump between
      // two whole steps also ends the walk.
      const std::optional<float> backProbe = down({x + (dir < 0 ? 1 - 0.01f : -1 + 0.01f), *y + 1});
      if (!backProbe || std::fabs(*backProbe - *y) > 0.3f) break;
      bounds[side] = x;
      f = *y;
    }
  }
  return {bounds[0], bounds[1]};
}

// Tests the reticle's point against the Limb and Body layers; Fire uses the answer to decide
// whether the shot may touch a body.
bool GuardScript::ReticleOverlapsPlayer() const {
  return eng::Physics2D::OverlapPoint(reticlePos, eng::LayerMask::GetMask({"Limb", "Body"})) != nullptr;
}

void GuardScript::SetLaserShown(bool shown) {
  if (laserLine) laserLine->SetEnabled(shown);
  if (laserDot) laserDot->SetEnabled(shown);
}

// Eases the arms back to their rest angle by 8 * dt of what remains, so at 60 frames per second 40
// degrees becomes about 34.7. The clamp stops a frame longer than 0.125 s from swinging past zero.
// During a strike this also runs between the poses that MeleeAttack sets.
void GuardScript::RelaxArms(float dt) {
  if (!arms) return;
  const float k = std::clamp(dt * 8, 0.0f, 1.0f);
  arms->SetLocalRotation(Relax(arms->localRotation(), k));
}

void GuardScript::Update() {
  const float dt = eng::Time::deltaTime();
  // A guard without a BuildingEntity counts as unhurt, so it neither sags nor dies here.
  const float health = bld ? bld->health() : kFullHealth;
  if (health <= 0 && !didDie) Die();

  // Stagger: a wounded guard sags; the display follows the offset smoothly.
  const eng::Vector2 target = didDie ? eng::Vector2{} : eng::Vector2{0, -1} * ((kFullHealth - health) * 0.003f);
  // At 150 health the target is 300 * 0.003 = 0.9 down. While stunned the offset follows at 15
  // percent of the usual rate, so a stagger lingers; after death the target is zero.
  const float k = (!didDie && stunned()) ? 0.15f : 1.0f;
  hurtOffset = hurtOffset + (target - hurtOffset) * std::clamp(dt * 6 * k, 0.0f, 1.0f);
  hurtOffset.x = std::clamp(hurtOffset.x, -0.3f, 0.3f);
  visualHurtOffset = visualHurtOffset + (hurtOffset - visualHurtOffset) * std::clamp(dt * 8, 0.0f, 1.0f);
  if (visual) {
    // Only the visual child is shifted and tilted; the root, with its collider, stays where the
    // walking code put it.
    visual->SetLocalPosition({-3 * visualHurtOffset.x, 0.35f * visualHurtOffset.y, 0});
    visual->SetLocalRotation(70 * visualHurtOffset.x);
  }
  if (didDie) {
    RelaxArms(dt);
    return;
  }

  Body* player = hazard::PlayerBody();
  if (!player || !player->gameObject()) return;
  const eng::Vector2 me = hazard::Pos2(transform());
  const eng::Vector2 playerPos = hazard::Pos2(player->transform());
  const eng::Vector2 facing{static_cast<float>(scale), 0};
  // With an empty magazine the guard aims at a point 5 ahead and 8 below itself, which lowers the
  // pistol for the reload. That point is about 9.4 units away, so the range test below passes
  // however far off the player is.
  const eng::Vector2 aimTarget = ammo <= 0 ? me + facing * 5 + eng::Vector2{0, -8} : playerPos;
  if (eng::Vector2::Distance(me, aimTarget) > MAX_ACTIVE_DISTANCE) return;

  // Stun drains at 1.66 per second and holds the guard only above 1: from 2 it takes about 0.6 s
  // to act again. While a strike is running, the laser is left to MeleeAttack.
  stun = MoveTowards(stun, 0, 1.66f * dt);
  if (!doingMelee) SetLaserShown(stun <= 1);
  if (doingMelee || stunned()) {
    RelaxArms(dt);
    velocity = 0;
    return;
  }
  meleeCooldown -= dt;

  // The sluggish reticle: a spring toward the target, damped per physics step.
  eng::Vector2 d = aimTarget - reticlePos;
  // Caps the pull at 2.5 units, so a distant target does not fling the reticle across the level.
  if (d.magnitude() > 2.5f) d = d.normalized() * 2.5f;
  reticleVel = reticleVel + d * (dt * 60);
  // Raising the factor to dt / kPhysicsStep keeps the damping per second the same at any frame
  // rate: a frame of 1/30 s gives 0.95 squared, about 0.90. The empty-gun factor is stronger.
  const float g = std::pow(ammo > 0 ? 0.95f : 0.855f, dt / kPhysicsStep);
  reticlePos = reticlePos + reticleVel * (g * dt);
  reticleVel = reticleVel * g;

  // Turning mirrors the whole root. Equal x values change nothing, so the facing is kept when the
  // reticle is straight above or below.
  if (me.x > reticlePos.x && scale == 1) {
    scale = -1;
    transform().SetLocalScale({-1, 1, 1});
  } else if (reticlePos.x > me.x && scale == -1) {
    scale = 1;
    transform().SetLocalScale({1, 1, 1});
  }
  const eng::Vector2 armsPos = arms ? hazard::Pos2(*arms) : me;
  const eng::Vector2 toReticle = reticlePos - armsPos;
  // Measured from the facing direction, so 0 means straight ahead on either side; a reticle
  // exactly on the arms has no direction and gives 0.
  const float a = (toReticle.magnitude() > 0) ? hazard::SignedAngle(eng::Vector2{static_cast<float>(scale), 0}, toReticle) : 0;
  if (arms) arms->SetRotation(a);
  if (head) head->SetRotation(0.7f * a);

  // The laser: blocked by the first ground collider between the line's start and the reticle.
  const eng::Vector2 from = laserLine ? hazard::Pos2(laserLine->transform()) : armsPos;
  float length = eng::Vector2::Distance(from, reticlePos);
  // Worked out afresh each time aiming is reached; both the shooting and the choice of a new
  // walking goal below read it.
  laserBlocked = false;
  for (const auto& h : eng::Physics2D::LinecastAll(from, reticlePos, Ground())) {
    if (!h.collider || h.collider == col) continue;
    laserBlocked = true;
    length = h.distance;
    break;
  }
  if (laserLine) {
    // The line's picture is a single pixel with its pivot on the left edge, so its x scale is the
    // length in pixels and it grows forward from the muzzle.
    laserLine->transform().SetLocalScale({length * hazard::kPixelsPerUnit, 1, 1});
    if (laserDot) {
      // The dot is a sibling of the line under the barrel, so adding the length to the line's
      // local x puts it at the line's end.
      const eng::Vector3 lp = laserLine->transform().localPosition();
      laserDot->transform().SetLocalPosition({lp.x + length, lp.y, lp.z});
    }
  }

  // The baton: a conscious player close in front, at about the same height.
  const float px = playerPos.x + 0.2f * player->lastTimeStepVelocity.x;
  const bool inFront = (playerPos.x - me.x) * static_cast<float>(scale) >= 0;
  // px leads the player by 0.2 s of movement: one 6 units away running in at 10 units per second
  // counts as 4 away and triggers the strike. The cooldown has to be below zero, not just zero.
  if (std::fabs(me.x - px) < 4.5f && meleeCooldown < 0 && inFront && std::fabs(me.y - playerPos.y) < 8 &&
      player->conscious() && !CutsceneActive() && !noMelee) {
    meleeStarted = true;
    meleeCoroutine = StartRoutine(MeleeAttack());
    return;
  }

  // shootTime runs only while the line is clear, the player conscious and no cutscene playing.
  // Losing sight pauses it without resetting it, so a player who reappears gets only the
  // remainder.
  if (!laserBlocked && player->conscious()) {
    if (ammo > 0 && !CutsceneActive()) {
      shootTime -= dt;
      if (PlayerCamera::main) PlayerCamera::main->threatMusicTime = 5;
      if (shootTime <= 0) Fire();
    }
  }
  if (ammo <= 0) {
    // Reloading takes just over 4 s of frames that reach this point; a stun suspends the count but
    // keeps its progress.
    reloadtime += dt;
    if (reloadtime > 4) {
      ammo = kMagazine;
      reloadtime = 0;
    }
  }

  posChangeTime -= dt;
  // The timer keeps running while movement is blocked, so a new goal is picked in the first frame
  // after the block is lifted, if the time is already up.
  if (posChangeTime < 0 && !blockMovementUntilMelee) {
    posChangeTime = eng::Random::Range(0.8f, 2.5f);
    desiredPos = eng::Random::Range(moveBounds.x, moveBounds.y);
    if (laserBlocked) desiredPos = playerPos.x;  // walk toward a player it cannot see
  }
  // The 0.2 dead zone keeps the guard from trembling around its goal.
  const float dirMove = std::fabs(me.x - desiredPos) <= 0.2f ? 0.0f : (me.x > desiredPos ? -1.0f : 1.0f);
  // Acceleration is five times the top speed, so full speed is reached from rest in 0.2 s.
  velocity = MoveTowards(velocity, dirMove * moveSpeed, dt * moveSpeed * 5);
  const float next = me.x + velocity * dt;
  // The goal may be the player's x, outside the interval. Zeroing the speed before the position is
  // written makes the guard stop at the edge.
  if (next > moveBounds.y || next < moveBounds.x) velocity = 0;
  // One cycle spans 8 units of walking. Subtracting the floor keeps the value in [0, 1) when
  // walking left too: -0.1 becomes 0.9. Standing still resets it to 0.35.
  walkCycleProgress += velocity * 0.125f * dt;
  walkCycleProgress -= std::floor(walkCycleProgress);
  if (velocity == 0) walkCycleProgress = 0.35f;
  transform().SetPosition({me.x + velocity * dt, me.y, transform().position().z});
}

// Fires one round along the barrel; the caller has checked that ammo is above zero. A quarter of
// the shots are followed by a quick second one after 0.16 to 0.35 s.
void GuardScript::Fire() {
  shootTime = eng::Random::value() < 0.25f ? eng::Random::Range(0.16f, 0.35f) : eng::Random::Range(0.66f, 1.75f);
  FireInfo f;
  eng::Transform& muzzle = barrel ? *barrel : transform();
  f.pos = hazard::Pos2(muzzle);
  // The root is mirrored when facing left, so the direction is multiplied by scale.
  f.dir = muzzle.right() * static_cast<float>(scale);
  f.doTinnitus = false;
  // The body is ignored unless the reticle is on it at this moment, so the lag of the reticle
  // decides whether the player can be hit.
  f.ignoreBody = !ReticleOverlapsPlayer();
  f.structureDamage = 90;
  f.animalDamage = 90;
  f.playerDamageMultiplier = 0.35f;
  f.ignoreTrans = &transform();
  GunShot::Fire(f);
  Sound::Play("pistolshot", hazard::Pos2(transform()));
  --ammo;
  // The recoil throws the reticle upward, and the spring in Update has to bring it back before the
  // next aimed shot.
  reticleVel = reticleVel + eng::Vector2{0, 30};
}

// Only the reaction to a hit; health is not changed here. A hit of 90 adds 0.9 to the stun, just
// short of stopping the guard, while a second one right after it brings 1.8 and does. The downward
// offset is limited to 5.
void GuardScript::AnimalHit(float dmg) {
  if (eng::GameObject* blood = eng::Templates::Instantiate("HumanBlood", transform().position())) (void)blood;
  hurtOffset = hurtOffset + eng::Vector2{eng::Random::Range(0.0f, 1.0f) * dmg * 0.01f, -dmg * 0.01f};
  hurtOffset.y = std::max(hurtOffset.y, -5.0f);
  if (PlayerCamera::main) PlayerCamera::main->threatMusicTime = 5;
  stun += dmg * 0.01f;
}

// Runs beside MeleeAttack and only times the swing sound, which falls about midway through the
// 0.46 s of raising the baton.
eng::Routine GuardScript::MeleeAnim() {
  co_await eng::WaitSeconds(0.225f);
  Sound::Play("guardswing", hazard::Pos2(transform()));
  co_await eng::WaitSeconds(0.5f);
}

// Raises the baton for 0.46 s, strikes once, and recovers for another 0.46 s. While doingMelee is
// set, Update returns before aiming and walking, so the guard neither turns nor moves between
// wind-up and blow.
eng::Routine GuardScript::MeleeAttack() {
  StartRoutine(MeleeAnim());
  blockMovementUntilMelee = false;
  if (PlayerCamera::main) PlayerCamera::main->threatMusicTime = 5;
  doingMelee = true;
  SetLaserShown(false);
  if (arms) arms->SetLocalRotation(-120.0f);  // the baton raised behind the head
  co_await eng::WaitSeconds(0.46f);
  if (arms) arms->SetLocalRotation(40.0f);  // brought down in front
  // The box is 2 wide and 7 high: a guard at x = 10 facing right reaches from 12 to 14, and from 2
  // below its own point to 5 above it. A player who leaves that area during the wind-up is missed.
  const eng::Vector2 centre = hazard::Pos2(transform()) + eng::Vector2{3.0f * static_cast<float>(scale), 1.5f};
  for (eng::Collider2D* c : eng::Physics2D::OverlapBoxAll(centre, {2, 7}, 0, eng::LayerMask::GetMask({"Body", "Limb"}))) {
    Body* b = nullptr;
    if (!c || !Utils::GetBody(c->gameObject(), b) || !b) continue;
    Limb* limb = b->GetClosestLimb(arms ? hazard::Pos2(*arms) : hazard::Pos2(transform()));
    ZQDirectDeathCauseTracker::Record(b, "Enemy", "Lab guard", 35, "stun baton");
    b->Ragdoll();
    b->SetVelocity({25.0f * static_cast<float>(scale), 0});
    if (limb) {
      // Comes after the whole body has been given its push, so the struck limb's own velocity is
      // raised by a quarter on top of it.
      if (limb->rb) limb->rb->SetVelocity(limb->rb->velocity() * 1.25f);
      limb->pain += 35;
      limb->skinHealth -= 5;
      limb->muscleHealth -= 8;
      limb->bleedAmount += 1.25f;
      if (eng::GameObject* tesla = eng::Templates::Instantiate("Special/Tesla", limb->transform().position(), 0,
                                                               limb->gameObject()))
        eng::Engine::Destroy(tesla, 1.5f);
      b->CreateCloudBig(hazard::Pos2(limb->transform()), limb->rb ? limb->rb->velocity() : eng::Vector2{});
    }
    Sound::Play("stunhit", {0, 0}, true, true);
    // One body can have several colliders in the box; without the break it would be struck once
    // for each.
    break;
  }
  co_await eng::WaitSeconds(0.46f);
  if (arms) arms->SetLocalRotation(0);
  SetLaserShown(true);
  doingMelee = false;
  // About a quarter of this range is negative, which allows the next strike at once if the player
  // is still close.
  meleeCooldown = eng::Random::Range(-0.5f, 1.46f);
}

// Runs once, since Update calls it only while didDie is false. It disables the collider, so the
// fallen guard no longer takes part in collisions.
void GuardScript::Die() {
  if (hurtByPlayer) anyGuardKilled = true;
  didDie = true;
  if (col) col->SetEnabled(false);
  SetLaserShown(false);
  if (visual) visual->SetLocalRotation(90.0f * static_cast<float>(-scale));  // fallen over
  Sound::Play("bodyFall2", hazard::Pos2(transform()));
  const eng::Vector3 at = transform().position();
  if (eng::GameObject* pistol = eng::Templates::Instantiate("pistol", {at.x, at.y + 1, 0}, 0))
    if (auto* gun = pistol->GetComponent<GunScript>()) {
      gun->hasMag = ammo >= 0;
      // The rounds left are split between chamber and magazine: 17 give one chambered and 16 in
      // the magazine, 1 gives a chambered round and an empty magazine, and 0 leaves both empty.
      gun->roundsInMag = std::max(ammo - 1, 0);
      gun->roundInChamber = ammo >= 1 ? GunScript::Round : GunScript::None;
    }
  // A guard killed with an empty gun, in the middle of its reload, leaves a magazine beside the
  // pistol.
  if (ammo < 1) eng::Templates::Instantiate("smallmagazine", {at.x, at.y + 0.5f, 0}, eng::Random::Range(0.0f, 360.0f));
  if (eng::Random::value() < 0.25f)
    eng::Templates::Instantiate(kDrops[static_cast<size_t>(eng::Random::Range(0, int(kDrops.size())))],
                                {at.x, at.y + 0.5f, 0}, eng::Random::Range(0.0f, 360.0f));
  // Without the stop, a guard killed during the wind-up would still strike and then switch its
  // laser on again. The routine's own ending no longer runs, so doingMelee is cleared here.
  if (meleeStarted) {
    doingMelee = false;
    if (meleeCoroutine) StopRoutine(meleeCoroutine);
  }
}

namespace {

// Our guard: dark grey fatigues, a visor, boots; the arm holds the pistol.
eng::SpritePtr GuardBodyPicture() {
  // The pivot is at the bottom centre, so the guard's point lies at its feet, matching the
  // collider that BuildGuard sets from 0 to 2.6 above it.
  return hazard::Picture({
      "...dddd...", "..dkkkkd..", "..dcccck..", "..dkkkkd..", "...dppd...", ".ddddddd..", "dddgddddd.",
      "ddgdddgdd.", "ddddddddd.", "ddgddddgd.", "ddddddddd.", ".dddyddd..", ".ddddddd..", ".dddkddd..",
      ".ddd.ddd..", ".ddd.ddd..", ".ddd.ddd..", ".ddd.ddd..", ".ddd.ddd..", ".kkk.kkk..", "kkkk.kkkk.",
  }, {0.5f, 0});
}
eng::SpritePtr GuardArmPicture() { return hazard::Picture({"ddddddkkkk", "ddddppkkkk", "......k..."}, {0.1f, 0.6f}); }
eng::SpritePtr LaserPicture() { return hazard::Picture({"r"}, {0, 0.5f}); }
eng::SpritePtr LaserDotPicture() { return hazard::Picture({".r.", "rrr", ".r."}); }

// Nests the parts so that motion carries down: Visual holds Head and Arms, Arms holds Barrel, and
// Barrel holds the laser line and dot. Turning the arms therefore aims muzzle and laser together,
// and sagging moves all of them but not the collider on the root.
eng::GameObject* BuildGuard(const eng::TemplateContext& ctx) {
  hazard::Shell s = hazard::MakeShell(ctx, "Guard", GuardScript::kTemplate, GuardScript::kFullHealth, nullptr);
  s.go->SetTag(GuardScript::kTag);
  s.build->animal = true;
  if (auto* c = s.go->GetComponent<eng::BoxCollider2D>()) {
    c->SetSize({1.1f, 2.6f});
    c->SetOffset({0, 1.3f});
  }
  auto* g = s.go->AddComponent<GuardScript>();
  auto* visual = eng::GameObject::Create("Visual", s.go);
  g->visual = &visual->transform();
  auto* bodySr = visual->AddComponent<eng::SpriteRenderer>();
  bodySr->sprite = GuardBodyPicture();
  bodySr->sortingOrder = 4;
  g->myBody = bodySr;
  auto* head = eng::GameObject::Create("Head", visual);
  head->transform().SetLocalPosition({0, 2.2f, 0});
  g->head = &head->transform();
  auto* arms = eng::GameObject::Create("Arms", visual);
  arms->transform().SetLocalPosition({0, 1.65f, 0});
  g->arms = &arms->transform();
  auto* armSr = arms->AddComponent<eng::SpriteRenderer>();
  armSr->sprite = GuardArmPicture();
  armSr->sortingOrder = 5;
  g->armSprite = armSr;
  auto* barrel = eng::GameObject::Create("Barrel", arms);
  barrel->transform().SetLocalPosition({1.2f, 0.1f, 0});
  g->barrel = &barrel->transform();
  auto* line = eng::GameObject::Create("LaserLine", barrel);
  auto* lineSr = line->AddComponent<eng::SpriteRenderer>();
  lineSr->sprite = LaserPicture();
  lineSr->color = {1, 0.1f, 0.1f, 0.55f};
  lineSr->sortingOrder = 6;
  line->transform().SetLocalRotation(0);
  g->laserLine = lineSr;
  auto* dot = eng::GameObject::Create("LaserDot", barrel);
  auto* dotSr = dot->AddComponent<eng::SpriteRenderer>();
  dotSr->sprite = LaserDotPicture();
  dotSr->sortingOrder = 7;
  g->laserDot = dotSr;
  return s.go;
}

}  // namespace

// Safe to repeat: a template already registered under this name is kept.
void GuardScript::RegisterTemplates() {
  if (!eng::Templates::Exists(kTemplate)) eng::Templates::Register(kTemplate, BuildGuard);
}
