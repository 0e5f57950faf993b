#pragma once
// The floating damage number: its text fades out over half a second (the
// creator removes the object then).
#include "engine/core/Component.h"

class DamageNumberScript : public eng::Component {
 public:
  static constexpr float kFadePerSecond = 2;
  void Update() override;
};
