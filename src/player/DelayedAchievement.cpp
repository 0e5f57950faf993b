/*
 * Counts scaled frame time down, then checks the body once: with no camera, no body or a dead one
 * the achievement is dropped without a retry.
 */
#include "player/DelayedAchievement.h"

#include "additions/SteamManager.h"
#include "body/Body.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "player/PlayerCamera.h"

void DelayedAchievement::Update() {
  timer -= eng::Time::deltaTime();
  if (timer > 0) return;
  const Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  if (body && body->alive()) SteamManager::TryUnlockAchievement(ach, false);
  eng::Engine::Destroy(this);
}
