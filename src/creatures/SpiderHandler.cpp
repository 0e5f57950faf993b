/*
 * Drives a crawler by timers, forces and contacts. Update steps the legs and, when moveTime runs
 * out, calls Decide to choose a target, toward which FixedUpdate pushes the body. Contacts lead to
 * TryBite and DamageLimb, or to Dig. Damage comes in as an AnimalHit message or a thrown item and
 * reaches Hit, which raises stunTime; while that lasts, steering and contacts are suspended.
 * Health is kept in the BuildingEntity fetched in Start, not in this class.
 */
#include "creatures/SpiderHandler.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/CreatureKit.h"
#include "creatures/HazardKit.h"
#include "creatures/IKHandle.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "player/PlayerCamera.h"
#include "world/BleedParticle.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

float SpiderHandler::strengthMult = 1;

namespace {
// The constant exists to run the lambda at static initialisation. The reset puts the multiplier
// shared by all crawlers back to 1.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("SpiderHandler", [] { SpiderHandler::strengthMult = 1; });
  return true;
}();

// A near-zero vector gives zero instead of a division by a tiny length, so a force or offset built
// on it vanishes.
eng::Vector2 Unit(eng::Vector2 v) { return v.magnitude() < 0.00001f ? eng::Vector2{} : v.normalized(); }

// The crawler's name in the death report: its object's name without the copy mark.
std::string CreatureName(const eng::GameObject* go) {
  // "Spider(Clone)" becomes "Spider". A null object or a name of spaces gives an empty string.
  std::string n = go ? go->name() : std::string();
  const size_t at = n.find("(Clone)");
  if (at != std::string::npos) n.erase(at, 7);
  const size_t a = n.find_first_not_of(' '), z = n.find_last_not_of(' ');
  return a == std::string::npos ? std::string() : n.substr(a, z - a + 1);
}

float RunFloat(const char* name, float fallback) {
  return WorldGeneration::runSettings.count(name) ? WorldGeneration::GetRunSettingFloat(name) : fallback;
}
}  // namespace

float SpiderHandler::health() const { return bld ? bld->health() : 0; }

// Gates Update and both collision handlers, so the stun, bite and move timers stand still while it
// is false. FixedUpdate does not ask, and goes on pushing toward the last target.
bool SpiderHandler::Active() const {
  return (bld && bld->ignoreBodyOptimize) || hazard::InDrawnWindow(hazard::Pos2(transform()));
}

void SpiderHandler::Awake() {
  HandleMessage("AnimalHit", [this](const std::any& v) {
    // The pointer form of any_cast gives null on a type mismatch, so a payload that is not exactly
    // a float is ignored. threatWorkaround is read on delivery, which lets OnCollisionEnter2D
    // silence the music for a moment.
    if (const float* d = std::any_cast<float>(&v)) Hit(*d, threatWorkaround);
  });
  HandleMessage("AnimalDeath", [this](const std::any&) { Die(); });
}

void SpiderHandler::Start() {
  strengthMult = RunFloat("enemystrength", 1);
  rb = GetComponent<eng::Rigidbody2D>();
  threatWorkaround = true;
  target = hazard::Pos2(transform());
  // One factor for the whole crawler: its legs all grow or shrink together, between half and one
  // and a half times their length. RecalculateLength must follow, since Update measures steps by
  // maxLength.
  const float r = eng::Random::Range(0.5f, 1.5f);
  targets.clear();
  for (IKHandle* leg : legs) {
    if (!leg) continue;
    targets.push_back(hazard::Pos2(leg->transform()));
    for (IKSegment& s : leg->segments) s.length *= r;
    leg->RecalculateLength();
  }
  bld = GetComponent<BuildingEntity>();
  // Needs bld from the line above. Without a record maxHealth stays 0, which the later divisions
  // by it check for.
  maxHealth = health();
  creaturekit::Emitter e;
  // No drops at first; OnWillRenderObject raises the rate as health falls.
  e.rate = 0;
  e.lifetime = {0.4f, 0.9f};
  e.speed = {0.2f, 1};
  e.size = {0.05f, 0.12f};
  e.color = {0.55f, 0.03f, 0.04f, 1};
  e.colorMax = {0.7f, 0.08f, 0.06f, 1};
  e.gravity = 2;
  e.radius = 0.25f;
  emmis = creaturekit::MakeEmitter("BleedParticle", gameObject(), e);
  emmis->gameObject()->AddComponent<BleedParticle>();  // its drops stain the rock
}

void SpiderHandler::PlayThreatMusic() {
  PlayerCamera* pc = PlayerCamera::main;
  if (!pc) return;
  WorldGeneration* w = WorldGeneration::world;
  pc->currentThreatTheme = w && w->biomeOverride == WorldGeneration::OverrideSceneType::Tutorial ? 17 : droneToPlay;
  pc->threatMusicTime = 5;
}

void SpiderHandler::Update() {
  if (!Active()) return;
  const float dt = eng::Time::deltaTime();
  timeOffset -= dt;
  biteCooldown -= dt;
  stunTime = std::max(0.0f, stunTime - dt);
  // Gravity acts only during a stun, so a stunned crawler drops while an active one moves by its
  // own force alone.
  if (rb) rb->SetGravityScale(stunTime > 0 ? 1.0f : 0.0f);

  for (size_t i = 0; i < legs.size() && i < targets.size(); ++i) {
    IKHandle* leg = legs[i];
    if (!leg) continue;
    const eng::Vector2 hip = hazard::Pos2(leg->transform());
    const float d = eng::Vector2::Distance(hip, targets[i]);
    // timeOffset is shared by the legs, so one step makes the others wait 0.17 s unless they are
    // badly overstretched. With a maxLength of 2, a foot 2.5 away waits its turn, while one 2.9
    // away, past 1.4 * 2 = 2.8, steps at once. The new foothold lies on the opposite side of the
    // hip, one leg length out.
    if ((timeOffset <= 0 && d > leg->maxLength()) || d > 1.4f * leg->maxLength()) {
      // The foot is thrown forward along the way the crawler goes.
      targets[i] = hip + Unit(hip - targets[i]) * leg->maxLength();
      timeOffset = kStepStagger;
    }
    leg->rootPos = hip;
    // The drawn foot glides to its foothold by a share of the gap: at legSpeed 8 and a 0.02 s
    // frame, 16%. The clamp keeps a long frame from overshooting.
    leg->targetPos = leg->targetPos + (targets[i] - leg->targetPos) * std::clamp(dt * legSpeed, 0.0f, 1.0f);
  }
  if (!rb || rb->bodyType() == eng::RigidbodyType2D::Static) return;
  moveTime -= dt;
  if (moveTime > 0) return;
  Decide();
}

void SpiderHandler::Decide() {
  const float h = health();
  // Wounds make it stumble. At 50 of 100 health the threshold is (50 + 10) / 100 = 0.6, a 40%
  // chance; at full health it is 1, and near death the chance approaches 80%.
  if (maxHealth > 0 && eng::Random::value() > (h + (maxHealth - h) * 0.2f) / maxHealth) stunTime += 0.3f;
  const eng::Vector2 at = hazard::Pos2(transform());
  eng::Collider2D* seen = eng::Physics2D::OverlapCircle(at, seeDistance, eng::LayerMask::GetMask({"Body", "Limb"}));
  if (seen) {
    const eng::Vector2 there = hazard::Pos2(seen->transform());
    // With aggro at 0.15 it charges on about 15% of its sightings and otherwise backs off, to a
    // point 15 units away with up to 5 of scatter. At or below retreatHealth it does not charge at
    // all.
    if (eng::Random::value() > aggro || h <= retreatHealth) {
      target = at + Unit(at - there) * 15.0f + eng::Random::insideUnitCircle() * 5.0f;
    } else {
      target = there;
      // The charge goes ahead without a clear line too; only the music, the return to normal speed
      // and the attack sound depend on it.
      if (hazard::LineClear(at, there, &transform())) {
        PlayThreatMusic();
        if (PlayerCamera::main) PlayerCamera::main->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false);
        if (!attackSounds.empty()) Sound::Play(Utils::PickRandom(attackSounds), at);
      }
    }
  } else {
    target = at + eng::Random::insideUnitCircle() * moveRange;
  }
  moveTime = moveWaitTime.RandomFromRange();
}

void SpiderHandler::FixedUpdate() {
  if (!rb || rb->bodyType() == eng::RigidbodyType2D::Static) return;
  const eng::Vector2 at = hazard::Pos2(transform());
  if (stunTime > 0) return;
  if (eng::Vector2::Distance(at, target) > 1.5f) {
    const float h = health();
    // Wounds weaken the push, but not below a quarter: at 40 of 100 health it is (40 + 15) / 100 =
    // 55%.
    const float wounded = maxHealth > 0 ? (h + (maxHealth - h) * 0.25f) / maxHealth : 1;
    // A step sets timeOffset to 0.17, so the push drops to a quarter for about 0.07 s until it
    // falls under 0.1. This gives the crawl its lurching pace.
    const float stride = timeOffset < 0.1f ? 1.0f : 0.25f;
    // fixedDeltaTime * 50 is 1 at a 0.02 s step, so moveForce is the full force at that rate.
    rb->AddForce(Unit(target - at) * (moveForce * eng::Time::fixedDeltaTime() * wounded * 50 * stride));
    rb->AddTorque(hazard::SignedAngle(transform().up(), Unit(target - at)) * rb->mass() * lookForceMult);
    // Sheds 8% of the spin each step, because the torque above would otherwise keep building it
    // up.
    rb->SetAngularVelocity(rb->angularVelocity() * 0.92f);
  } else {
    rb->SetAngularVelocity(rb->angularVelocity() * 0.95f);
  }
}

// Returns false, with nothing changed, when there is no limb, no body or a bad angle. It does not
// test the cooldown or stun itself; the callers must do so first.
bool SpiderHandler::TryBite(eng::GameObject* other, eng::Vector2 point) {
  Limb* limb = Body::LimbFromObject(other, hazard::Pos2(transform()));
  if (!limb || !limb->body) return false;
  const eng::Vector2 u = Unit(hazard::Pos2(other->transform()) - point);
  const eng::Vector2 up = transform().up();
  // The dot product is 1 straight ahead along up and -1 behind. A minimum of 0.5 allows bites
  // within 60 degrees, while the default of -1 hardly restricts them.
  if (!(u.x * up.x + u.y * up.y > minVectorDotToBite)) return false;
  biteCooldown = biteCoolToSet;
  Sound::Play(biteSound, hazard::Pos2(transform()));
  Body* b = limb->body;
  b->eyeScareTime = 5;
  if (b->talker) b->talker->Talk(Locale::GetCharacter("hitbycreature", b->charType), nullptr, false, true);
  b->happiness -= happinessLoss;
  PlayThreatMusic();
  const eng::Vector2 at = hazard::Pos2(transform());
  // Flees after the bite. moveTime holds off the next Decide, which would otherwise replace this
  // target.
  target = at + Unit(at - hazard::Pos2(other->transform())) * 15.0f;
  moveTime = retreatMoveTime;
  // The limbs to hurt are taken first: a dismembering bite changes the body's lists.
  std::vector<Limb*> hurt{limb};
  if (hitConnected)
    for (Limb* l : limb->connectedLimbs) hurt.push_back(l);
  for (Limb* l : hurt)
    if (l) DamageLimb(l);
  if (clawAnim) {
    const float angle = hazard::SignedAngle({1, 0}, Unit(point - at));
    if (eng::GameObject* fx = eng::Templates::Instantiate("ClawAnim", {at.x, at.y, 0}, angle)) {
      fx->transform().SetParent(&transform(), true);
      eng::Engine::Destroy(fx, 5);
    }
  }
  return true;
}

void SpiderHandler::DamageLimb(Limb* limb) {
  const float m = strengthMult;
  // Armor divides the damage: a value of 2 turns 10 skin damage into 5. The floor of 0.1 prevents
  // division by zero and caps the increase at tenfold.
  const float a = std::max(0.1f, limb->GetArmorReduction());
  Body* b = limb->body;
  ZQDirectDeathCauseTracker::Record(b, "Enemy", CreatureName(gameObject()),
                                    std::max(20.0f, biteSkinDamage + biteMuscleDamage), "creature bite");
  if (eng::Random::value() < infectionChance * RunFloat("infectionchance", 1)) limb->infected = true;
  limb->DamageWearables(biteMuscleDamage / 100);
  limb->infectionAmount += 1;
  // Venom goes to the body as a whole, is not reduced by armor, and is skipped for a prosthetic
  // limb.
  if (b && !limb->prostheticInfo.hasProsthetic) b->venomTotal += venomAmount * m;
  limb->skinHealth -= biteSkinDamage * m / a;
  limb->muscleHealth -= biteMuscleDamage * m / a;
  limb->bleedAmount += m * bleedDamage / a;
  if (b) b->adrenaline += 75;
  // Pain is assigned, not added, so the bite replaces what the limb felt before.
  limb->pain = m * bitePain / a;
  if (b) b->stamina += 0.75f * biteMuscleDamage;
  if (breakBone) limb->BreakBone();
}

// Takes no health itself; that is left to the caller. With stunMult at 0.05, a hit of 20 adds 1 s
// of stun. The shorter wait brings the next decision sooner, and a stun above 0.1 s scatters the
// footholds.
void SpiderHandler::Hit(float damage, bool threatMusic) {
  stunTime += stunMult * damage;
  if (threatMusic) PlayThreatMusic();
  if (PlayerCamera::main) PlayerCamera::main->SetTimeScale(PlayerCamera::SpeedType::Normal, false, false);
  moveTime *= 0.8f;
  if (stunTime > 0.1f)
    for (eng::Vector2& t : targets) t = t + eng::Random::insideUnitCircle();
}

void SpiderHandler::OnCollisionEnter2D(const eng::Collision2D& c) {
  // Guards the whole handler, so fall damage and item hits are also skipped during a cooldown or
  // stun. A bite made below does not stop the rest of the same contact.
  if (biteCooldown > 0 || stunTime > 0 || !c.gameObject() || !Active()) return;
  eng::GameObject* other = c.gameObject();
  const eng::Vector2 point = c.contactCount() > 0 ? c.contacts[0].point : hazard::Pos2(transform());
  TryBite(other, point);
  const float s = c.relativeVelocity.magnitude();
  // The loss equals the impact speed: landing at 16 costs 16 health.
  if (doFallDamage && s > kFallDamageSpeed && other->layer() == hazard::kGroundLayer && bld) {
    bld->SetHealth(bld->health() - s);
    Sound::Play("gore3", hazard::Pos2(transform()));
  }
  Item* item = other->GetComponent<Item>();
  if (item && item->rb && rb && s > 2 && hazard::DistanceToPlayer(transform()) < 50) {
    const eng::Vector2 at = hazard::Pos2(transform());
    Sound::Play("gore3", at);
    Sound::Play("boneHit", at);
    const float mass = std::clamp(item->rb->mass(), 0.0f, 4.0f);
    // Must come before the item's velocity is reversed below. A crawler of mass 20 takes on half
    // the velocity difference, one of mass 10 or less all of it.
    rb->SetVelocity(rb->velocity() + (item->rb->velocity() - rb->velocity()) * std::clamp(10 / rb->mass(), 0.0f, 1.0f));
    item->rb->SetVelocity(item->rb->velocity() * -1.0f);
    // Handled as a hit, but a thrown item starts no threat music.
    threatWorkaround = false;
    // Mass is capped at 4, so an item of mass 6 at speed 10 costs 10 * 4 * 0.66 = 26.4 health and
    // passes 60 to Hit. An AnimalHit delivered during this call finds the flag down and starts no
    // music.
    if (bld) bld->SetHealth(bld->health() - s * mass * 0.66f);
    Hit(s * mass * 1.5f, false);
    threatWorkaround = true;
  }
}

void SpiderHandler::OnCollisionStay2D(const eng::Collision2D& c) {
  if (biteCooldown > 0 || stunTime > 0 || !c.gameObject() || !Active()) return;
  // Dig sets biteCooldown, but TryBite still runs in this call because the cooldown was tested
  // above.
  if (burrowWalls) Dig(c);
  const eng::Vector2 point = c.contactCount() > 0 ? c.contacts[0].point : hazard::Pos2(transform());
  TryBite(c.gameObject(), point);
}

void SpiderHandler::Dig(const eng::Collision2D& c) {
  // Digging waits only 30% of a bite's cooldown: 1.5 s at the default 5.
  biteCooldown = biteCoolToSet * 0.3f;
  eng::GameObject* other = c.gameObject();
  if (c.contactCount() > 0 && WorldGeneration::world) {
    const eng::ContactPoint2D& p = c.contacts[0];
    WorldGeneration* w = WorldGeneration::world;
    // The contact lies on the block's edge, so the point is moved half a unit against the normal
    // to fall inside the block.
    w->DamageBlock(w->WorldToBlockPos(p.point - p.normal * 0.5f), burrowWallDamage * strengthMult, true, false, true);
  }
  if (Item* item = other->GetComponent<Item>()) {
    // Items marked secret are spared; an id with no table entry is not.
    const ItemInfo* row = Item::TryGetItem(item->id);
    if (!row || !row->secret) eng::Engine::Destroy(other);  // eaten
  } else if (BuildingEntity* be = other->GetComponent<BuildingEntity>(); be && !be->animal) {
    be->SetHealth(be->health() - burrowWallDamage * 0.5f * strengthMult);
  }
}

void SpiderHandler::Die() {
  const eng::Vector2 at = hazard::Pos2(transform());
  Sound::Play("gore", at);
  if (doDeathExplode) Utils::Create("BloodExplosion", at.x, at.y);
  Body* p = hazard::PlayerBody();
  // Experience grows with the creature's size: a maxHealth of 150 gives 1.5, if the player is
  // within 32 units.
  if (p && hazard::DistanceToPlayer(transform()) < 32) p->skills.AddExp(1, maxHealth / 100);
}

void SpiderHandler::OnWillRenderObject() {
  // At 25 of 100 health the rate is 0.75 * 4 = 3 drops per second.
  if (emmis && maxHealth > 0) emmis->rateOverTime = (1 - health() / maxHealth) * 4;
  if (bld && FluidManager::main && FluidManager::main->GetLiquid(hazard::Pos2(transform())) == 6)
    bld->SetHealth(bld->health() - eng::Time::deltaTime() * 100);
}
