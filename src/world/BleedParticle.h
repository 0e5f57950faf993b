#pragma once
// On a blood or vomit emitter: every few dying particles leave a stain, on
// the wall behind where the particle was or on the block it fell on, with a
// drip sound.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

class BleedParticle : public eng::Component {
 public:
  eng::ParticleSystem* part = nullptr;
  std::vector<eng::Particle> particles;
  std::string wallBleed, groundBleed;  // the stain templates
  uint8_t spawned = 0;
  bool forceOn = false;
  bool vomit = false, isHuman = false;
  int32_t every = 3;

  static constexpr float kStainLife = 120;

  void Start() override;
  void Update() override;

 private:
  void LeaveStain(eng::Vector3 at);
};
