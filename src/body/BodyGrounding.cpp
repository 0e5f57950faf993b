// The movement half of Body: the ground and wall test of each frame (what the
// feet stand on and what that block does), landing, jumping and wall jumps,
// turning, and the hard-landing rule of the standing collider.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "core/Sound.h"
#include "player/PlayerCamera.h"
#include "body/BodyMath.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "substances/LiquidAffect.h"
#include "world/BuildingEntity.h"
#include "world/GroundLayer.h"
#include "world/WorldGeneration.h"

namespace {

eng::Vector2 Pos(const eng::Component& c) { return eng::Vector2(c.transform().position()); }
bool InLiquid(const Body& b) { return b.bodyAffect && b.bodyAffect->wasWater; }

std::optional<BlockInfo> BlockRecord(uint16_t id) { return WorldGeneration::GetBlockInfo(id); }

// Returns 0 when there is no world or its blocks are empty. Callers read 0 as no block and go on
// to look for an entity.
uint16_t BlockAt(eng::Vector2 p) {
  WorldGeneration* w = WorldGeneration::world;
  return w && !w->worldBlocks.empty() ? w->GetBlock(p) : 0;
}

// Searches the parents as well, so a collider on a child object still finds its entity.
const BuildingEntity* EntityOf(const eng::RaycastHit2D& hit) {
  if (!hit.collider || !hit.collider->gameObject()) return nullptr;
  return hit.collider->gameObject()->GetComponentInParent<BuildingEntity>();
}

void PlayClip(const std::string& clip, eng::Vector2 at, float volume = 1) {
  body_services::SoundRequest r;
  r.pos = at;
  r.pitchShift = true;
  r.volume = volume;
  body_services::PlaySound(clip, r);
}

// A limb that is both dislocated and broken is charged once. Jump passes 6 for a ground jump and 4
// for a wall jump.
void LegPain(Body& b, float factor) {
  for (Limb* l : b.legLimbs)
    if (l && (l->dislocated || l->broken)) l->pain += factor * l->brokenPainMultiplier;
}

void UpperPain(Body& b) {
  if (Limb* head = b.limbs[0]; head && head->broken) head->pain += 2 * head->brokenPainMultiplier;
  if (Limb* up = b.limbs[1]; up && up->dislocated) up->pain += 2 * up->brokenPainMultiplier;
}

}  // namespace

// Casts down and to both sides, picks the block being touched, applies its effects, then handles
// landing. The field grounded holds the previous frame's answer until near the end, and both the
// block effects and the landing test rely on that.
void Body::HandleGroundedState() {
  if (!col) return;
  const float dt = eng::Time::deltaTime();
  const uint32_t ground = GroundMask();
  const eng::Vector2 origin = Pos(*this) + col->offset();
  const float edge = col->edgeRadius();
  // Standing uses the whole collider with a short reach. Otherwise a box 0.25 high is cast as far
  // as 3.5 down.
  eng::RaycastHit2D down =
      standing ? eng::Physics2D::BoxCast(origin, col->size(), 0, {0, -1}, edge + 0.2f, ground)
               : eng::Physics2D::BoxCast(origin, {col->size().x, 0.25f}, 0, {0, -1}, 3.5f, ground);
  eng::RaycastHit2D right = eng::Physics2D::BoxCast(origin, col->size(), 0, {1, 0}, edge + 0.1f, ground);
  eng::RaycastHit2D left = eng::Physics2D::BoxCast(origin, col->size(), 0, {-1, 0}, edge + 0.1f, ground);

  // Touching a wall isn't enough: the movement input has to push into it.
  slidingRight = moveDir.x > 0 && right;
  slidingLeft = moveDir.x < 0 && left;
  if (slidingRight) timeSinceSlidRight = 0;
  if (slidingLeft) timeSinceSlidLeft = 0;

  const float vy = rb ? rb->velocity().y : 0.0f;
  if (slideSource) {
    if (!grounded && vy < -2 && (slidingLeft || slidingRight)) {
      if (!slideSource->isPlaying()) slideSource->Play();
      // The volume fades by 10 a second, so it goes from silent to full in a tenth of a second and
      // back as fast; the source stops once it is silent.
      slideSource->volume = std::min(1.0f, slideSource->volume + 10 * dt);
      if (wallSlideParticle) wallSlideParticle->Play();
    } else {
      slideSource->volume = std::max(0.0f, slideSource->volume - 10 * dt);
      if (slideSource->volume <= 0 && slideSource->isPlaying()) slideSource->Stop();
      if (wallSlideParticle) wallSlideParticle->Stop();
    }
  }

  bool now = false;
  if (down) {
    groundNormalDir = down.normal;
    // Samples half a unit to each side and below the contact. Taking the larger id lets a block
    // win over an empty cell (0) when the body stands on an edge.
    uint16_t id = std::max(BlockAt(down.point + eng::Vector2{-0.5f, -0.5f}), BlockAt(down.point + eng::Vector2{0.5f, -0.5f}));
    int quality = 2;
    if (id != 0) {
      standingOn = BlockRecord(id);
      quality = standingOn ? standingOn->sleep : 2;
    } else if (const BuildingEntity* be = EntityOf(down)) {
      standingOn = BlockRecord(be->blockFootstepSoundId);
    } else if (!standingOn) {
      // A fallback for ground with neither block nor entity, used when no earlier block is
      // remembered.
      standingOn = BlockRecord(1);
    }
    // The bag raises the quality by one step, up to 3.
    curSleep = usingSleepingBag ? std::min(quality + 1, 3) : quality;
    now = true;
  } else if (right || left) {
    // A wall sets standingOn but leaves now false and curSleep as it was. With walls on both
    // sides, the right one is used.
    eng::RaycastHit2D& wall = right ? right : left;
    uint16_t id = BlockAt(wall.point + eng::Vector2{right ? 0.5f : -0.5f, 0});
    if (id != 0) {
      standingOn = BlockRecord(id);
    } else if (const BuildingEntity* be = EntityOf(wall)) {
      standingOn = BlockRecord(be->blockFootstepSoundId);
    } else if (!standingOn) {
      standingOn = BlockRecord(1);
    }
  }

  WorldGeneration* w = WorldGeneration::world;
  // Uses the previous frame's grounded, so a block begins to act one frame after landing, and a
  // wall touched in mid-air has no effect.
  if (grounded && standingOn) {
    slippery = standingOn->slippery;
    if (standingOn->toxicity > 0 && !(w && w->generatingWorld)) {
      radiationSickness += standingOn->toxicity * dt;
      if (PlayerCamera::main && PlayerCamera::main->body == this)
        PlayerCamera::main->SetIrradiateIntensity(0.25f * standingOn->toxicity);
    }
    if (standingOn->health <= 1 && w && !w->worldBlocks.empty()) {
      const eng::Vector2 p = Pos(*this);
      // Distance from the body's position to half a unit below the collider's bottom. With a
      // height of 4, no offset and an edge of 0.1 it is 2.6.
      const float below = 0.5f * col->size().y - col->offset().y + edge + 0.5f;
      for (int i = -1; i <= 1; ++i) {
        eng::Vector2 at{p.x + static_cast<float>(i), p.y - below};
        // standingOn describes a single block, so each of the three cells under the feet is
        // checked for itself before it is damaged.
        if (BlockInfo::Health(w->GetBlock(at)) == 1) w->DamageBlock(at, 1, true, false);
      }
    }
    if (standingOn->hot) {
      Limb* ff = limbs[11];
      Limb* fb = limbs[14];
      // Armour divides the burn: a reduction of 2 turns 20 a second into 10. A missing limb counts
      // as 1, which keeps the divisions below valid.
      const float rF = ff ? ff->GetArmorReduction() : 1.0f;
      const float rB = fb ? fb->GetArmorReduction() : 1.0f;
      if (ff) ff->skinHealth -= 20 * dt / rF, ff->pain += 20 * dt / rF;
      if (fb) fb->skinHealth -= 20 * dt / rB, fb->pain += 20 * dt / rB;
      ScaldSound();
      if (shock > 0) shock -= 12 * dt;
      adrenaline += 3 * dt / rF;
      temperature += 0.1f * dt / rF;
      stamina += 20 * dt / rF;
    }
  } else {
    slippery = false;
  }

  if (now && !grounded) {
    if (bodyAnimator) bodyAnimator->Play("Grounded");
    // The velocity of the last time step, because contact may already have stopped the body by
    // now.
    const float v = lastTimeStepVelocity.y;
    const float j = jumpSpeed;
    const eng::Vector2 feet = Pos(*this) + eng::Vector2{0, -0.5f * origColSize.y};
    const eng::Vector2 emitter{rb ? rb->velocity().x : 0.0f, 0};
    if (v < -0.35f * j) {
      if (v < -j - 5) CreateCloudBig(feet, emitter);
      else CreateCloudSmall(feet, emitter);
    }
    // Tested from hardest to softest. With a jumpSpeed of 10, falling faster than 18 is large, 12
    // medium and 5 small; anything slower is silent.
    const std::vector<std::string>* set = v < -1.8f * j   ? &impactLarge
                                          : v < -1.2f * j ? &impactMedium
                                          : v < -0.5f * j ? &impactSmall
                                                          : nullptr;
    if (set && !set->empty())
      PlayClip((*set)[static_cast<size_t>(Sound::Picks().Range(0, static_cast<int>(set->size())))], Pos(*this));
    FootStep(1);
  }
  if (!now && grounded && crouchAmount > 0.5f) standLerpTime = 0.85f;
  // Written after the landing and leaving tests, which compare it with now.
  grounded = now;
  // Has to stay last: it overrides the quality taken from the ground or the bag.
  if (charType == 2 && InLiquid(*this)) curSleep = 3;
}

void Body::Jump() {
  if (!standing || jumpCooldown > 0 || forceWalk || !movingAllowed || !rb) return;
  // Item bonuses multiply and cargo is added afterwards: two items of 0.1 give 1.21, and 1.46 with
  // cargo.
  float m = 1;
  for (size_t s = 0; s < slots.size(); ++s)
    if (Item* it = GetItem(static_cast<int>(s)))
      if (const ItemInfo* info = Item::TryGetItem(it->id); info && info->jumpHeightMultChange != 0)
        m *= 1 + info->jumpHeightMultChange;
  if (hasCargo) m += 0.25f;
  const bool wet = InLiquid(*this);
  // Leaving the ground up to 0.11 seconds ago still counts as standing on it, so a slightly late
  // press works.
  if (grounded || climbing() || timeSinceGrounded <= 0.11f || wet) {
    jumpCooldown = 0.25f;
    eng::Vector2 v = rb->velocity();
    if (climbing()) {
      // Without this, the next HandleClimbing step would overwrite the jump with the climbing
      // velocity.
      StopClimbing();
      v.x = moveDir.x * actualMaxSpeed() * 0.5f;
      accelRot -= moveDir.x * actualMaxSpeed();
    } else {
      FootStep(1);
    }
    v.y = m * actualJumpSpeed();
    rb->SetVelocity(v);
    grounded = false;
    // An overEncumberance of 0.5 costs 1.5 stamina, or 0.525 in liquid.
    stamina -= (1 + overEncumberance) * (wet ? 0.35f : 1.0f);
    temperature += 0.045f;
    LegPain(*this, 6);
    UpperPain(*this);
    if (crouchAmount > 0.5f) standLerpTime = 0.5f;
    skills.AddExp(1, 0.1f);
  } else {
    const bool l = canWalljumpLeft(), r = canWalljumpRight();
    const bool f = firstWallJump, wRight = lastJumpedOnRightWall;
    // The first wall jump may use either side. After that the sides must alternate: a left jump
    // needs the last one to have been on the right, and the reverse.
    if (!((f && (l || r)) || (l && wRight) || (r && !wRight))) return;
    // Pushes away from the wall: a left wall jump goes right.
    const float x = l ? 1.0f : -1.0f;
    FootStep(1);
    lastJumpedOnRightWall = r;
    Item* claws = nullptr;
    for (Item* it : GetAllWearables())
      if (it->id == "climbingclaws") claws = it;
    if (claws) {
      claws->condition -= 0.004f;
      // With claws every wall jump counts as the first, so the same wall can be used repeatedly,
      // at 0.004 condition each time.
      firstWallJump = true;
    } else {
      firstWallJump = false;
    }
    jumpCooldown = 0.25f;
    UpperPain(*this);
    rb->SetVelocity({x * actualJumpSpeed(), m * actualJumpSpeed()});
    stamina -= 0.7f * (1 + overEncumberance);
    temperature += 0.036f;
    LegPain(*this, 4);
    skills.AddExp(1, 0.05f);
    slidingLeft = slidingRight = false;
  }
  TryExertSound(0.6f, 0.45f);
  CreateCloudBig(Pos(*this) + eng::Vector2{0, -0.5f * origColSize.y}, rb->velocity());
  // The controller's buffered jump press is used up.
  if (PlayerCamera::main) PlayerCamera::main->wantsJumpInput = false;
}

void Body::SwitchDir() {
  if (!standing) return;
  isRight = !isRight;
  eng::Vector3 s = transform().localScale();
  transform().SetLocalScale({-s.x, 1, 1});
  for (Limb* l : limbs) {
    if (!l || !l->joint || !l->joint->useLimits()) continue;
    // Mirroring the body reverses joint angles, so the limits are negated and swapped to keep min
    // below max: -30 to 80 becomes -80 to 30.
    eng::JointAngleLimits2D lim = l->joint->limits();
    l->joint->SetLimits({-lim.max, -lim.min});
  }
}

void Body::OnCollisionEnter2D(const eng::Collision2D&) {
  if (!standing) return;
  const float v = lastTimeStepVelocity.y;
  // The floor of 1.5 times jumpSpeed keeps a weakened jump from making ordinary falls knock the
  // body down. With a jumpSpeed of 10, an actual speed of 12 gives a threshold of 24, and one of 5
  // gives 15.
  if (v < -std::max(2 * actualJumpSpeed(), 1.5f * jumpSpeed)) {
    if (talker) body_services::Say("hitgroundhard", true);
    if (WorldGeneration::world) WorldGeneration::world->hasRagdolled = true;
    Ragdoll();
    return;
  }
  standLerpTime = 0.58f;
  // v is negative in a fall, so this deepens the crouch: landing at -10 adds 0.3.
  crouchAmount += -0.03f * v;
  // Dips the drawn body: landing at -12 with a jumpSpeed of 10 shifts it by -0.42.
  if (v < -jumpSpeed - 1) visualBodyOffset.y += 0.035f * v;
  if (v < -jumpSpeed - 5) {
    skills.AddExp(1, 0.5f);
    if (PlayerCamera::main && PlayerCamera::main->body == this)
      PlayerCamera::main->shaker.Velocity(lastTimeStepVelocity * 0.5f);
  }
}
