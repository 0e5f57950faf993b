#pragma once
// The sound cannon: it watches for the player in its line of sight within its
// range, charges for 5 s while turning its dish toward them, then fires one
// sonic blast that wrecks hearing, consciousness and muscles unless ground, or
// the boundary between water and air, lies between them. It fires once.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class SoundCannon : public eng::Component {
 public:
  static constexpr const char* kTemplate = "soundcannon";
  static constexpr float kChargeSeconds = 5;

  bool charging = false;
  bool spent = false;
  float checkTime = 0;
  float maxDistance = 50;
  float chargeTime = 0;

  bool ZQCharging() const { return charging; }
  bool CanSeePos(eng::Vector2 p) const;

  static void RegisterTemplates();
  void Update() override;

 private:
  void Blast(eng::Vector2 at);
};
