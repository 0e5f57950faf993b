#pragma once
// A gun set in the floor: it fires straight up into a body or limb directly over
// it and re-arms 6 s after nothing has been over it. It acts only while on screen.
#include "engine/core/Component.h"

namespace eng { class SpriteRenderer; }

class GunmineScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "gunmine";
  static constexpr float kCooldown = 6;

  float cooldown = 0;
  bool didReload = false;
  eng::SpriteRenderer* flash = nullptr;  // the muzzle flash, shown briefly after a shot

  static void RegisterTemplates();
  void Update() override;

 private:
  float flashTime_ = 0;
};
