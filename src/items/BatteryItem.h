#pragma once
// The battery of a battery-powered device. The device's charge is its item's
// condition (fraction of maxCharge).
#include <string>

#include "engine/core/Component.h"

class Item;

class BatteryItem : public eng::Component {
 public:
  enum BatteryPreset { Small = 0, Medium = 1, Large = 2 };

  float maxCharge = 0;
  std::string batteryType;
  Item* myItem = nullptr;
  float maxAllowedCharge = 0;
  int preset = Small;
  bool notSpawnWithBattery = false;

  BatteryItem() = default;
  explicit BatteryItem(int p, bool empty = false) : preset(p), notSpawnWithBattery(empty) {}

  bool hasCharge() const;
  bool hasBattery() const { return !batteryType.empty(); }
  float GetCharge() const;
  // condition -= change / (maxCharge x 0.01) with a battery loaded; not clamped.
  void DrainCharge(float change);
  // Takes the battery out: unless skipSpawn, a battery item of the loaded type
  // with the device's charge appears at the device; the device is left empty.
  void UnloadBattery(bool skipSpawn);
  // Puts a battery item in: only when none is loaded, the battery's row is a
  // plain battery row and its charge fits the device. The battery's charge
  // becomes the device's and the battery object goes. Refusals are silent;
  // returns whether it was loaded.
  bool LoadBattery(Item* battery);
  // The tooltip's battery line: the loaded battery, or the kind it takes.
  std::string GetBatteryInfo() const;

  void Awake() override;
  void Update() override;
};
