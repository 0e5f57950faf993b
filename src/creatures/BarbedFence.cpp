#include "creatures/BarbedFence.h"

#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "core/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"

void BarbedFence::Update() { soundPlayCooldown -= eng::Time::deltaTime(); }

void BarbedFence::OnTriggerEnter2D(eng::Collider2D* other) {
  eng::GameObject* go = other ? other->gameObject() : nullptr;
  if (!go) return;
  if (Limb* limb = go->GetComponent<Limb>()) {
    ZQDirectDeathCauseTracker::Record(limb->body, "Trap", "Barbed fence", 24, "barbed-fence laceration");
    if (soundPlayCooldown <= 0) {
      soundPlayCooldown = kSoundCooldown;
      const eng::Vector3 p = transform().position();
      Sound::Play("fence", eng::Vector2{p.x, p.y});
    }
    // Every entry cuts, cooldown or not; armour divides the harm.
    const float a = std::max(limb->GetArmorReduction(), 0.1f);
    limb->skinHealth -= eng::Random::Range(10.0f, 25.0f) / a;
    limb->bleedAmount += eng::Random::Range(1.0f, 3.0f) / a;
    limb->pain += eng::Random::Range(20.0f, 60.0f) / a;
    limb->DamageWearables(0.2f);
    if (limb->body) limb->body->Scream();
    if (hitSprite)
      if (auto* sr = gameObject()->GetComponent<eng::SpriteRenderer>()) sr->sprite = hitSprite;
    return;
  }
  if (Body* body = go->GetComponent<Body>(); body && soundPlayCooldown <= 0) body->Ragdoll();
}
