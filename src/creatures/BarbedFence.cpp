/*
 * Handles a trigger entry by what came in: an object with a Limb is cut, and one with just a Body
 * is ragdolled. Both paths read the one cooldown, which limb hits start and Update runs down.
 * Build makes the fence with its plain and bloodied pictures and is also what gets registered as
 * the template.
 */
#include "creatures/BarbedFence.h"

#include <algorithm>
#include <string>
#include <vector>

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
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "world/BuildingEntity.h"
#include "world/PopulationTable.h"

// Runs on below zero; anything at or under 0 means ready, so a new fence is ready at once.
void BarbedFence::Update() { soundPlayCooldown -= eng::Time::deltaTime(); }

void BarbedFence::OnTriggerEnter2D(eng::Collider2D* other) {
  eng::GameObject* go = other ? other->gameObject() : nullptr;
  if (!go) return;
  if (Limb* limb = go->GetComponent<Limb>()) {
    ZQDirectDeathCauseTracker::Record(limb->body, "Trap", "Barbed fence", 24, "barbed-fence laceration");
    if (soundPlayCooldown <= 0) {
      soundPlayCooldown = kSoundCooldown;
      Sound::Play("fence", hazard::Pos2(transform()));
    }
    // Every entry cuts, cooldown or not; armour divides the harm.
    const float a = std::max(limb->GetArmorReduction(), 0.1f);
    // With a reduction of 2, a roll of 20 costs 10 skin. The floor of 0.1 prevents a division by
    // zero and caps the harm at ten times the roll.
    limb->skinHealth -= eng::Random::Range(10.0f, 25.0f) / a;
    limb->bleedAmount += eng::Random::Range(1.0f, 3.0f) / a;
    limb->pain += eng::Random::Range(20.0f, 60.0f) / a;
    limb->DamageWearables(0.2f);
    if (limb->body) limb->body->Scream();
    if (hitSprite)
      if (auto* sr = GetComponent<eng::SpriteRenderer>()) sr->sprite = hitSprite;
    return;
  }
  // Reached when the object has no Limb. A knockdown does not start the cooldown, but one started
  // by a cut limb suppresses knockdowns until it runs out.
  if (Body* body = go->GetComponent<Body>(); body && soundPlayCooldown <= 0) body->Ragdoll();
}

eng::GameObject* BarbedFence::Build(const eng::TemplateContext& ctx) {
  const std::vector<std::string> rows{
      "n......n.......n",
      "nl.l.l.nl.l.l.ln",
      "n.l.l.ln.l.l.l.n",
      "nl.l.l.nl.l.l.ln",
      "n......n.......n",
      "nl.l.l.nl.l.l.ln",
      "n.l.l.ln.l.l.l.n",
      "nl.l.l.nl.l.l.ln",
      "n......n.......n",
      "n......n.......n",
  };
  hazard::Shell s = hazard::MakeShell(ctx, "BarbedFence", kTemplate, 80, hazard::Picture(rows, {0.5f, 0}), true);
  s.build->metallic = true;
  s.build->hitSound = "steel";
  // Kinematic, so whatever carries or settles it moves a body and not a static collider.
  s.go->AddComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Kinematic);
  auto* f = s.go->AddComponent<BarbedFence>();
  std::vector<std::string> bloody = rows;
  // Indices are row, then character, and must stay within the 10 rows of 16, since operator[] does
  // not check. Working on a copy keeps both pictures the same size, so the swap does not shift the
  // fence.
  bloody[2][3] = bloody[3][10] = bloody[6][5] = bloody[7][12] = 'B';
  f->hitSprite = hazard::Picture(bloody, {0.5f, 0});
  return s.go;
}

void BarbedFence::RegisterTemplates() { PopulationTable::RegisterTemplate(kTemplate, Build); }
