#pragma once
// A growth that spreads spores: standing near it raises the player's septic
// shock while it is drawn.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class ParticleSystem;
}

class XalorisScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "xaloris";
  static constexpr float kReach = 5.5f;
  eng::Handle<eng::ParticleSystem> sys;  // not parented: it may go first
  float lastTime = -1e9f;

  void DrawnStep();
  void Start() override;
  void OnWillRenderObject() override { DrawnStep(); }
  void OnDestroy() override;
};
