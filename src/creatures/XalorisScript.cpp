/*
 * Spawns a separate particle effect at the growth's position, doses a nearby player with septic
 * shock from the draw callback, and stops the effect on destruction.
 */
#include "creatures/XalorisScript.h"

#include "body/Body.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

void XalorisScript::Start() {
  if (eng::GameObject* go = eng::Templates::Instantiate("Special/XalorisParticle", transform().position(), 0))
    sys = eng::Handle<eng::ParticleSystem>(go->GetComponent<eng::ParticleSystem>());
}

void XalorisScript::OnDestroy() {
  if (eng::ParticleSystem* ps = sys.get()) ps->Stop();
}

void XalorisScript::DrawnStep() {
  const float now = eng::Time::time();
  // However often drawing calls this, doses come at least half a second apart, at most about 0.148
  // per second.
  if (now - lastTime < 0.5f) return;
  lastTime = now;
  Body* b = hazard::PlayerBody();
  if (b && hazard::DistanceToPlayer(transform()) < kReach) b->septicShock += 0.074f;
}
