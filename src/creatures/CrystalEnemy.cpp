/*
 * Drives the creature's attack cycle from one clock, timeBeforeAttack, which counts down through
 * zero. Above zero the body hovers and aims; from 0 to -0.5 it winds up; then Lunge lodges it and
 * sets stuck, and the same clock runs on until it breaks free and a new wait is drawn. Update
 * moves the clock, the sound and the aiming line, while FixedUpdate only reads the clock to steer
 * the rigidbody. The live count in enemyCount stretches both the lodged time and the next wait.
 */
#include "creatures/CrystalEnemy.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "additions/SteamManager.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/CreatureKit.h"
#include "creatures/CrystalBehaviour.h"
#include "creatures/CrystalDeathAnimation.h"
#include "creatures/HazardKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

int CrystalEnemy::enemyCount = 0;

namespace {
// Initialising this constant registers the reset, since the static count outlives the creatures it
// counts.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("CrystalEnemy", [] { CrystalEnemy::enemyCount = 0; });
  return true;
}();

float Approach(float from, float to, float f) { return from + (to - from) * f; }
eng::Color Transparent() { return {0, 0, 0, 0}; }
}  // namespace

void CrystalEnemy::Awake() {
  rb = GetComponent<eng::Rigidbody2D>();
  light = GetComponent<eng::Light2D>();
  sprite = GetComponent<eng::SpriteRenderer>();
  source = GetComponent<eng::AudioSource>();
  build = GetComponent<BuildingEntity>();
  if (transform().childCount() > 0) rend = transform().GetChild(0)->gameObject()->GetComponent<eng::LineRenderer>();
  if (rend) rend->startColor = rend->endColor = Transparent();
  if (rb) rb->SetGravityScale(0);
  HandleMessage("AnimalHit", [](const std::any&) {});  // the damage reached the record through the attacker
  // Death arrives as a message, so Die only adds the sound and the haze.
  HandleMessage("AnimalDeath", [this](const std::any&) { Die(); });
}

void CrystalEnemy::Start() {
  timeBeforeAttack = eng::Random::Range(2.0f, 5.0f);
  if (rb) rb->SetMass(20);
  // Marks that this creature is in the count, so one destroyed before Start does not lower it.
  counted_ = true;
  if (++enemyCount >= kCrowdForAchievement) SteamManager::TryUnlockAchievement("CENTEROFATTENTION", false);
}

void CrystalEnemy::OnDestroy() {
  if (counted_) --enemyCount;
  counted_ = false;
}

void CrystalEnemy::SetColor(eng::Color clr) {
  creaturekit::Tint(sprite, light, clr, 0.5f);
}

void CrystalEnemy::Update() {
  const float dt = eng::Time::deltaTime();
  PlayerCamera* pc = PlayerCamera::main;
  Body* player = hazard::PlayerBody();
  const bool close = hazard::DistanceToPlayer(transform()) < kCloseDistance;
  // Counts this creature too, hence the n - 1 below: a lone one gets no extra delay.
  const float n = static_cast<float>(enemyCount);
  if (close && pc) {
    WorldGeneration* w = WorldGeneration::world;
    pc->currentThreatTheme = w && w->biomeOverride == WorldGeneration::OverrideSceneType::Tutorial ? 17 : 18;
    pc->threatMusicTime = 2;
  }
  if (source && rb) {
    const float speed = rb->velocity().magnitude();
    // The wind-up raises pitch and volume together; at -0.5, when the lunge comes, it adds about
    // 0.5 to each target.
    const float wind = stuck ? 0 : std::clamp(-timeBeforeAttack, 0.0f, 1.0f);
    const float health = build ? build->health() : 0;
    // Clamped so that a long frame lands on the target instead of passing it.
    const float f = std::clamp(dt * 8, 0.0f, 1.0f);
    // Pitch climbs as health falls: 450 health gives a base of 1, 225 gives 1.5.
    source->pitch = Approach(source->pitch, 2 - health / 450 + 0.005f * speed + wind, f);
    source->volume = Approach(source->volume, std::min(1.0f, 0.3f + 0.005f * speed) + wind, f);
  }
  if (stuck) {
    // The lodged time stands still while the player is unconscious or absent.
    if (player && player->conscious()) timeBeforeAttack -= dt;
    if (rend && sprite)
      rend->endColor = eng::Color::Lerp(sprite->color, Transparent(), std::clamp(-timeBeforeAttack, 0.0f, 1.0f));
    // The clock enters at about -0.5, so a lone creature stays lodged about 1.75 seconds and one
    // of three about 3.75.
    if (timeBeforeAttack < -2.25f - (n - 1)) {
      stuck = false;
      if (rb) {
        // Lunge froze the body, so the constraints must go before the kick backwards out of the
        // ground can move it.
        rb->SetConstraints(0);
        rb->SetVelocity(rb->velocity() - transform().up() * 12.0f);
      }
      // One creature waits 0.5 to 4 seconds, one of six 0.5 to 9.
      timeBeforeAttack = eng::Random::Range(0.5f, n - 1 + 4);
    }
    return;
  }
  // The wait runs only near the player, but a wind-up once begun finishes at any distance.
  if (close || timeBeforeAttack < 0) timeBeforeAttack -= dt;
  if (timeBeforeAttack < 0) {
    const eng::Vector2 at = hazard::Pos2(transform()), up = transform().up();
    if (!didAttackWarning) {
      didAttackWarning = true;
      Sound::Play("crystalenemywindup", at, true, true);
    }
    if (rend) {
      // Only the Ground layer stops the aiming line, so it passes through bodies that the lunge
      // may wound.
      const eng::RaycastHit2D hit = eng::Physics2D::Raycast(at, up, 999, eng::LayerMask::GetMask({"Ground"}));
      const eng::Vector2 end = hit ? hit.point : at + up * 999.0f;
      rend->SetPositionCount(2);
      rend->SetPosition(0, {at.x, at.y, 0});
      rend->SetPosition(1, {end.x, end.y, 0});
      const eng::Color c = sprite ? sprite->color : eng::Color::white();
      // Brightness goes from 0 at the start of the wind-up to full at -0.5, just as the lunge
      // comes.
      const float k = std::clamp(-2 * timeBeforeAttack, 0.0f, 1.0f);
      rend->startColor = {c.r * k, c.g * k, c.b * k, c.a * k};
      rend->endColor = rend->startColor;
      // The line grows as the wind-up runs (the renderer takes widths as sizes).
      rend->widthMultiplier = std::fabs(2 * timeBeforeAttack);
    }
  } else if (rend) {
    rend->startColor = rend->endColor = Transparent();
  }
  if (timeBeforeAttack < -0.5f) Lunge();
}

void CrystalEnemy::FixedUpdate() {
  if (!rb) return;
  rb->SetAngularVelocity(0);
  if (stuck) return;
  const float step = eng::Time::fixedDeltaTime();
  const eng::Vector2 up = transform().up();
  // Returning before the steering below locks the aim for the whole wind-up, which lets the player
  // step off the line.
  if (timeBeforeAttack <= 0) {
    eng::Vector2 v = rb->velocity() * 0.9f;
    // Draws back for a quarter second, then drives forward. With a step of 0.02 the forward gain
    // is 7 per step, and the 0.9 damping caps it near 70.
    v = timeBeforeAttack > -0.25f ? v - up * (step * 70) : v + up * (step * 350);
    rb->SetVelocity(v);
    return;
  }
  Body* player = hazard::PlayerBody();
  if (!player) return;
  const eng::Vector2 at = hazard::Pos2(transform()), target = hazard::Pos2(player->transform());
  const eng::Vector2 above = target + eng::Vector2{0, kHoverHeight} - at;
  eng::Vector2 v = rb->velocity();
  if (above.magnitude() > 0.00001f) v = v + above.normalized() * (90 * step);
  // The damping bounds the hover speed: with a step of 0.02 each push is 1.8, which levels off
  // near 58.
  rb->SetVelocity(v * 0.97f);
  const eng::Vector2 toPlayer = target - at;
  if (toPlayer.magnitude() < 0.00001f) return;
  const float goal = hazard::SignedAngle({0, 1}, toPlayer.normalized());
  const float cur = rb->rotation();
  // Closes a fraction of the remaining angle per step, 0.12 at a step of 0.02, so the turn slows
  // as it lines up.
  rb->MoveRotation(cur + hazard::DeltaAngle(cur, goal) * std::clamp(step * 6, 0.0f, 1.0f));
}

// Walks the hits along the up axis in the order the raycast returns them, wounding at most one
// body and stopping at the first ground hit. Without ground on the line the creature is still
// stuck, but neither moved nor frozen.
Body* CrystalEnemy::Lunge() {
  didAttackWarning = false;
  stuck = true;
  if (rend) {
    rend->endColor = rend->startColor;
    rend->startColor = Transparent();
  }
  const eng::Vector2 at = hazard::Pos2(transform()), up = transform().up();
  const uint32_t mask = ~(1u << eng::LayerMask::NameToLayer("Ignore Raycast"));
  Body* wounded = nullptr;
  for (const eng::RaycastHit2D& hit : eng::Physics2D::RaycastAll(at, up, eng::Physics2D::kInfinity, mask)) {
    eng::GameObject* go = hit.collider ? hit.collider->gameObject() : nullptr;
    if (!go || go == gameObject()) continue;
    Body* b = nullptr;
    if (!wounded && Utils::GetBody(go, b) && b) {
      // A body with no attached limb is passed over, leaving the next one on the line to be
      // wounded.
      std::vector<Limb*> whole;
      for (Limb* l : b->limbs)
        if (l && !l->dismembered) whole.push_back(l);
      if (!whole.empty()) {
        wounded = b;
        ZQDirectDeathCauseTracker::Record(b, "Enemy", "Crystal enemy", 90, "crystal enemy lunge");
        Limb* l = Utils::PickRandom(whole);
        // The divisor's floor of 0.1 limits skin damage to 500; a reduction of 2 halves it to 25.
        const float a = std::max(0.1f, l->GetArmorReduction());
        l->DamageWearables(0.4f);
        l->skinHealth -= 50 / a;
        l->muscleHealth -= 35 / a;
        l->pain += 35 / a;
        l->bleedAmount += 15 / a;
        b->stamina = 100;
        b->adrenaline += 70;
        b->eyePanicTime = 0.5f;
        b->Scream();
        b->Ragdoll();
        b->DoGoreSound();
        // The creature pays for a lunge only when it wounds somebody.
        if (build) build->SetHealth(build->health() - kLungeSelfDamage);
        Sound::Play("crystalenemylaugh", at, true, true);
      }
    }
    if (go->layer() == hazard::kGroundLayer) {
      transform().SetPosition({hit.point.x, hit.point.y, 0});
      if (rb) {
        rb->MovePosition(hit.point);
        rb->SetVelocity({0, 0});
        rb->SetConstraints(eng::RigidbodyConstraints2D::FreezeAll);
      }
      Sound::Play("crystalenemylodge", at, true, true);
      break;
    }
  }
  return wounded;
}

void CrystalEnemy::Die() {
  const eng::Vector2 at = hazard::Pos2(transform());
  Sound::Play("crystalenemydeath", at, false, false);
  // The haze is an object of its own, so it can play out after the creature is gone.
  if (eng::GameObject* haze = Utils::Create(CrystalBehaviour::kDistortTemplate, at.x, at.y))
    haze->AddComponent<CrystalDeathAnimation>();
}
