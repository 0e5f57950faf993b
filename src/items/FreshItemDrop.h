#pragma once
// A freshly dropped item floats weightless with a glowing outline for a while.
#include "engine/core/Component.h"

namespace eng {
class Rigidbody2D;
class SpriteRenderer;
class ParticleSystem;
}  // namespace eng

class FreshItemDrop : public eng::Component {
 public:
  float timeLeft = 10;
  eng::Rigidbody2D* rb = nullptr;
  eng::SpriteRenderer* outline = nullptr;
  eng::ParticleSystem* part = nullptr;
  bool forceOn = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  bool active_ = false;
};
