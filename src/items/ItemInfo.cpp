/*
 * Answers what a catalogue row's tags are, whether it works on a limb and what it is worth.
 * SetTags has to run before HasTag, which throws otherwise. GetValue prices an actual item by its
 * state and DefaultValue the bare row, both capping the liquid part at 50.
 */
#include "items/ItemInfo.h"

#include <algorithm>
#include <stdexcept>

#include "body/Body.h"
#include "core/Locale.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "items/AmmoScript.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "substances/Liquids.h"
#include "substances/WaterContainerItem.h"

bool Recognition::recognizable() const {
  if (!PlayerCamera::main || !PlayerCamera::main->body) return false;
  return PlayerCamera::main->body->skills.INT >= min;
}

std::string CraftingQuality::LocaleName() const { return Locale::GetOther("cq" + id); }

void ItemInfo::SetTags() {
  actualTags.clear();
  size_t start = 0;
  for (;;) {
    size_t comma = tags.find(',', start);
    // The piece after the last comma is pushed before the loop ends, so "a,b," gives three pieces,
    // the last one empty.
    actualTags.push_back(tags.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  tagsSplit = true;
}

bool ItemInfo::HasTag(const std::string& tag) const {
  if (!tagsSplit) throw std::invalid_argument("ItemInfo.HasTag: the row's tags were never split");
  return std::find(actualTags.begin(), actualTags.end(), tag) != actualTags.end();
}

bool ItemInfo::ActuallyUsableOnLimb(const Item* item) const {
  auto* wat = item ? item->GetComponent<WaterContainerItem>() : nullptr;
  if (!wat) return usableOnLimb;
  auto& reg = Liquids::Registry();
  for (auto& s : wat->stack) {
    auto it = reg.find(s.liquidId);
    // One liquid fit for health use is enough, even when the row itself is not usable on limbs.
    // Liquids missing from the registry are passed over.
    if (it != reg.end() && it->second.healthUsable) return true;
  }
  return usableOnLimb;
}

namespace {
float ValuePerLiter(const std::string& id) {
  // The registry's indexer: an unknown liquid is a caller error.
  return Liquids::Registry().at(id).valuePerLiter;
}
}  // namespace

int ItemInfo::GetValue(const Item* item) const {
  float base = static_cast<float>(value) * item->condition;
  if (auto* ammo = item->GetComponent<AmmoScript>(); ammo && ammo->itemType == AmmoScript::Magazine)
    base *= ammo->maxRounds > 0 ? static_cast<float>(ammo->rounds) / static_cast<float>(ammo->maxRounds) : 0.0f;
  float liquids = 0;
  if (auto* wat = item->GetComponent<WaterContainerItem>())
    for (auto& s : wat->stack) liquids += s.amount * 0.001f * ValuePerLiter(s.liquidId);
  // A value of 10 at condition 0.5 holding 2000 ml worth 30 per liter gives 5 + min(60, 50) = 55.
  return static_cast<int>(eng::RoundHalfEvenF(base + std::min(liquids, 50.0f)));
}

int ItemInfo::DefaultValue() const {
  float liquids = 0;
  // Each default liquid counts for at most 1.5 liters, before the cap of 50 on their sum.
  if (auto* li = dynamic_cast<const LiquidItemInfo*>(this); li && li->hasDefaultContents)
    for (auto& s : li->defaultContents) liquids += std::min(s.amount * 0.001f, 1.5f) * ValuePerLiter(s.liquidId);
  return static_cast<int>(eng::RoundHalfEvenF(static_cast<float>(value) + std::min(liquids, 50.0f)));
}
