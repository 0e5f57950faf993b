#pragma once
// A point source of radiation: the player's dose rate falls off with the square
// of the distance in metres (flat within the first metre).
#include "engine/core/Component.h"

class RadioactiveObject : public eng::Component {
 public:
  static constexpr const char* kTemplate = "spentfuel";
  // The leaking drum the ionized layers are strewn with.
  static constexpr const char* kBarrelTemplate = "radbarrel";
  static constexpr float kMetresPerUnit = 0.3f;
  static constexpr float kThreshold = 0.1f;

  float radAtZero = 1;  // dose rate per second at 1 metre and closer

  // The rate at a distance in world units.
  float RateAt(float distance) const;

  static void RegisterTemplates();
  void Update() override;
};
