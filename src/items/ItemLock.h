#pragma once
// Pins an item placed at a fixed spot until it is first taken.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng { class Rigidbody2D; }

class ItemLock : public eng::Component {
 public:
  eng::Vector2 pos{};
  float rot = 0;
  eng::Rigidbody2D* rb = nullptr;

  void Start() override;
  void Update() override;
};
