/*
 * Shocks a whole body through one touching limb, then waits out a recharge. Contacts and unarmed
 * strikes both end in Shock, which applies the harm and sets cooldown; Update runs cooldown down
 * and shows the sparks while the coil is live. The cooldown is shared by all victims, so a second
 * body can touch the coil unharmed while it recharges.
 */
#include "creatures/CoilScript.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/PopulationTable.h"

void CoilScript::Update() {
  // Outside the drawn window the recharge and the fading light both stand still.
  if (!hazard::InDrawnWindow(hazard::Pos2(transform()))) return;
  const float dt = eng::Time::deltaTime();
  cooldown -= dt;
  if (part) {
    part->SetEnabled(cooldown <= 0);
    // A new random angle each frame makes the still picture flicker.
    if (cooldown <= 0) part->transform().SetLocalRotation(eng::Random::Range(0.0f, 360.0f));
  }
  // The flash set by Shock fades from 1 to 0 in a sixth of a second.
  if (light) light->intensity = std::max(0.0f, light->intensity - 6 * dt);
}

void CoilScript::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (cooldown > 0 || !c.collider || !c.collider->gameObject()) return;
  eng::GameObject* go = c.collider->gameObject();
  // Touching with an object that carries a Body but no Limb only knocks it down: there is no
  // shock, and the coil stays live.
  if (auto* b = go->GetComponent<Body>()) b->Ragdoll();
  if (auto* l = go->GetComponent<Limb>()) Shock(l);
}

void CoilScript::Shock(Limb* limb) {
  // Checked again here because strikes call Shock directly, without passing through the collision
  // test.
  if (cooldown > 0 || !limb || !limb->body) return;
  Body& b = *limb->body;
  ZQDirectDeathCauseTracker::Record(&b, "Trap", "Electrical coil", 90, "high-voltage electrical shock");
  b.Ragdoll();
  const eng::Vector2 here = hazard::Pos2(transform());
  for (Limb* l : b.limbs) {
    if (!l) continue;
    // Damage is drawn separately for each limb, so one shock leaves them unevenly hurt, while pain
    // is set to the same 100 on all.
    l->muscleHealth -= eng::Random::Range(0.0f, 40.0f);
    l->skinHealth -= eng::Random::Range(0.0f, 25.0f);
    l->pain = 100;
    // Each limb is thrown away from the coil along its own line, replacing its velocity, so the
    // body is flung apart in a spread. A limb exactly at the coil's origin goes up.
    eng::Vector2 u = hazard::Pos2(l->transform()) - here;
    u = u.magnitude() > 0 ? u.normalized() : eng::Vector2{0, 1};
    if (l->rb) l->rb->SetVelocity(u * 30);
  }
  b.temperature += 5;
  b.consciousness = 0;
  b.shock = 100;
  b.respiratoryRate = 0;
  b.adrenaline = 50;
  b.fibrillationProgress = 0;
  // Set within the same call, so further limbs of this body touching in the same step do not shock
  // it again.
  cooldown = kRecharge;
  if (light) light->intensity = 1;
  Sound::Play("zap", here);
  if (PlayerCamera::main) PlayerCamera::main->shaker.Shake(200);
  // Hides the sparks at once instead of waiting for the next Update.
  if (part) part->SetEnabled(false);
}

void CoilScript::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "Coil", "coil", 120,
                                        hazard::Picture({
                                            "..kddk..",
                                            ".oyyyyo.",
                                            ".dnnnnd.",
                                            ".oyyyyo.",
                                            ".dnnnnd.",
                                            ".oyyyyo.",
                                            ".dnnnnd.",
                                            ".oyyyyo.",
                                            "..dggd..",
                                            "kkkkkkkk",
                                        }, {0.5f, 0}));
    s.build->metallic = true;
    auto* coil = s.go->AddComponent<CoilScript>();
    // Sparks and light share one child near the coil's top, so Update can spin the picture without
    // turning the coil.
    auto* sparks = eng::GameObject::Create("Sparks", s.go);
    sparks->transform().SetLocalPosition({0, 1.35f, -0.01f});
    auto* sr = sparks->AddComponent<eng::SpriteRenderer>();
    sr->sprite = hazard::Picture({"c...c", ".c.c.", "..w..", ".c.c.", "c...c"});
    sr->sortingOrder = 5;
    coil->part = sr;
    auto* light = sparks->AddComponent<eng::Light2D>();
    light->color = {0.5f, 0.85f, 1, 1};
    light->intensity = 0;
    light->pointLightOuterRadius = 6;
    coil->light = light;
    return s.go;
  });
}
