#pragma once
// A leaking pipe: every `coolTime` seconds (drawn once per pipe) the cell at its
// mouth turns to oil, whatever liquid was there, and falls and spreads from there.
#include "engine/core/Component.h"

class OilPipeScript : public eng::Component {
 public:
  static constexpr float kMinCool = 0.6f, kMaxCool = 2.5f;
  // The leak is heard this near the player.
  static constexpr float kHearing = 24;
  float lastOilTime = 0;
  float coolTime = 1;
  void Start() override;
  void Update() override;
};
