/*
 * Builds looping particle effects in code. Spawn sets common values first, then lets the preset's
 * branch override the colour and sometimes the speed or size, and starts the emitter before
 * handing its object back.
 */
#include "animator/ZQAnimatorParticleLibrary.h"

#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"

// Built on the first call and kept for the rest of the process, so the reference stays valid.
const std::vector<std::string>& ZQAnimatorParticleLibrary::Presets() {
  static const std::vector<std::string> names = {"Sparks", "Smoke", "Fire",   "Glow",  "Rain",
                                                 "Snow",   "Dust",  "Hearts", "Magic", "Blood Mist"};
  return names;
}

eng::GameObject* ZQAnimatorParticleLibrary::Spawn(const std::string& preset, eng::Vector3 position) {
  // The prefix must match ZQAnimatorModeStudioWorld::kEffectPrefix; otherwise the studio's
  // per-frame hiding would switch the effect's renderer off.
  auto* go = eng::GameObject::Create("Animator FX - " + preset);
  go->transform().SetPosition(position);
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  ps->duration = 2;
  ps->loop = true;
  ps->startLifetime = eng::ParticleMinMax(1.4f);
  ps->startSpeed = eng::ParticleMinMax(1.2f);
  ps->startSize = eng::ParticleMinMax(0.12f);
  ps->maxParticles = 180;
  // At 25 a second and 1.4 seconds of life about 35 particles are alive, well below the cap of
  // 180.
  ps->rateOverTime = 25;
  // Sparks has no branch below: it is these defaults unchanged.
  eng::Color c{1, 0.75f, 0.2f, 1};
  if (preset == "Smoke") {
    ps->startSize = eng::ParticleMinMax(0.3f);
    c = {0.45f, 0.45f, 0.48f, 0.7f};
  } else if (preset == "Fire") {
    ps->startSpeed = eng::ParticleMinMax(0.8f);
    c = {1, 0.35f, 0.05f, 1};
  } else if (preset == "Glow") {
    c = {0.25f, 0.75f, 1, 1};
  } else if (preset == "Rain") {
    ps->startSpeed = eng::ParticleMinMax(4);
    c = {0.65f, 0.8f, 1, 1};
  } else if (preset == "Snow") {
    ps->startSpeed = eng::ParticleMinMax(0.35f);
    c = {1, 1, 1, 1};
  } else if (preset == "Dust") {
    c = {0.55f, 0.45f, 0.3f, 1};
  } else if (preset == "Hearts") {
    c = {1, 0.3f, 0.65f, 1};
  } else if (preset == "Magic") {
    c = {0.55f, 0.25f, 1, 1};
  } else if (preset == "Blood Mist") {
    c = {0.95f, 0.72f, 0.05f, 1};
  }
  ps->startColor = c;
  ps->Play();
  return go;
}
