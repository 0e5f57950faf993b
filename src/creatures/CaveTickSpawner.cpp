/*
 * Releases a timed burst of ticks the first time a body or limb enters the trigger.
 * OnTriggerEnter2D latches started, launches the Spawn routine and schedules the whole object's
 * removal, while Update removes the nest early if there is no world.
 */
#include "creatures/CaveTickSpawner.h"

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/HazardKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "world/WorldGeneration.h"

void CaveTickSpawner::Update() {
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !w->worldExists()) eng::Engine::Destroy(gameObject());
}

void CaveTickSpawner::OnTriggerEnter2D(eng::Collider2D* other) {
  if (started || !other || !other->gameObject()) return;
  eng::GameObject* go = other->gameObject();
  const Body* b = go->GetComponent<Body>();
  // A body without a first limb does not set off the nest.
  if (!go->GetComponent<Limb>() && !(b && !b->limbs.empty() && b->limbs[0])) return;
  started = true;
  StartRoutine(Spawn());
  for (auto* ps : gameObject()->GetComponentsInChildren<eng::ParticleSystem>()) ps->Stop();
  // The delay has to outlast Spawn, which needs 16 * 0.1 = 1.6 s and runs on this object.
  eng::Engine::Destroy(gameObject(), 10);
  Sound::Play("caveticks", hazard::Pos2(transform()), true, true, nullptr, 0.7f);
}

eng::Routine CaveTickSpawner::Spawn() {
  for (int i = 0; i < kTicks; ++i) {
    const eng::Vector2 at = hazard::Pos2(transform()) + eng::Vector2{eng::Random::Range(-1.0f, 1.0f), eng::Random::Range(-1.0f, 1.0f)};
    Utils::Create(kTickTemplate, at.x, at.y, eng::Random::Range(0.0f, 360.0f));
    co_await eng::WaitSeconds(0.1f);
  }
  // Removes just the component; the object stays until the delayed Destroy above.
  eng::Engine::Destroy(this);
}
