/*
 * Build assembles an inactive object with a looping particle system and this component; while it
 * is active, LateUpdate keeps moving the emitter to the camera.
 */
#include "world/CrimsonParticles.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/sprite/Sprite.h"

eng::GameObject* CrimsonParticles::Build(eng::GameObject* parent) {
  auto* go = eng::GameObject::Create(kObjectName, parent);
  go->SetActive(false);
  auto* ps = go->AddComponent<eng::ParticleSystem>();
  ps->loop = true;
  ps->duration = 10;
  // World space lets the emitter move without dragging along the motes already emitted.
  ps->simulationSpace = eng::ParticleSimulationSpace::World;
  ps->startLifetime = {6, 10};
  ps->startSpeed = {0.15f, 0.6f};
  ps->startSize = {0.08f, 0.22f};
  ps->startRotation = {0, 360};
  ps->useRandomColor = true;
  ps->startColor = {0.55f, 0.04f, 0.08f, 0.85f};
  ps->startColorMax = {0.86f, 0.12f, 0.16f, 0.95f};
  // Matches the emission: 26 a second, each living at most 10 seconds, gives no more than 260
  // alive.
  ps->maxParticles = 260;
  ps->rateOverTime = 26;
  ps->shapeType = eng::ParticleShapeType::Box;
  ps->shapeBox = {kWidth, kHeight};
  ps->colorOverLifetime = true;
  ps->lifetimeColorStart = eng::Color::white();
  ps->lifetimeColorEnd = eng::Color::clear();
  ps->sortingOrder = 900;
  ps->particleSprite = eng::Sprite::Solid(2, 2, eng::Color::white(), 8);
  auto* c = go->AddComponent<CrimsonParticles>();
  c->particles = ps;
  return go;
}

void CrimsonParticles::LateUpdate() {
  // New motes are born around the view wherever it goes; the old ones stay where they drift.
  if (eng::Camera* cam = eng::Camera::main()) {
    // Only x and y are taken, so the camera's own depth does not shift the motes from z 0.
    const eng::Vector3 p = cam->transform().position();
    transform().SetPosition({p.x, p.y, 0});
  }
}
