#pragma once
// The watch: while charged and within reach of the player's body it speaks
// timed reports about it: time left before bleeding out, infected limbs or
// the healing time of a bone or joint, the change of weight, fibrillation.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class BatteryItem;
class Talker;

class WatchScript : public eng::Component {
 public:
  static constexpr float kRange = 30;

  float bleedCooldown = 5;
  float genericMessageTime = 0;
  float weightChangeTime = 0;
  float fibrillationCheckTime = 0;
  float lastWeight = 0;
  Talker* talker = nullptr;
  bool didline = false;
  BatteryItem* batt = nullptr;

  // Minutes and seconds of a span, " : " between them ("07 : 05"); hours are not shown.
  static std::string MinutesSeconds(float seconds);
  eng::Routine ExpLine();

  void Start() override;
  void Update() override;

 private:
  void Say(const std::string& text);
};
