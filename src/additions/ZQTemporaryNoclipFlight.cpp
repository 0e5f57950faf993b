/*
 * Launches a target with its colliders off and decides when they return. Both static entries reuse
 * or add one component on the target, which records collider states, sets the velocity and starts
 * the clock. FixedUpdate then ends the flight, restores the colliders and removes the component.
 */
#include "additions/ZQTemporaryNoclipFlight.h"

#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {
template <class T> T* TakeOrAdd(eng::GameObject* go) {
  T* c = go->GetComponent<T>();
  return c ? c : go->AddComponent<T>();
}
float Speed(const eng::Rigidbody2D* rb) { return rb ? rb->velocity().magnitude() : 0.0f; }
}  // namespace

void ZQTemporaryNoclipFlight::Launch(Body* b, eng::Vector2 velocity) {
  if (!b) return;
  TakeOrAdd<ZQTemporaryNoclipFlight>(b->gameObject())->Begin(b, velocity);
}

void ZQTemporaryNoclipFlight::LaunchRigidbody(eng::GameObject* target, eng::Rigidbody2D* rb, eng::Vector2 velocity) {
  if (!target || !rb) return;
  TakeOrAdd<ZQTemporaryNoclipFlight>(target)->BeginRigidbody(rb, velocity);
}

void ZQTemporaryNoclipFlight::Begin(Body* b, eng::Vector2 velocity) {
  // A launch during a flight puts the colliders back first, so SwitchOff records their real states
  // and not the "off" of the flight under way.
  Restore();
  body = b;
  rootRb = b->rb;
  SwitchOff();
  if (b->rb) {
    b->rb->SetVelocity(velocity);
    b->rb->SetAngularVelocity(0);
  }
  for (Limb* l : b->limbs) {
    if (!l || !l->rb) continue;
    // Each limb gets its own random deviation of up to 5 units a second, while the root keeps the
    // exact velocity.
    const eng::Vector2 spread = eng::Random::insideUnitCircle() * 5.0f;
    l->rb->SetVelocity(velocity + spread);
  }
  startedAt = eng::Time::time();
  endAt = startedAt + Duration;
}

void ZQTemporaryNoclipFlight::BeginRigidbody(eng::Rigidbody2D* rb, eng::Vector2 velocity) {
  Restore();
  body.reset();
  rootRb = rb;
  SwitchOff();
  rb->SetBodyType(eng::RigidbodyType2D::Dynamic);
  rb->SetVelocity(velocity);
  startedAt = eng::Time::time();
  endAt = startedAt + Duration;
}

void ZQTemporaryNoclipFlight::SwitchOff() {
  for (eng::Collider2D* c : gameObject()->GetComponentsInChildren<eng::Collider2D>(true)) {
    const bool known = std::any_of(states.begin(), states.end(), [&](const auto& s) { return s.first.get() == c; });
    if (known) continue;
    // Colliders that were already off are recorded as such and stay off afterwards.
    states.emplace_back(c, c->enabled());
    c->SetEnabled(false);
  }
}

void ZQTemporaryNoclipFlight::Restore() {
  for (auto& [c, on] : states)
    if (c.get()) c->SetEnabled(on);
  // Emptying the list makes repeated calls harmless, as when FixedUpdate, OnDisable and OnDestroy
  // follow one another.
  states.clear();
}

void ZQTemporaryNoclipFlight::FixedUpdate() {
  float speed = Speed(rootRb.get());
  if (Body* b = body.get())
    for (Limb* l : b->limbs)
      if (l && l->rb) speed = std::max(speed, Speed(l->rb));
  const float now = eng::Time::time();
  // The fastest part counts. Below speed 11 the flight goes on at 0.5 s but ends at 0.7 s.
  if (now >= endAt || (speed < SlowSpeed && now - startedAt > MinFlight)) {
    Restore();
    eng::Engine::Destroy(this);
  }
}

void ZQTemporaryNoclipFlight::OnDisable() { Restore(); }
void ZQTemporaryNoclipFlight::OnDestroy() { Restore(); }
