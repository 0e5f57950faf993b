#pragma once
// The wearable auto pump: while worn and charged it pushes the blood pressure
// back up whenever it falls below 85.
#include "engine/core/Component.h"

class Item;

class AutoPump : public eng::Component {
 public:
  static constexpr float kLowPressure = 85;
  static constexpr float kPush = 44;

  Item* item = nullptr;
  float coolDown = 0.3f;
  float wearCheckTime = 0;
  bool worn = false;

  void Start() override;
  void Update() override;
};
