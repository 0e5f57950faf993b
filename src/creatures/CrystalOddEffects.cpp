// The crystal effects that move things or help: gravity, teleport, dripping,
// the kinetic bounce, the blinding glare, turning into items, healing and the
// shy crystal that swaps places.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/CrystalEffectKit.h"
#include "creatures/CrystalEffects.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "items/FreshItemDrop.h"
#include "items/Item.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

using namespace crystalkit;

namespace {
// Plain interpolation: f = 1 lands on the target and a larger f passes it, so callers clamp where
// a long frame matters.
float Approach(float from, float to, float f) { return from + (to - from) * f; }
}  // namespace

// --- Gravity ---------------------------------------------------------------

void CrystalGravity::Start() {
  // Rolled once; the sign decides both the force and which way the ring moves.
  forceMult = eng::Random::value() > 0.5f ? 1.0f : -1.0f;
  if (crystal->light) {
    crystal->light->volumeIntensityEnabled = true;
    crystal->light->volumeIntensity = 0.1f;
  }
  crystal->AddEffectAudio("crystalgravityloop", crystal->crystalSize * 17);
}

void CrystalGravity::Update() {
  const float dt = eng::Time::deltaTime();
  const float size = crystal->crystalSize;
  const eng::Vector2 at = Pos(*crystal);
  // The loop runs over colliders, so a rigidbody with several in range is pushed once for each.
  for (eng::Collider2D* c : eng::Physics2D::OverlapCircleAll(at, size * 16)) {
    eng::Rigidbody2D* rb = c ? c->attachedRigidbody() : nullptr;
    if (!rb || rb->bodyType() != eng::RigidbodyType2D::Dynamic || !rb->simulated()) continue;
    const eng::Vector3 p = c->transform().position();
    const eng::Vector2 d = eng::Vector2{p.x, p.y} - at;
    const eng::Vector2 u = d.magnitude() > 0.00001f ? d.normalized() : eng::Vector2{};
    // Changes velocity directly, so mass and distance do not matter: a frame of 0.02 seconds adds
    // 0.9.
    rb->SetVelocity(rb->velocity() + u * (dt * forceMult * 45));
  }
  if (ring) {
    // A pushing crystal's ring grows from 0 to 32 sizes and a pulling one's shrinks from 32 to 0,
    // showing the direction. The full 32 is twice the force's radius of 16.
    const float goal = forceMult > 0 ? size * 32 : 0;
    const float s = Approach(ring->transform().localScale().x, goal, std::clamp(dt * 5, 0.0f, 1.0f));
    ring->transform().SetLocalScale({s, s, s});
    eng::Color c = ring->color;
    // Fades in over the first half second and out over the second.
    c.a = ringTime < 0.5f ? Approach(c.a, 1, dt * 4) : Approach(c.a, 0, dt * 6);
    ring->color = c;
  }
  ringTime += dt;
  // Each second the ring is either removed or created, so a second with a ring alternates with one
  // without.
  if (ringTime > 1) {
    if (ring) {
      eng::Engine::Destroy(ring->gameObject());
      ring = nullptr;
    } else if (eng::GameObject* go = Utils::Create(kRingTemplate, at.x, at.y)) {
      go->transform().SetParent(&crystal->transform(), true);
      const float s = forceMult > 0 ? 0 : size * 32;
      // Set after parenting, so the value is relative to the crystal.
      go->transform().SetLocalScale({s, s, s});
      ring = go->GetComponent<eng::SpriteRenderer>();
      if (ring) {
        eng::Color c = SpriteColor(*crystal);
        // Starts invisible, as the fade in Update raises the alpha.
        c.a = 0;
        ring->color = c;
      }
    }
    ringTime = 0;
  }
}

// --- Teleport --------------------------------------------------------------

void CrystalTeleport::Start() {
  eng::Color c = SpriteColor(*crystal);
  c.a = 0.2f;
  crystal->SetColor(c);
}

void CrystalTeleport::Touched(eng::GameObject* other) {
  if (Body* b = BodyOf(other)) Teleport(*b);
}

// Draws random points within 64 units until one is free and has ground below. The body is
// untouched until then, so failure after all tries changes nothing. Nothing marks the crystal as
// used, so it can teleport again on the next touch.
bool CrystalTeleport::Teleport(Body& body) {
  WorldGeneration* w = WorldGeneration::world;
  // Without a world the limit is so wide that the clamp below has no effect.
  const float hw = w ? static_cast<float>(w->halfWidth()) : 1e6f;
  const uint32_t ground = eng::LayerMask::GetMask({"Ground"});
  for (int i = 0; i < kTries; ++i) {
    eng::Vector2 p = Pos(*crystal) + eng::Random::insideUnitCircle() * 64.0f;
    p.x = std::clamp(p.x, -hw + 10, hw - 10);
    // A point inside the ground would bury the body.
    if (eng::Physics2D::OverlapPoint(p, ground)) continue;
    const eng::RaycastHit2D hit = eng::Physics2D::Raycast(p, {0, -1}, 999, ground);
    if (!hit) continue;
    Laugh(p);
    FlashBrief();
    body.consciousness = 100;
    body.shock = 0;
    // Clears the old motion so that a fall or throw is not carried to the new place.
    if (body.rb) body.rb->SetVelocity({0, 0});
    body.Stand(false);
    // Lands three units above the ground hit, leaving room for the body; the laugh sounds at the
    // drawn point instead.
    const eng::Vector2 to = hit.point + eng::Vector2{0, 3};
    body.transform().SetPosition({to.x, to.y, 0});
    return true;
  }
  return false;
}

// --- Dripping --------------------------------------------------------------

void CrystalDripping::Start() {
  const eng::Vector3 s = crystal->transform().localScale();
  crystal->transform().SetLocalScale({0.7f * s.x, s.y, 0});
  liquid = static_cast<unsigned char>(eng::Random::Range(1, 3));
}

void CrystalDripping::Update() {
  spawnTime -= eng::Time::deltaTime();
  // Starts at 0, so the first drop falls almost at once and later ones about a second apart.
  if (spawnTime >= 0) return;
  spawnTime = 1;
  if (FluidManager::main) FluidManager::main->SetLiquid(Pos(*crystal), liquid);
}

// --- Kinetic ---------------------------------------------------------------

void CrystalKinetic::Start() { origPos = Pos(*crystal); }

void CrystalKinetic::Touched(eng::GameObject* other) {
  Body* b = BodyOf(other);
  if (!b || cooldown > 0) return;
  const eng::Vector3 p = b->transform().position();
  const eng::Vector2 d = eng::Vector2{p.x, p.y} - Pos(*crystal);
  // Replaces the body's velocity, so the throw is 50 however fast it arrived.
  b->SetVelocity((d.magnitude() > 0.00001f ? d.normalized() : eng::Vector2{}) * 50.0f);
  b->slowdownAmount = 0.5f;
  cooldown = 1;
  PlayAt(*crystal, "mushroombounce");
  Shake(100);
}

void CrystalKinetic::Update() {
  // Drains at a quarter per second, so a cooldown of 1 lasts four seconds. The floor at 0 keeps
  // the shake radius below from passing 0.3.
  cooldown = std::max(0.0f, cooldown - eng::Time::deltaTime() * 0.25f);
  // The shake shows readiness: still just after a bounce, 0.15 at half the cooldown, 0.3 when it
  // can throw again.
  const eng::Vector2 at = origPos + eng::Random::insideUnitCircle() * (0.3f * (1 - cooldown));
  crystal->transform().SetPosition({at.x, at.y, 0});
}

// --- Blinding --------------------------------------------------------------

void CrystalBlinding::Start() {
  crystal->SetColor({1, 1, 1, 1});
  if (eng::Light2D* l = crystal->light) {
    l->volumeIntensityEnabled = true;
    l->volumeIntensity = 0.05f;
    l->intensity = 10;
    // A smaller radius keeps the very bright light close to the crystal.
    l->pointLightOuterRadius *= 0.4f;
  }
}

// --- Metamorphic -----------------------------------------------------------

void CrystalMetamorphic::Start() {
  if (crystal->build) {
    // Makes the crystal hard to break by force, while a touch still ends it at once.
    crystal->build->SetHealth(crystal->build->health() * 10);
    crystal->build->metallic = true;
  }
  if (crystal->sprite) crystal->sprite->SetSharedMaterial(CrystalBehaviour::ShimmerMaterial());
}

void CrystalMetamorphic::Touched(eng::GameObject* other) {
  if (activated || !BodyOf(other)) return;
  // Set before anything is spawned, so further touches cannot yield a second batch.
  activated = true;
  FlashBrief();
  const eng::Vector2 at = Pos(*crystal);
  const float size = crystal->crystalSize;
  const int n = eng::Random::Range(1, 4);
  for (int i = 0; i < n; ++i) {
    const std::string id = Item::GetRandomItem();
    if (id.empty()) break;
    const eng::Vector2 p = at + eng::Random::insideUnitCircle() * (2 * size);
    if (eng::GameObject* go = Utils::Create(id, p.x, p.y, eng::Random::Range(0.0f, 360.0f)))
      go->AddComponent<FreshItemDrop>();
  }
  PlayAt(*crystal, "crystalenemylaugh", true);
  // Comes last, because the crystal's place and size are needed for the items and the sound.
  if (crystal->build) crystal->build->SetHealth(0);
}

// --- Healing ---------------------------------------------------------------

void CrystalHealing::Start() {
  crystal->SetColor({0.85882354f, 1, 0.34901962f, 0.78431374f});
  origPos = Pos(*crystal);
}

void CrystalHealing::Update() {
  if (activated) return;
  // Bobs along the crystal's own up axis from 0.6 below its origin to 0.4 above, so a tilted
  // crystal moves at a slant.
  const eng::Vector2 at = origPos + crystal->transform().up() * (std::fabs(std::sin(2 * eng::Time::time())) - 0.6f);
  crystal->transform().SetPosition({at.x, at.y, 0});
}

void CrystalHealing::Touched(eng::GameObject* other) {
  Body* b = BodyOf(other);
  // A dead body does not use up the crystal's single healing.
  if (activated || !b || !b->alive()) return;
  Heal(*b);
}

void CrystalHealing::Heal(Body& b) {
  FlashBrief();
  crystal->SetColor({0, 0, 0, 1});
  if (b.talker) b.talker->Talk(Locale::GetCharacter("magicheal", b.charType), nullptr, false, true);
  // Closes a tenth of the gap to 100, so 50 becomes 55 and a healthy brain gains nothing.
  b.brainHealth += (100 - b.brainHealth) * 0.1f;
  for (Limb* l : b.limbs) {
    if (!l) continue;
    l->bleedAmount -= 10;
    l->skinHealth += 25;
    l->muscleHealth += 25;
    l->infectionAmount -= 40;
    l->pain = 0;
  }
  b.happiness += 2;
  b.internalBleeding *= 0.5f;
  b.strokeAmount *= 0.1f;
  b.radiationSickness *= 0.75f;
  b.septicShock *= 0.5f;
  b.sicknessAmount *= 0.66f;
  b.fibrillationProgress = 0;
  b.temperature = 37;
  // Closes a quarter of the gap to 125: 25 becomes 50, while a value above 125 is pulled down.
  b.hunger += (125 - b.hunger) * 0.25f;
  b.thirst += (125 - b.thirst) * 0.25f;
  b.bloodVolume += (100 - b.bloodVolume) * 0.1f;
  PlayAt(*crystal, "crystalheal", true);
  activated = true;
  crystal->SetColor({0, 0, 0, 1});
}

// --- Shy -------------------------------------------------------------------

void CrystalShy::Touched(eng::GameObject* other) {
  if (activated || !BodyOf(other)) return;
  // Spent by the first touch, even if no partner is in range.
  activated = true;
  eng::Transform& me = crystal->transform();
  for (eng::Collider2D* c : eng::Physics2D::OverlapCircleAll(Pos(*crystal), 64, eng::LayerMask::GetMask({"Ground"}))) {
    auto* partner = c && c->gameObject() ? c->gameObject()->GetComponent<CrystalBehaviour>() : nullptr;
    if (!partner) continue;
    eng::Transform& them = partner->transform();
    // Both places are read before either is written; otherwise the second crystal would be sent
    // back to its own spot.
    const eng::Vector3 myPos = me.position(), theirPos = them.position();
    const float myRot = me.rotation(), theirRot = them.rotation();
    them.SetPosition(myPos);
    them.SetRotation(myRot);
    me.SetPosition({theirPos.x, theirPos.y, 0});
    me.SetRotation(theirRot);
    Laugh({theirPos.x, theirPos.y});
    // Only the first partner is swapped; going on would move this crystal again.
    break;
  }
}
