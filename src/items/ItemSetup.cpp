// The catalogue build: the game's rows in build order, the port registries'
// rows, the names pass and the loot pools.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "additions/ZQ701NativeItemRegistry.h"
#include "core/ZQLanguageRuntime.h"
#include "core/Locale.h"
#include "items/CatalogueRows.h"
#include "items/Item.h"
#include "items/ItemActions.h"
#include "items/MeleeSwings.h"
#include "items/ItemLootPool.h"
#include "minigames/ZQSevenMinigameItemsBootstrap.h"
#include "substances/LiquidStack.h"

namespace {

// A row does not carry its category, which belongs to the table holding it, so the two are paired
// before sorting mixes the tables.
struct Source {
  const CatalogueRow* row;
  const char* category;
};

// Each letter switches one property on and their order does not matter: "DS" sets
// destroyAtZeroCondition and scaleWeightWithCondition. An unknown letter throws, which ends the
// catalogue build partway.
void ApplyFlags(ItemInfo& info, const std::string& flags) {
  for (char f : flags) switch (f) {
      case 'D': info.destroyAtZeroCondition = true; break;
      case 'S': info.scaleWeightWithCondition = true; break;
      case 'C': info.combineable = true; break;
      case 'H': info.onlyHoldInHands = true; break;
      case 'A': info.autoAttack = true; break;
      case 'M': info.usableWithLMB = true; break;
      case 'W': info.wearable = true; break;
      case 'K': info.wearableCanBeHeld = true; break;
      case 'I': info.ignoreDepression = true; break;
      case 'U': info.untradeable = true; break;
      case 'X': info.secret = true; break;
      default: throw std::invalid_argument(std::string("unknown catalogue flag ") + f);
    }
}

// Reads one of two forms. "rot 0.5" sets rotSpeed directly, while "30 cw" sets decayMinutes to 30
// plus two condition bits, and SetupItems later derives rotSpeed from the minutes. Empty text
// leaves the record's defaults.
void ApplyDecay(ItemInfo& info, const std::string& decay) {
  if (decay.empty()) return;
  std::istringstream in(decay);
  std::string first;
  in >> first;
  if (first == "rot") {
    in >> info.rotSpeed;
    return;
  }
  info.decayMinutes = std::strtof(first.c_str(), nullptr);
  std::string letters;
  in >> letters;
  for (char c : letters) switch (c) {
      case 'c': info.decayInfo |= ItemInfo::NoDecayWithoutContainerItem; break;
      case 'w': info.decayInfo |= ItemInfo::NoDecayWhenNotWorn; break;
      case 's': info.decayInfo |= ItemInfo::NoDecayWhenStill; break;
      case 'b': info.decayInfo |= ItemInfo::BatteryDecay; break;
      default: throw std::invalid_argument(std::string("unknown decay flag ") + c);
    }
}

// "id amount, id amount" pairs, in order.
template <class T, class Make>
std::vector<T> Pairs(const std::string& text, Make make) {
  std::vector<T> out;
  std::istringstream in(text);
  std::string piece;
  while (std::getline(in, piece, ',')) {
    std::istringstream p(piece);
    std::string id;
    // An id with nothing after it keeps the amount 1, because extraction at the end of the stream
    // leaves the variable alone. "water 250, salt" thus gives 250 and 1.
    float amount = 1;
    // Skips blank pieces, such as one between two commas.
    if (!(p >> id)) continue;
    p >> amount;
    out.push_back(make(id, amount));
  }
  return out;
}

// The first row with the id wins, and null means the table has none for it.
template <class T, class Rows>
const T* Find(const Rows& rows, const std::string& id) {
  for (const T& r : rows)
    if (id == r.id) return &r;
  return nullptr;
}

// Builds one record from its main row plus any rows for the same id in the side tables. The class
// letter picks the concrete type, which matters later: ItemTemplates tests for LiquidItemInfo to
// decide whether an object holds liquid.
std::unique_ptr<ItemInfo> MakeRecord(const CatalogueRow& row, const char* category) {
  std::unique_ptr<ItemInfo> info;
  if (row.cls == 'L') {
    auto li = std::make_unique<LiquidItemInfo>();
    // An 'L' row without a container row still becomes a LiquidItemInfo, with that type's own
    // defaults.
    if (const auto* l = Find<LiquidContainerRow>(catalogue::LiquidContainers(), row.id)) {
      li->capacity = l->capacity;
      li->autoFill = l->autoFill;
      if (l->defaultContents) {
        li->hasDefaultContents = true;
        li->defaultContents = Pairs<LiquidStack>(l->defaultContents, [](const std::string& id, float ml) {
          return LiquidStack(id, ml);
        });
      }
    }
    info = std::move(li);
  } else if (row.cls == 'B') {
    auto bi = std::make_unique<BatteryInfo>();
    if (const auto* b = Find<BatteryRow>(catalogue::BatteryRows(), row.id)) bi->maxCharge = b->maxCharge;
    info = std::move(bi);
  } else {
    info = std::make_unique<ItemInfo>();
  }
  info->category = category;
  info->weight = row.weight;
  info->value = row.value;
  info->rec = Recognition(row.rec);
  info->slotRotation = row.rot;
  ApplyFlags(*info, row.flags);
  info->tags = row.tags;
  ApplyDecay(*info, row.decay);
  info->qualities = Pairs<CraftingQuality>(row.qualities, [](const std::string& id, float amount) {
    return CraftingQuality(id, amount);
  });

  // Matched by substring, so one text can allow both uses, and "swing" counts as a use on the
  // body.
  const std::string use = row.use;
  const bool onBody = use.find("body") != std::string::npos || use.find("swing") != std::string::npos;
  const bool onLimb = use.find("limb") != std::string::npos;
  // The actions are fetched while the record is built, so they must be registered for the id
  // before SetupItems runs.
  ItemActions::Actions actions = ItemActions::For(row.id);
  if (onBody) {
    info->usable = true;
    info->useAction = actions.use;
  }
  if (onLimb) {
    info->usableOnLimb = true;
    info->useLimbAction = actions.useLimb;
  }
  if (const auto* w = Find<WearRow>(catalogue::WearRows(), row.id)) {
    info->desiredWearLimb = w->limb;
    info->wearSlotId = w->slot;
    info->wearableArmor = w->armour;
    info->wearableIsolation = w->insulation;
    info->wearableHitDurabilityLossMultiplier = w->hitWear;
    info->wearableVisualOffset = w->sortOffset;
  }
  if (const auto* j = Find<JumpHeightRow>(catalogue::JumpHeightRows(), row.id)) info->jumpHeightMultChange = j->change;
  return info;
}

std::vector<Source> RowsInBuildOrder() {
  std::vector<Source> rows;
  for (auto tables : {catalogue::MedicineTables(), catalogue::FoodDrinkTables(), catalogue::ToolTables(),
                      catalogue::CustomTables()})
    for (const CatalogueTable& t : tables)
      for (const CatalogueRow& r : t.rows) rows.push_back({&r, t.category});
  // std::sort does not keep the order of equal elements, so row numbers must be unique across all
  // the tables for the build order to be fixed.
  std::sort(rows.begin(), rows.end(), [](const Source& a, const Source& b) { return a.row->number < b.row->number; });
  return rows;
}

bool Korean() { return ZQLanguageRuntime::IsKorean(); }

}  // namespace

// Reads the tables alone and builds no records, so the ids are available before SetupItems has
// run.
const std::vector<std::string>& Item::CatalogueIds() {
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> out;
    for (const Source& s : RowsInBuildOrder()) out.emplace_back(s.row->id);
    return out;
  }();
  return ids;
}

// Rebuilds the whole catalogue. The order counts: the table rows and both registries come first,
// so that the loop over GlobalItems names and tags their items too.
void Item::SetupItems() {
  MeleeSwings::RegisterAll();
  GlobalItems.clear();
  for (const Source& s : RowsInBuildOrder()) GlobalItems.Add(s.row->id, MakeRecord(*s.row, s.category));
  ZQ701NativeItemRegistry::Register();
  ZQSevenMinigameItemsBootstrap::EnsureRegistered();
  for (auto& [id, info] : GlobalItems) {
    info->fullName = Locale::GetItem(id);
    info->description = Locale::GetItem(id + "dsc");
    info->SetTags();
    // 30 minutes give a rotSpeed of about 0.0555. The test avoids dividing by zero and leaves
    // speeds set by "rot" as they are.
    if (info->decayMinutes > 0) info->rotSpeed = 1.666f / info->decayMinutes;
  }
  // These fixed texts follow the names pass, which would otherwise overwrite them.
  if (auto it = GlobalItems.find("tealmark"); it != GlobalItems.end()) {
    it->second->fullName = Korean() ? "폭탄 받아라ㅏㅏㅏ!!" : "bombbombbombbomb";
    it->second->description = "Tealmark";
  }
  if (auto it = GlobalItems.find("metalpipe"); it != GlobalItems.end()) {
    it->second->fullName = Korean() ? "쇠파이프" : "Metal Pipe";
    it->second->description = "OH MY EARS!(악 내 귀!)";
  }
  // Comes last, once names, tags and rot speeds are final.
  ItemLootPool::InitializePool();
}
