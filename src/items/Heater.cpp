#include "items/Heater.h"

#include <algorithm>

#include "body/Body.h"
#include "core/Sound.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "player/PlayerCamera.h"

namespace {
// The catalogue marks meat by its "meat" quality; no row carries a "meat" tag.
bool IsMeat(const ItemInfo& info) {
  if (info.HasTag("meat")) return true;
  for (const CraftingQuality& q : info.qualities)
    if (q.id == "meat") return true;
  return false;
}
}  // namespace

void Heater::OnWillRenderObject() {
  const float now = eng::Time::time();
  if (now - lastTime_ <= kInterval) return;
  lastTime_ = now;
  Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  if (!body) return;
  const eng::Vector3 a = transform().position(), b = body->transform().position();
  if (eng::Vector2::Distance({a.x, a.y}, {b.x, b.y}) > maxDistance) return;
  body->temperature += (desiredTemp - body->temperature) * std::clamp(tempLerpStrength, 0.0f, 1.0f);
}

void Heater::OnCollisionEnter2D(const eng::Collision2D& c) {
  // `rigidbody` is the incoming body; `otherRigidbody` is the heater's own.
  if (!cooker || !c.rigidbody) return;
  Item* meat = c.rigidbody->gameObject()->GetComponent<Item>();
  if (!meat || meat->id == "steak" || !IsMeat(meat->Stats())) return;
  const eng::Vector3 p = meat->transform().position();
  if (eng::GameObject* steak = eng::Templates::Instantiate("steak", p, meat->transform().rotation()))
    if (auto* it = steak->GetComponent<Item>()) it->SetCondition(meat->condition * 0.3f);
  eng::Engine::Destroy(meat->gameObject());
  Sound::Play("Scald", {p.x, p.y});
}
