/*
 * Keeps a device's battery as a type id and a capacity, with the remaining charge held in the
 * condition of the Item on the same object. Awake finds that item and, unless notSpawnWithBattery
 * is set, starts the device with the battery of its preset. LoadBattery turns a battery item into
 * this state and UnloadBattery turns the state back into an item. An empty batteryType means no
 * battery, and Update then holds condition and maxCharge at zero.
 */
#include "items/BatteryItem.h"

#include <typeinfo>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"

namespace {
struct PresetRow {
  float maxCharge;
  const char* battery;
};
// Indexed by BatteryPreset, like the names below, so both must keep the order Small, Medium,
// Large.
constexpr PresetRow kPresets[] = {{50, "smallbattery"}, {100, "mediumbattery"}, {300, "largebattery"}};
constexpr const char* kPresetNames[] = {"small", "medium", "large"};
constexpr const char* kInsertClip = "batteryinsert";

void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that itself contains the pattern
  // is not replaced again.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}
}  // namespace

bool BatteryItem::hasCharge() const { return myItem && myItem->condition > 0; }
float BatteryItem::GetCharge() const { return myItem ? myItem->condition : 0.0f; }

void BatteryItem::DrainCharge(float change) {
  if (!hasBattery() || !myItem || maxCharge <= 0) return;
  // The same change weighs more on a small battery: 0.1 lowers the condition by 0.2 at a maxCharge
  // of 50, but by about 0.033 at 300.
  myItem->condition -= change / (maxCharge * 0.01f);
}

void BatteryItem::UnloadBattery(bool skipSpawn) {
  if (!hasBattery()) return;
  if (!skipSpawn) {
    eng::Vector3 at = transform().position();
    Sound::Play(kInsertClip, {at.x, at.y});
    if (eng::GameObject* b = eng::Templates::Instantiate(batteryType, at, 0))
      if (auto* it = b->GetComponent<Item>()) {
        // Must be read before the device's condition is set to zero further down.
        it->condition = GetCharge();
        if (PlayerCamera::main && PlayerCamera::main->body) PlayerCamera::main->body->AutoPickUpItem(it);
      }
  }
  batteryType.clear();
  maxCharge = 0;
  if (myItem) myItem->condition = 0;
}

void BatteryItem::Awake() {
  myItem = GetComponent<Item>();
  if (preset < Small || preset > Large) return;
  // Set for devices that start empty too, because LoadBattery measures each battery against it.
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

bool BatteryItem::LoadBattery(Item* battery) {
  if (hasBattery() || !battery || battery->pendingDestroy()) return false;
  const ItemInfo* row = Item::TryGetItem(battery->id);
  // Only the plain battery rows: rows derived from them are other things.
  if (!row || typeid(*row) != typeid(BatteryInfo)) return false;
  // The cast relies on the exact type test just above.
  const float charge = static_cast<const BatteryInfo*>(row)->maxCharge;
  // A medium device (100) takes batteries of 50 and 100 and refuses one of 300.
  if (charge > maxAllowedCharge) return false;
  const eng::Vector3 at = transform().position();
  Sound::Play(kInsertClip, {at.x, at.y});
  batteryType = battery->id;
  maxCharge = charge;
  // Copied as a fraction: a half full battery of 50 gives a condition of 0.5 with maxCharge 50,
  // whatever the device could hold.
  if (myItem) myItem->condition = battery->condition;
  eng::Engine::Destroy(battery->gameObject());
  return true;
}

std::string BatteryItem::GetBatteryInfo() const {
  std::string out = "<color=#5eff00>";
  if (hasBattery()) {
    const ItemInfo* row = Item::TryGetItem(batteryType);
    std::string text = Locale::GetOther("hasbattery");
    ReplaceAll(text, "<>", row ? row->fullName : batteryType);
    return out + "<sprite index=15 tint=1>" + text;
  }
  std::string text = Locale::GetOther("nobattery");
  const bool known = preset >= Small && preset <= Large;
  ReplaceAll(text, "<>", known ? Locale::GetOther(kPresetNames[preset]) : std::string());
  return out + "<sprite index=16 tint=1>" + text;
}
