#include "items/BatteryItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "items/Item.h"

namespace {
struct PresetRow {
  float maxCharge;
  const char* battery;
};
constexpr PresetRow kPresets[] = {{50, "smallbattery"}, {100, "mediumbattery"}, {300, "largebattery"}};
}  // namespace

bool BatteryItem::hasCharge() const { return myItem && myItem->condition > 0; }
float BatteryItem::GetCharge() const { return myItem ? myItem->condition : 0.0f; }

void BatteryItem::DrainCharge(float change) {
  if (!hasBattery() || !myItem || maxCharge <= 0) return;
  myItem->condition -= change / (maxCharge * 0.01f);
}

void BatteryItem::UnloadBattery(bool skipSpawn) {
  if (!hasBattery()) return;
  if (!skipSpawn) {
    eng::Vector3 at = transform().position();
    if (eng::GameObject* b = eng::Templates::Instantiate(batteryType, at, 0))
      if (auto* it = b->GetComponent<Item>()) it->condition = GetCharge();
  }
  batteryType.clear();
  maxCharge = 0;
  if (myItem) myItem->condition = 0;
}

void BatteryItem::Awake() {
  myItem = GetComponent<Item>();
  if (preset < Small || preset > Large) return;
  maxAllowedCharge = kPresets[preset].maxCharge;
  if (!notSpawnWithBattery) {
    maxCharge = kPresets[preset].maxCharge;
    batteryType = kPresets[preset].battery;
  }
}

void BatteryItem::Update() {
  if (batteryType.empty() && myItem) {
    myItem->condition = 0;
    maxCharge = 0;
  }
}
