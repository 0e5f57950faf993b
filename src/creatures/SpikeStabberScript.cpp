/*
 * Runs a one-shot stab on a clock. A trigger contact calls Stab, which starts stabTime_; Update
 * then slides the spike out and calls CheckStab as the clock passes kStabAt. The damage therefore
 * goes to the limbs on the ray at that moment, not necessarily to whatever set it off. Before the
 * stab, Update runs the warning light, and activated is never cleared here. Build assembles the
 * floor and wall versions alike, apart from the mount angle.
 */
#include "creatures/SpikeStabberScript.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/PopulationTable.h"

// Shifts the blink phase so that stabbers standing together do not flash in step.
void SpikeStabberScript::Awake() { randOffset = eng::Random::Range(-100.0f, 100.0f); }

// Placement sets the rotation after the template is built, so the wall turn is added here.
void SpikeStabberScript::Start() {
  if (mountAngle != 0) transform().SetRotation(transform().rotation() + mountAngle);
}

void SpikeStabberScript::OnTriggerEnter2D(eng::Collider2D* other) {
  if (activated || !other || !other->gameObject()) return;
  eng::Rigidbody2D* rb = other->attachedRigidbody();
  // Colliders without a rigid body, and kinematic ones, do not set it off. The Body or Item that
  // does is affected at once, before the spike is out.
  if (!rb || rb->isKinematic()) return;
  Stab();
  if (auto* b = other->gameObject()->GetComponent<Body>()) b->Ragdoll();
  if (auto* item = other->gameObject()->GetComponent<Item>()) item->SetCondition(0);
}

void SpikeStabberScript::Stab() {
  activated = true;
  // Zero starts the clock; the initial -1 means no stab, which Update checks for.
  stabTime_ = 0;
  Sound::Play(sound, hazard::Pos2(transform()));
  if (auto* be = GetComponent<BuildingEntity>()) be->description = Locale::GetBuilding("spikestabberdscused");
}

void SpikeStabberScript::CheckStab() {
  const eng::Vector2 here = hazard::Pos2(transform());
  const eng::Vector2 up = transform().up();
  const float m = damageMult;
  bool hitAny = false;
  // The ray returns all hits along its length, so one limb does not shield another behind it. Each
  // limb found then has an even chance of being struck.
  for (const eng::RaycastHit2D& hit : eng::Physics2D::RaycastAll(here, up, kReach)) {
    if (!hit.collider || !hit.collider->gameObject() || hit.collider->gameObject() == gameObject()) continue;
    Limb* l = hit.collider->gameObject()->GetComponent<Limb>();
    if (!l || !l->body || !(eng::Random::value() < 0.5f)) continue;
    Body& b = *l->body;
    hitAny = true;
    if (l->rb) l->rb->AddForce(up * (300 * m), eng::ForceMode2D::Impulse);
    ZQDirectDeathCauseTracker::Record(&b, "Trap", "Spike stabber", m * 100, "spike-stabber impalement");
    // Armor divides the harm: at 2, with damageMult 1, the skin loses 25 to 40 instead of 50 to
    // 80. The floor of 0.1 prevents division by zero.
    const float a = std::max(0.1f, l->GetArmorReduction());
    l->skinHealth -= eng::Random::Range(50.0f, 80.0f) / a * m;
    l->muscleHealth -= eng::Random::Range(30.0f, 50.0f) / a * m;
    l->bleedAmount += eng::Random::Range(0.0f, 40.0f) / a * m;
    l->pain += eng::Random::Range(70.0f, 100.0f) / a * m;
    // Shock and adrenaline are assigned, so several struck limbs do not stack them, unlike pain
    // and bleeding.
    b.shock = 70 * m;
    b.adrenaline = 100;
    l->DamageWearables(m);
    // Armor 2 with damageMult 1 gives a 15% chance of a break.
    if (eng::Random::value() < 0.3f / a * m) l->BreakBone();
    if (l->isHead && m > 0.5f) {
      b.consciousness = 0;
      // At damageMult 1 a struck head has even odds of brain damage with disfigurement or of
      // losing an eye.
      if (eng::Random::value() < m * 0.5f) {
        b.brainHealth -= eng::Random::Range(5.0f, 70.0f) * m / a;
        b.Disfigure();
      } else {
        b.RemoveEye();
      }
    }
    if (l->isHead || l->isVital) b.internalBleeding += eng::Random::Range(16.0f, 30.0f) * m / a;
    b.Scream();
    if (PlayerCamera::main) PlayerCamera::main->shaker.Shake(50);
  }
  if (hitAny) {
    Sound::Play("loudStab", here);
    if (spikeRenderer && hitSpikeSprite) spikeRenderer->sprite = hitSpikeSprite;
  }
  // Frightens bodies within 15 units, struck or not. One body can turn up through several limbs,
  // but assigning the same values again changes nothing.
  for (eng::Collider2D* c : eng::Physics2D::OverlapCircleAll(here, 15, eng::LayerMask::GetMask({"Body", "Limb"}))) {
    Body* b = nullptr;
    if (!c || !c->gameObject()) continue;
    if (auto* l = c->gameObject()->GetComponent<Limb>()) b = l->body;
    else b = c->gameObject()->GetComponent<Body>();
    if (!b) continue;
    b->eyeScareTime = 4;
    b->eyePanicTime = 0.5f;
  }
}

void SpikeStabberScript::Update() {
  if (stabTime_ >= 0) {
    const float before = stabTime_;
    stabTime_ += eng::Time::deltaTime();
    if (spikeRenderer) {
      const float out = std::min(1.0f, stabTime_ / kStabAt);
      // The tip rises from -0.9 to 1.0 over kStabAt; halfway, at 0.04 s, it stands at 0.05.
      spikeRenderer->transform().SetLocalPosition({0, -0.9f + 1.9f * out, 0.01f});
    }
    // The clock keeps running after the stab, so comparing its value before and after this frame
    // makes the damage happen just once.
    if (before < kStabAt && stabTime_ >= kStabAt) CheckStab();
  }
  // Only the lights are skipped outside the drawn window. The stab is handled above so that one
  // already started still finishes there.
  if (!hazard::InDrawnWindow(hazard::Pos2(transform()))) return;
  const float t = eng::Time::time() + randOffset;
  if (activated) {
    if (light) light->intensity = 0;
    if (bonusLight) bonusLight->intensity = 0;
    if (lamp) lamp->SetEnabled(false);
  } else if (behaviour == 0) {
    // Lit during even whole seconds and dark during odd ones. randOffset can make t negative, and
    // floor keeps the rhythm even there: -3.5 gives -4, which is lit.
    const bool on = (static_cast<long long>(std::floor(t)) % 2) == 0;
    if (light) light->intensity = on ? 1.0f : 0.0f;
    if (lamp) lamp->SetEnabled(on);
  } else if (bonusLight) {
    bonusLight->intensity = 0.2f - std::abs(std::fmod(t * 0.34f, 0.4f) - 0.2f);
  }
}

namespace {
// Only stores mountAngle; Start adds it to the rotation given at placement.
eng::GameObject* Build(const eng::TemplateContext& ctx, float mountAngle) {
  hazard::Shell s = hazard::MakeShell(ctx, "SpikeStabber", "spikestabber", 150,
                                      hazard::Picture({
                                          ".dggggggggd.",
                                          "dgkkkkkkkkgd",
                                          "kkkkkkkkkkkk",
                                      }, {0.5f, 0}), true);
  s.build->metallic = true;
  auto* st = s.go->AddComponent<SpikeStabberScript>();
  st->mountAngle = mountAngle;
  auto* spike = eng::GameObject::Create("Spike", s.go);
  // The same height from which Update starts the slide, so the two values must be changed
  // together.
  spike->transform().SetLocalPosition({0, -0.9f, 0.01f});
  auto* ssr = spike->AddComponent<eng::SpriteRenderer>();
  const std::vector<std::string> rows{"..l..", "..l..", ".lgl.", ".lgl.", ".lgl.", "lggdl", "lggdl", "lggdl",
                                      "lggdl", "lggdl", "lggdl", "dgggd", "dgggd", "dgggd", "ddddd"};
  ssr->sprite = hazard::Picture(rows, {0.5f, 0});
  ssr->sortingOrder = 1;
  st->spikeRenderer = ssr;
  std::vector<std::string> bloody = rows;
  // Only the colour of some tip pixels changes. With the same size and pivot, the swap in
  // CheckStab does not move the spike.
  bloody[0][2] = bloody[1][2] = bloody[2][2] = bloody[3][1] = 'B';
  st->hitSpikeSprite = hazard::Picture(bloody, {0.5f, 0});
  auto* lamp = eng::GameObject::Create("Lamp", s.go);
  lamp->transform().SetLocalPosition({0, 0.3f, -0.01f});
  auto* lsr = lamp->AddComponent<eng::SpriteRenderer>();
  lsr->sprite = hazard::Picture({"rr"});
  lsr->sortingOrder = 5;
  st->lamp = lsr;
  auto* light = lamp->AddComponent<eng::Light2D>();
  light->color = {1, 0.2f, 0.15f, 1};
  light->pointLightOuterRadius = 2.5f;
  st->light = light;
  return s.go;
}
}  // namespace

void SpikeStabberScript::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) { return Build(ctx, 0); });
  PopulationTable::RegisterTemplate(kSideTemplate, [](const eng::TemplateContext& ctx) { return Build(ctx, -90); });
  PopulationTable::RegisterTemplate(kSideFlipTemplate, [](const eng::TemplateContext& ctx) { return Build(ctx, 90); });
}
