/*
 * Passes venom and antivenom doses on to the body, clamps direct writes to its venom fields and
 * grades the current amount. Without a body, reads give 0 and writes are dropped.
 */
#include "body/ZQSevenVenomSystem.h"

#include <algorithm>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "engine/core/GameObject.h"

ZQSevenVenomSystem* ZQSevenVenomSystem::For(Body* body) {
  if (!body || !body->gameObject()) return nullptr;
  auto* f = body->gameObject()->GetComponent<ZQSevenVenomSystem>();
  if (!f) f = body->gameObject()->AddComponent<ZQSevenVenomSystem>();
  f->body = body;
  return f;
}

void ZQSevenVenomSystem::Awake() {
  if (!body) body = gameObject()->GetComponent<Body>();
}

void ZQSevenVenomSystem::AddVenom(Body* body, float amount) {
  if (body) body->AddVenom(amount);
}

void ZQSevenVenomSystem::ApplyAntivenom(Body* body, float strength) {
  if (!body) return;
  body->ApplyAntivenom(strength);
  body_services::Haptic("Confirm");
}

float ZQSevenVenomSystem::venomTotal() const { return body ? body->venomTotal : 0; }
void ZQSevenVenomSystem::venomTotal(float v) {
  if (body) body->venomTotal = std::max(v, 0.0f);
}
float ZQSevenVenomSystem::venomCurrent() const { return body ? body->venomCurrent : 0; }
// Only the current venom has a ceiling, kMaxCurrent; the total is just kept from going negative.
void ZQSevenVenomSystem::venomCurrent(float v) {
  if (body) body->venomCurrent = std::clamp(v, 0.0f, kMaxCurrent);
}

// Tested from the top, with 75, 45 and 18 belonging to the higher grade: 45 gives 3, 44.9 gives 2.
// Exactly 0.5 still gives 0.
int ZQSevenVenomSystem::Severity() const {
  const float v = venomCurrent();
  if (v >= 75) return 4;
  if (v >= 45) return 3;
  if (v >= 18) return 2;
  return v > 0.5f ? 1 : 0;
}
