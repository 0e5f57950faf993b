#pragma once
// A splint on a limb: marks the limb splinted while present and speeds up the
// healing of its bone and joint while it wears out; taken off, it gives its
// item back.
#include <string>

#include "engine/core/Component.h"

class Limb;

class SplintLimb : public eng::Component {
 public:
  float conditionLossMinute = 0;  // wear per minute
  float condition = 1;
  std::string item;               // catalogue id given back when taken off
  Limb* limb = nullptr;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  // Takes the splint off (also on the "OnDismember" message).
  void TakeOff();

 private:
  bool off_ = false;
};
