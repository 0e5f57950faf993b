#pragma once
// The impact of a falling crate or stalactite: the first hard hit on a limb hurts
// it by the impact speed, knocks the body down, and the object becomes a prop.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng { class Rigidbody2D; }

class DamagingCrate : public eng::Component {
 public:
  static constexpr float kMinSpeed = 6;

  eng::Rigidbody2D* rb = nullptr;
  eng::Vector2 prevFrameSpeed{};
  int type = 1;  // -1 slips a body, 0 knocks out one below it, 1 crate, other stalactite
  std::string stalactiteHitSound = "stalactitehit";

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
};
