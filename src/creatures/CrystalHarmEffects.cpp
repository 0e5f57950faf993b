// The crystal effects that harm: shock, burn, radiation, shattering, heat,
// sepsis, the unstable fuse, the mimic's creatures and the pulse that drains
// batteries.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/CrystalEffectKit.h"
#include "creatures/CrystalEffects.h"
#include "creatures/CrystalEnemy.h"
#include "creatures/Talker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/AttackInfo.h"
#include "items/BatteryItem.h"
#include "items/Heater.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/CampfireAnimation.h"
#include "world/ExplosionParams.h"
#include "world/WorldGeneration.h"

using namespace crystalkit;

namespace {
// The scale is local, so it multiplies with the crystal's own. Returns null when the template
// gives no object, which callers that use the result must test.
eng::GameObject* Child(CrystalBehaviour& c, const char* templ, float scale) {
  eng::GameObject* go = Utils::Create(templ, &c.transform());
  if (go) {
    go->transform().SetLocalPosition({0, 0, 0});
    go->transform().SetLocalScale({scale, scale, scale});
  }
  return go;
}
}  // namespace

// --- Electric --------------------------------------------------------------

void CrystalElectric::Start() {
  crystal->SetColor({1, 0.92156863f, 0.015686275f, 1});
  Child(*crystal, "Special/Tesla", crystal->crystalSize);
}

// May run far below zero; only a value above zero blocks a shock.
void CrystalElectric::Update() { cooldown -= eng::Time::deltaTime(); }

void CrystalElectric::Touched(eng::GameObject* other) {
  if (cooldown > 0) return;
  if (Body* b = BodyOf(other)) Shock(*b);
}

void CrystalElectric::Hit(const AttackInfo& atk) {
  // A blow with a weapon is harmless to the attacker. The hit carries no body here, so the player
  // is taken as the striker.
  if (!atk.unarmed || cooldown > 0) return;
  if (Body* b = Player()) Shock(*b);
}

// Hurts every limb separately and throws it away from the crystal. Touch and hit share the one
// cooldown set here, so either blocks both for 30 seconds.
void CrystalElectric::Shock(Body& body) {
  body.Ragdoll();
  const eng::Vector2 from = Pos(*crystal);
  for (Limb* l : body.limbs) {
    if (!l) continue;
    l->muscleHealth -= eng::Random::Range(0.0f, 25.0f);
    l->skinHealth -= eng::Random::Range(0.0f, 15.0f);
    l->pain = 100;
    if (l->rb) {
      const eng::Vector2 d = l->rb->position() - from;
      // Replaces the limb's velocity. A limb exactly at the centre has no direction to normalise,
      // so it gets zero.
      l->rb->SetVelocity(d.magnitude() > 0.00001f ? d.normalized() * 30.0f : eng::Vector2{});
    }
  }
  body.temperature += 4;
  body.consciousness -= 70;
  body.shock += 40;
  // Set outright, unlike the sums above: an adrenaline level already over 50 drops to 50.
  body.respiratoryRate = 0;
  body.adrenaline = 50;
  body.fibrillationProgress = 0;
  cooldown = kCooldown;
  PlayAt(*crystal, "zap");
  Shake(200);
}

// --- Burning ---------------------------------------------------------------

void CrystalBurning::Start() {
  crystal->SetColor({1, 0.5f, 0, 0.5f});
  // The flame sits higher on a bigger crystal.
  if (eng::GameObject* fire = Child(*crystal, "Special/CrystalFire", 1))
    if (auto* anim = fire->GetComponent<CampfireAnimation>()) anim->upwardsParentOffset *= crystal->crystalSize - 0.66f;
  crystal->AddEffectAudio("campfireLoop", crystal->crystalSize * 10);
}

void CrystalBurning::Update() { cooldown -= eng::Time::deltaTime(); }

void CrystalBurning::Touched(eng::GameObject* other) {
  if (cooldown > 0) return;
  if (Body* b = BodyOf(other)) Burn(*b);
}

void CrystalBurning::Hit(const AttackInfo& atk) {
  if (!atk.unarmed || cooldown > 0) return;
  if (Body* b = Player()) Burn(*b);
}

// Only the limb nearest the crystal is burned. The crystal pays too, losing 20 health and then
// half the rest: 100 falls to 40, then 10, then -5.
void CrystalBurning::Burn(Body& body) {
  body.Ragdoll();
  body.Scream();
  if (Limb* l = body.GetClosestLimb(Pos(*crystal))) {
    l->pain += 40;
    l->skinHealth -= 60;
    l->muscleHealth -= 5;
  }
  body.temperature += 0.2f;
  body.adrenaline += 25;
  // Set before the crystal damages itself below, while the effect is sure to exist.
  cooldown = kCooldown;
  PlayAt(*crystal, "Scald");
  Shake(50);
  // Last: the crystal burns itself and may break.
  if (crystal->build) crystal->build->SetHealth((crystal->build->health() - 20) * 0.5f);
}

// --- Irradiated ------------------------------------------------------------

void CrystalIrradiated::Start() {
  // Must be set before the first RateAt call; a crystal of size 2 gives 8 per second up close.
  radAtZero = crystal->crystalSize * 4;
  crystal->SetColor({0, 1, 0, 1});
}

// For size 1, a distance of 10 is 3 metres and gives 4 / 9 = 0.44; a distance of 20 is 6 metres
// and gives 0.11. The floor of 1 keeps the rate finite at the centre.
float CrystalIrradiated::RateAt(float distance) const {
  const float metres = distance * kMetresPerUnit;
  return radAtZero / std::max(metres * metres, 1.0f);
}

void CrystalIrradiated::Update() {
  Body* b = Player();
  if (!b || !PlayerCamera::main) return;
  const float rate = RateAt(eng::Vector2::Distance(Pos(*crystal), eng::Vector2(b->transform().position())));
  // Cuts off the long tail of the inverse square: a size 1 crystal stops mattering at about 21
  // units.
  if (!(rate > kThreshold)) return;
  // Scaled by frame time so that the dose does not depend on the frame rate; the screen effect
  // below takes the rate itself.
  b->radiationSickness += rate * eng::Time::deltaTime();
  PlayerCamera::main->SetIrradiateIntensity(rate * 0.5f);
}

// --- Fragile ---------------------------------------------------------------

void CrystalFragile::Start() {
  // Replaces whatever health the crystal was given, so light damage can break it as well as a
  // touch.
  if (crystal->build) crystal->build->SetHealth(10);
}

void CrystalFragile::Touched(eng::GameObject* other) {
  // The touching object itself must be an item or a body: a limb alone does not count.
  if (!other->GetComponent<Item>() && !other->GetComponent<Body>()) return;
  PlayAt(*crystal, "glass");
  if (crystal->build) crystal->build->SetHealth(0);
}

// --- Temperature -----------------------------------------------------------

void CrystalTemperature::Start() {
  crystal->SetColor({1, 0.5176471f, 0, 1});
  if (crystal->light) {
    crystal->light->volumeIntensityEnabled = true;
    crystal->light->volumeIntensity = 0.3f;
  }
  auto* heater = crystal->gameObject()->AddComponent<Heater>();
  heater->maxDistance = crystal->crystalSize * 10;
  heater->desiredTemp = eng::Random::Range(20.0f, 50.0f);
  heater->tempLerpStrength = eng::Random::Range(0.025f, 0.06f);
  // The orange set above stands for a heater of 37 or more; a cooler roll recolours the crystal
  // cyan.
  if (heater->desiredTemp < 37) crystal->SetColor({0, 1, 1, 1});
  auto* wave = eng::GameObject::Create("heatwave", crystal->gameObject());
  wave->transform().SetLocalPosition({0, 0, 0});
  wave->transform().SetLocalRotation(0);
  sprite = wave->AddComponent<eng::SpriteRenderer>();
  if (crystal->sprite) {
    sprite->sprite = crystal->sprite->sprite;
    sprite->SetSharedMaterial(crystal->sprite->sharedMaterial());
    // One step behind the crystal, so the wave shows only where it is larger.
    sprite->sortingOrder = crystal->sprite->sortingOrder - 1;
  }
  eng::Color c = SpriteColor(*crystal);
  c.a = 0.2f;
  sprite->color = c;
  crystal->AddEffectAudio("crystaltemperatureloop", crystal->crystalSize * 10);
}

void CrystalTemperature::Update() {
  if (!sprite) return;
  // Copied again each frame so the wave follows later colour changes of the crystal; this alpha
  // replaces the one from Start.
  eng::Color c = SpriteColor(*crystal);
  c.a = 0.25f;
  sprite->color = c;
  // Swings between 1 and 1.5 times the crystal's size, one pulse about every 2.1 seconds.
  const float s = 1 + std::fabs(std::sin(1.5f * eng::Time::time()) * 0.5f);
  sprite->transform().SetLocalScale({s, s, s});
}

// --- Septic ----------------------------------------------------------------

void CrystalSeptic::Start() {
  crystal->SetColor({0.5019608f, 0, 1, 0.5019608f});
  // The scale of 24 sizes is twice the 12-size reach tested in Update, so change the two together.
  if (eng::GameObject* ring = Child(*crystal, CrystalGravity::kRingTemplate, crystal->crystalSize * 24)) {
    if (auto* sr = ring->GetComponent<eng::SpriteRenderer>()) {
      sr->sprite = CrystalBehaviour::MessyRingSprite();
      eng::Color c = SpriteColor(*crystal);
      c.a = 0.1f;
      sr->color = c;
    }
  }
  crystal->AddEffectAudio("crystalsepsisloop", crystal->crystalSize * 12);
}

void CrystalSeptic::Update() {
  Body* b = Player();
  if (!b) return;
  const eng::Vector3 p = b->transform().position();
  // Inside the reach the gain is a flat 0.5 per second, with no falloff by distance.
  if (eng::Vector2::Distance({p.x, p.y}, Pos(*crystal)) < crystal->crystalSize * 12)
    b->septicShock += eng::Time::deltaTime() * 0.5f;
}

// --- Unstable --------------------------------------------------------------

void CrystalUnstable::Start() {
  crystal->SetColor({1, 0, 0, 1});
  // The shaking in Update is measured from this point, so the crystal never wanders off.
  origPos = Pos(*crystal);
}

void CrystalUnstable::Touched(eng::GameObject* other) {
  if (timerStarted) return;
  if (Body* b = BodyOf(other)) LightFuse(*b);
}

void CrystalUnstable::Hit(const AttackInfo&) {
  if (Body* b = Player()) LightFuse(*b);
}

// Leaves the timer alone, so hitting the crystal again after the fuse is lit does not buy more
// time.
void CrystalUnstable::LightFuse(Body& body) {
  timerStarted = true;
  if (body.talker) body.talker->Talk("..!", nullptr, false, true);
  body.eyeScareTime = 3;
  Sound::Play("crystaltick", Pos(*crystal), true, true, crystal->gameObject());
}

void CrystalUnstable::Update() {
  if (!timerStarted) return;
  const float dt = eng::Time::deltaTime();
  timer += dt;
  if (crystal->light) crystal->light->intensity += dt * 4;
  // The shake widens with the fuse, from nothing to a radius of 0.35 at five seconds.
  const eng::Vector2 at = origPos + eng::Random::insideUnitCircle() * (timer * 0.07f);
  crystal->transform().SetPosition({at.x, at.y, 0});
  if (timer <= kFuse) return;
  const float size = crystal->crystalSize;
  crystal->MarkDestroyed();
  ExplosionParams p;
  p.position = Pos(*crystal);
  p.structuralDamage = size * 1000;
  p.boneBreakChance = size * 0.1f;
  p.dislocationChance = size * 0.05f;
  // Range grows by only half the size: sizes 0.5, 1 and 2 reach 12, 16 and 24. The damage and
  // chances scale with the full size.
  p.range = (size + (1 - size) * 0.5f) * 16;
  p.muscleDamage = RangeF(0, size * 30);
  p.velocity = size * 20;
  p.disfigureChance = size * 0.05f;
  WorldGeneration::CreateExplosion(p);
}

// --- Mimic -----------------------------------------------------------------

void CrystalMimic::Start() { enemyCount = eng::Random::Range(1, 3); }

void CrystalMimic::Update() {
  if (activated) return;
  // The width swings between 0.9 and 1.1 about every 3.1 seconds, a hint that this crystal is
  // alive. It stops once the creatures are out.
  crystal->transform().SetLocalScale({1 + 0.1f * std::sin(2 * eng::Time::time()), 1, 0});
}

void CrystalMimic::Touched(eng::GameObject* other) {
  if (BodyOf(other)) Release();
}

void CrystalMimic::Hit(const AttackInfo&) { Release(); }

// The guard sits here because touches and hits both arrive, and either may come many times.
void CrystalMimic::Release() {
  if (activated) return;
  activated = true;
  const eng::Vector2 at = Pos(*crystal);
  Laugh(at);
  for (int i = 0; i < enemyCount; ++i) {
    eng::GameObject* go = Utils::Create(kEnemyTemplate, at.x, at.y);
    // The creatures take the crystal's present colour, so they match the one they came from.
    if (auto* e = go ? go->GetComponent<CrystalEnemy>() : nullptr) e->SetColor(SpriteColor(*crystal));
  }
}

// --- EMP -------------------------------------------------------------------

void CrystalEMP::Start() {
  crystal->SetColor({0.5f, 0.5f, 0.5f, 1});
  part = Child(*crystal, "Special/TeslaMini", crystal->crystalSize);
}

void CrystalEMP::Touched(eng::GameObject* other) {
  if (BodyOf(other)) Pulse();
}

void CrystalEMP::Hit(const AttackInfo&) { Pulse(); }

// Works once, and drains the player's items whichever body touched the crystal.
void CrystalEMP::Pulse() {
  if (activated) return;
  activated = true;
  if (Body* b = Player()) {
    for (Item* item : b->GetAllItemsThorough()) {
      if (!item) continue;
      // A device drains through its battery; a loose battery (a battery row without one) loses condition.
      if (item->battery) item->battery->DrainCharge(kDrain);
      else if (dynamic_cast<const BatteryInfo*>(Item::TryGetItem(item->id))) item->condition -= kDrain;
    }
  }
  PlayAt(*crystal, "crystalemp", true);
  Shake(200);
  // The white flash is also the starting point of the fade in Update, so it must follow the
  // activation.
  crystal->SetColor({1, 1, 1, 1});
  if (part) part->SetActive(false);
}

void CrystalEMP::Update() {
  // Red stands for all three channels, since the fade runs from white to black. At about 0.05,
  // some three seconds in, the work ends.
  if (!activated || !crystal->sprite || !(crystal->sprite->color.r > 0.05f)) return;
  crystal->sprite->color =
      eng::Color::Lerp(crystal->sprite->color, eng::Color::black(), std::clamp(eng::Time::deltaTime(), 0.0f, 1.0f));
}
