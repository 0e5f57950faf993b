/*
 * Fills gaps in the item catalogue and the liquid table with rows defined in code. Register does
 * nothing until the catalogue holds items, then adds the liquids and walks a table of id and
 * factory pairs, adding those whose id is missing. Existing entries are left alone, so a repeated
 * call changes nothing.
 */
#include "additions/ZQ701NativeItemRegistry.h"

#include <functional>
#include <memory>
#include <utility>

#include "additions/ZQMetalPipeItem.h"
#include "additions/ZQTealmarkItem.h"
#include "items/Item.h"
#include "substances/Liquids.h"

namespace {
// A fallback row for ids the game's catalogue always defines first: kept so
// that the list reads as the registry's, though it never takes effect.
std::unique_ptr<ItemInfo> Fallback(const char* category) {
  // Only the category is set; the other fields keep ItemInfo's defaults.
  auto info = std::make_unique<ItemInfo>();
  info->category = category;
  return info;
}

std::unique_ptr<ItemInfo> ReinforcedRope() {
  auto info = std::make_unique<ItemInfo>();
  info->category = "custom";
  info->decayMinutes = 45;
  info->destroyAtZeroCondition = true;
  info->weight = 0.25f;
  info->rec = Recognition(1);
  return info;
}
}  // namespace

void ZQ701NativeItemRegistry::RegisterLiquids() {
  for (const char* id : {"sodiumnitroprusside", "vasopressin", "amiodarone"}) {
    // Tested before the write because operator[] would replace a row that is already there.
    if (Liquids::Registry().count(id)) continue;
    LiquidType l;
    l.id = id;
    l.localeName = id;
    l.injectable = true;
    Liquids::Registry()[id] = l;
  }
}

void ZQ701NativeItemRegistry::Register() {
  // With an empty catalogue every id would look missing, and the fallback rows would take the
  // places meant for the game's own.
  if (Item::GlobalItems.empty()) return;
  RegisterLiquids();
  using Maker = std::function<std::unique_ptr<ItemInfo>()>;
  // Holds factories instead of finished rows, so an ItemInfo is built only for an id that is
  // really added.
  const std::pair<const char*, Maker> rows[] = {
      {"exposedcore", [] { return Fallback("custom"); }},
      {"venomgland", [] { return Fallback("custom"); }},
      {"geigercounter", [] { return Fallback("utility"); }},
      {"popfruit", [] { return Fallback("custom"); }},
      {"helluce", [] { return Fallback("custom"); }},
      {"aquapple", [] { return Fallback("custom"); }},
      {"riothelmet", [] { return Fallback("custom"); }},
      {"tacticalboots", [] { return Fallback("custom"); }},
      {"tacticalgloves", [] { return Fallback("custom"); }},
      {"traumarig", [] { return Fallback("custom"); }},
      {"sodiumnitroprusside", [] { return Fallback("drug"); }},
      {"vasopressin", [] { return Fallback("drug"); }},
      {"amiodarone", [] { return Fallback("drug"); }},
      {"reinforcedrope", ReinforcedRope},
      {"tealmark", ZQTealmarkItem::CreateInfo},
      {"metalpipe", ZQMetalPipeItem::CreateInfo},
  };
  for (const auto& [id, make] : rows)
    if (!Item::GlobalItems.contains(id)) Item::GlobalItems.Add(id, make());
}
