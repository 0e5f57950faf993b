/*
 * Passes through three states: armed until Catch sets activated, holding while caughtLimb is set,
 * and spent afterwards. Catch wounds the limb and makes its rigidbody kinematic, Update pins it at
 * origPos until the body stands, and Release returns it to dynamic physics. OnDestroy releases
 * too, so removing the trap does not leave a limb frozen.
 */
#include "creatures/BearTrap.h"

#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/PopulationTable.h"

void BearTrap::Start() {
  // Remembers the open picture before Catch replaces it, so that Update can put it back.
  if (auto* sr = GetComponent<eng::SpriteRenderer>()) origSprite = sr->sprite;
}

void BearTrap::OnTriggerEnter2D(eng::Collider2D* other) {
  if (activated || !other || !other->gameObject()) return;
  // Touching the body alone leaves the trap armed, so a limb can still be caught afterwards.
  if (auto* b = other->gameObject()->GetComponent<Body>()) {
    b->shock = 20;
    b->Ragdoll();
  }
  // Catch dereferences the limb's body, so a limb without one must be turned away here.
  if (Limb* l = other->gameObject()->GetComponent<Limb>(); l && l->body) Catch(*l);
}

void BearTrap::Catch(Limb& limb) {
  Body& b = *limb.body;
  activated = true;
  ZQDirectDeathCauseTracker::Record(&b, "Trap", "Bear trap", 95, "limb caught by bear trap");
  // Armour divides the skin, muscle and bleeding harm: with a reduction of 4, a skin roll of 80
  // costs 20. Shock, pain, adrenaline and the even chance of a broken bone ignore it. The floor
  // limits the multiplier to ten.
  const float a = std::max(0.1f, limb.GetArmorReduction());
  b.shock = 100;
  limb.pain += 100;
  b.adrenaline += 80;
  if (eng::Random::value() < 0.5f) limb.BreakBone();
  limb.skinHealth -= eng::Random::Range(70.0f, 100.0f) / a;
  limb.muscleHealth -= eng::Random::Range(50.0f, 100.0f) / a;
  limb.bleedAmount += eng::Random::Range(14.0f, 18.0f) / a;
  limb.DamageWearables(0.9f);
  if (limb.isHead) {
    b.consciousness = 0;
    b.brainHealth -= eng::Random::Range(0.0f, 40.0f);
    if (eng::Random::value() > 0.6f) b.RemoveEye();
  }
  Sound::Play("beartrap", hazard::Pos2(transform()), false, false);
  Sound::Play("gore", hazard::Pos2(limb.transform()));
  caughtLimb = &limb;
  origPos = hazard::Pos2(limb.transform());
  if (limb.rb) {
    // Velocity is cleared first because a kinematic body keeps moving at whatever velocity it has.
    limb.rb->SetVelocity({});
    limb.rb->SetBodyType(eng::RigidbodyType2D::Kinematic);
  }
  if (auto* sr = GetComponent<eng::SpriteRenderer>(); sr && closeSprite) sr->sprite = closeSprite;
  if (PlayerCamera::main) PlayerCamera::main->shaker.Shake(50);
}

void BearTrap::Update() {
  if (!caughtLimb) return;
  if (caughtLimb->body && caughtLimb->body->standing) {
    Release();
    Sound::Play("beartrapunlatch", hazard::Pos2(transform()));
    // Only the picture opens again; activated stays true, so the trap catches nothing more.
    if (auto* sr = GetComponent<eng::SpriteRenderer>(); sr && origSprite) sr->sprite = origSprite;
    return;
  }
  if (caughtLimb->rb) caughtLimb->rb->MovePosition(origPos);
}

void BearTrap::Release() {
  // The limb becomes dynamic whatever its type was before the catch. With caughtLimb null this
  // does nothing, so OnDestroy may call it after a normal release.
  if (caughtLimb && caughtLimb->rb) caughtLimb->rb->SetBodyType(eng::RigidbodyType2D::Dynamic);
  caughtLimb = nullptr;
}

void BearTrap::OnDestroy() { Release(); }

void BearTrap::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "BearTrap", "beartrap", 60,
                                        hazard::Picture({
                                            "l.l.l.l..l.l.l.l",
                                            "gdgdgdg..gdgdgdg",
                                            ".gg..........gg.",
                                            "..ggggddddgggg..",
                                            "kkkkkkkkkkkkkkkk",
                                        }, {0.5f, 0}), true);
    s.build->metallic = true;
    auto* t = s.go->AddComponent<BearTrap>();
    t->closeSprite = hazard::Picture({
        "......l.l.......",
        "......gdgdg.....",
        ".....gdgdgdg....",
        "....gggddggg....",
        "kkkkkkkkkkkkkkkk",
    }, {0.5f, 0});
    return s.go;
  });
}
