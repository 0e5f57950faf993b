/*
 * Rolls once at start and destroys the object on failure.
 */
#include "world/DestroyWithChance.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

void DestroyWithChance::Start() {
  if (eng::Random::value() > chanceToLive) eng::Engine::Destroy(gameObject());
}
