/*
 * Spins a blade that cuts what it touches and wears out as it does so. Entering contact strikes a
 * limb or an item once, while staying in contact grinds down buildings step by step. The limb
 * cooldown set by a strike is counted down in Update, so the two work together to space out the
 * hits on a body.
 */
#include "creatures/SawbladeScript.h"

#include <algorithm>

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
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "world/BuildingEntity.h"
#include "world/PopulationTable.h"

namespace {
eng::Vector2 AwayFrom(const eng::Transform& from, const eng::Transform& to) {
  const eng::Vector2 d = hazard::Pos2(to) - hazard::Pos2(from);
  // Two objects on the same spot have no direction between them, so the push goes straight up.
  return d.magnitude() > 0 ? d.normalized() : eng::Vector2{0, 1};
}
}  // namespace

void SawbladeScript::Awake() { bld = GetComponent<BuildingEntity>(); }

void SawbladeScript::Update() {
  // Outside the drawn window the cooldown stands still along with the spin.
  if (!hazard::InDrawnWindow(hazard::Pos2(transform()))) return;
  const float dt = eng::Time::deltaTime();
  transform().SetLocalRotation(transform().localRotation() + 1800 * dt);
  limbCooldown -= dt;
}

// Scaled by the physics step, so contact costs a building 50 health a second: one with 100 lasts 2
// seconds.
void SawbladeScript::OnCollisionStay2D(const eng::Collision2D& c) {
  if (!c.collider || !c.collider->gameObject()) return;
  if (auto* be = c.collider->gameObject()->GetComponent<BuildingEntity>())
    be->SetHealth(be->health() - 50 * eng::Time::fixedDeltaTime());
}

void SawbladeScript::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (!c.collider || !c.collider->gameObject()) return;
  eng::GameObject* other = c.collider->gameObject();
  // The point decides which limb is struck; without contacts the other object's position stands
  // in.
  const eng::Vector2 at = c.contactCount() > 0 ? c.GetContact(0).point : hazard::Pos2(other->transform());
  Limb* limb = Body::LimbFromObject(other, at);
  if (limb && limb->body && limbCooldown <= 0) {
    Body& b = *limb->body;
    ZQDirectDeathCauseTracker::Record(&b, "Trap", "Saw blade", 100, "saw-blade strike");
    b.SetVelocity(AwayFrom(transform(), b.transform()) * 30);
    b.Ragdoll();
    b.shock += 6;
    if (limb->rb) limb->rb->SetVelocity(limb->rb->velocity() * 1.7f);
    const float a = std::max(0.1f, limb->GetArmorReduction());
    limb->skinHealth -= 70 / a;
    // Tested before this strike's muscle loss, so the cut needs earlier damage: with a at 1, a
    // limb at 40 muscle drops to 10 now and can come off only at a later strike, at even odds.
    const bool cut = limb->muscleHealth <= 10 && eng::Random::value() < 0.5f && !limb->isAbdomen && !limb->isHead &&
                     !limb->isVital;
    if (cut) limb->Dismember();
    limb->muscleHealth -= 30 / a;
    limb->bleedAmount += eng::Random::Range(13.0f, 20.0f) / a;
    b.adrenaline += 100;
    limb->pain += 85 / a;
    b.DoFurTuft();
    b.DoGoreSound();
    limb->DamageWearables(1);
    // The blade pays as well: from 100 health a limb strike leaves 22.5, the next about 3.1, and
    // the third takes it below 0.
    if (bld) bld->SetHealth((bld->health() - 10) * 0.25f);
    limbCooldown = kLimbCooldown;
    if (auto* sr = GetComponent<eng::SpriteRenderer>(); sr && sawBloody) sr->sprite = sawBloody;
    Sound::Play("Saw", {}, true);
  }
  // Items have no cooldown, so each new contact costs one 0.8 condition.
  if (auto* item = other->GetComponent<Item>()) {
    item->SetCondition(item->condition - 0.8f);
    if (auto* rb = c.collider->attachedRigidbody()) rb->SetVelocity(AwayFrom(transform(), other->transform()) * 30);
    Sound::Play("Saw", hazard::Pos2(transform()));
    // Gentler than a limb strike: 100 health becomes 47.5.
    if (bld) bld->SetHealth((bld->health() - 5) * 0.5f);
  }
}

void SawbladeScript::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) {
    const std::vector<std::string> rows{
        "....l..l....",
        "..llgllgll..",
        ".lggggggggl.",
        "lgggddddgggl",
        ".lgddkkddgl.",
        "lggdkkkkdggl",
        "lggdkkkkdggl",
        ".lgddkkddgl.",
        "lgggddddgggl",
        ".lggggggggl.",
        "..llgllgll..",
        "....l..l....",
    };
    hazard::Shell s = hazard::MakeShell(ctx, "Sawblade", "sawblade", 100, hazard::Picture(rows));
    s.build->metallic = true;
    auto* saw = s.go->AddComponent<SawbladeScript>();
    std::vector<std::string> bloody = rows;
    // Row first, then column; all six are tooth or rim pixels within the 12 by 12 picture. Working
    // on a copy keeps the size the same, so the swap does not shift the blade.
    bloody[0][4] = bloody[2][1] = bloody[5][0] = bloody[9][10] = bloody[11][7] = bloody[3][11] = 'B';
    saw->sawBloody = hazard::Picture(bloody);
    return s.go;
  });
}
