#pragma once
// The recharging station: two holders that pin a battery handed over from the
// player's hand and fill it at 1.35 charge units a second. The first battery
// put in earns the player a music player.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Item;
class Talker;
namespace eng {
class FixedJoint2D;
class Transform;
}  // namespace eng

class BatteryRecharger : public eng::Component {
 public:
  static constexpr const char* kTemplate = "rechargingstation";
  static constexpr float kChargePerSecond = 1.35f;
  static constexpr float kJointFrequency = 20;

  std::array<eng::Handle<Item>, 2> items{};
  std::array<eng::Handle<eng::FixedJoint2D>, 2> joints{};
  std::array<eng::Transform*, 2> targets{};  // the holding points
  bool firstTime = true;

  bool isFull() const;
  int firstAvailable() const;
  void OnUse();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool Holds(int i) const;
  Talker* talker() const;
};
