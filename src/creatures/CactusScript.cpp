/*
 * Hurts and repels a body on each new contact, at the cost of the cactus's own health.
 * OnCollisionEnter2D does all of it in one pass and keeps no state or cooldown, so what limits the
 * harm is the push, which breaks the contact, and the BuildingEntity health it spends.
 */
#include "creatures/CactusScript.h"

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "world/BuildingEntity.h"
#include "world/PopulationTable.h"

void CactusScript::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (!c.collider || !c.collider->gameObject()) return;
  // The Body must sit on the touched object itself; a collider whose object has none is ignored,
  // even if it belongs to a body.
  Body* b = c.collider->gameObject()->GetComponent<Body>();
  if (!b) return;
  ZQDirectDeathCauseTracker::Record(b, "Hazard", "Cactus", 12, "cactus puncture");
  // Shock is set while the limb's pain and bleeding below are added, so repeated pricks pile up
  // wounds but not shock.
  b->shock = 30;
  eng::Vector2 u = hazard::Pos2(b->transform()) - hazard::Pos2(transform());
  // With both at the same point there is no direction to normalize, so the push goes straight up.
  u = u.magnitude() > 0 ? u.normalized() : eng::Vector2{0, 1};
  const eng::Vector2 v = b->rb ? b->rb->velocity() : eng::Vector2{};
  // Moves the velocity 60% of the way to 15 units/s outward. A body at rest leaves at 9; one
  // running in at 10 goes from -10 to -10 + 25 * 0.6 = 5 outward.
  b->SetVelocity(v + (u * 15 - v) * 0.6f);
  // One random limb takes the wound; an empty list or a null entry skips it, but the push, sound
  // and wear still happen.
  if (!b->limbs.empty())
    if (Limb* l = b->limbs[size_t(eng::Random::Range(0, int(b->limbs.size())))]) {
      l->pain += 30;
      l->skinHealth -= 10;
      l->bleedAmount += 2;
    }
  b->DoGoreSound();
  if (auto* be = GetComponent<BuildingEntity>()) be->SetHealth(be->health() - 30);
}

void CactusScript::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "Cactus", "cactus", 90,
                                        hazard::Picture({
                                            "...wGGw...",
                                            "...GmGG...",
                                            "w..GGmG..w",
                                            "Gw.GmGGw.G",
                                            "GG.GGmG.GG",
                                            "GmwGmGGwmG",
                                            ".GGGGmGGG.",
                                            "...GmGG...",
                                            "...GGmG...",
                                            "...GmGG...",
                                            "..nnnnnn..",
                                        }, {0.5f, 0}));
    s.go->AddComponent<CactusScript>();
    return s.go;
  });
}
