/*
 * Activate stamps the start time, and Update treats the player's body for as long as that stamp is
 * recent. The `activated` flag is never cleared here, so later calls return at once.
 */
#include "world/LifepodShower.h"

#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "player/PlayerCamera.h"

void LifepodShower::Activate() {
  if (activated) return;
  activated = true;
  timeActive = eng::Time::time();
  const eng::Vector3 p = transform().position();
  Sound::Play("shower", {p.x, p.y}, false, false);
  if (auto* ps = GetComponentInChildren<eng::ParticleSystem>(true)) ps->Play();
}

void LifepodShower::Update() {
  // The initial stamp of -100 keeps this shut before any press: at time 0 the difference is
  // already 100.
  if (!(eng::Time::time() - timeActive < kSeconds)) return;
  Body* b = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  if (!b) return;
  const float dt = eng::Time::deltaTime();
  // Over the full three seconds this removes about 50 dirtyness and adds about 1 snow.
  b->dirtyness -= 16.7f * dt;
  b->snowAmount = std::min(b->snowAmount + 0.33f * dt, 1.0f);
  b->eyeScareTime = 0.5f;
  // Taking the larger value never shortens a longer disinfection already running.
  for (Limb* l : b->limbs)
    if (l) l->disinfectionTime = std::max(l->disinfectionTime, kDisinfection);
}
