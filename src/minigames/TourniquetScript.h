#pragma once
// A tourniquet on a limb: holds back the bleeding of the limb and of every limb
// below it, hurts more and more and, after nine minutes, kills the tissue.
// Taken off, it gives its item back.
#include <vector>

#include "engine/core/Component.h"

class Limb;
namespace eng::ui { class Image; }

class TourniquetScript : public eng::Component {
 public:
  static constexpr float kSafeSeconds = 540;

  float condition = 1;    // item condition given back on removal
  float timeApplied = 0;  // seconds since it was put on
  Limb* limb = nullptr;
  std::vector<Limb*> affectedLimbs;
  eng::ui::Image* img = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  // Gives the item back, lets the limbs bleed again and removes the component
  // (also on the "OnDismember" message).
  void TakeOff();

 private:
  bool off_ = false;
};
