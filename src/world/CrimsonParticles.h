#pragma once
// The ascent layer's crimson motes: a slow drift of dark red specks over the
// view, kept around the camera. Built inactive with the layer object; the
// layer's finish switches it on only on the ascent layer.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
class ParticleSystem;
}

class CrimsonParticles : public eng::Component {
 public:
  static constexpr const char* kObjectName = "CrimsonParticle";
  // The area around the camera the motes fill, world units.
  static constexpr float kWidth = 48, kHeight = 30;

  // Creates the inactive effect object under `parent`.
  static eng::GameObject* Build(eng::GameObject* parent);

  eng::ParticleSystem* particles = nullptr;

  void LateUpdate() override;
};
