#include "minigames/ZQSevenMinigameItemsBootstrap.h"

#include <memory>

#include "core/ZQLanguageRuntime.h"
#include "engine/core/TextUtil.h"
#include "items/Item.h"
#include "items/ItemActions.h"

namespace {
struct Names {
  const char* id;
  const char* en;
  const char* ko;
};
constexpr Names kNames[] = {
    {"aed", "Automated external defibrillator", "자동 심장충격기"},
    {"manualdefibrillator", "Manual defibrillator", "수동 제세동기"},
    {"handcrank", "Hand crank charger", "수동 크랭크 충전기"},
    {"antivenom", "Antivenom", "해독제"},
    {"vasopressin", "Vasopressin", "바소프레신"},
    {"amiodarone", "Amiodarone", "아미오다론"},
    {"epinephrine", "Epinephrine", "에피네프린"},
};

std::unique_ptr<ItemInfo> BaseInfo(const Names& n, bool korean) {
  auto info = std::make_unique<ItemInfo>();
  info->fullName = korean ? n.ko : n.en;
  info->description = korean ? "New 호환 아이템" : "New compatibility item";
  info->category = "medical";
  info->tags = "tool,medical";
  info->value = 55;
  info->weight = 1.2f;
  info->rec = Recognition(7);
  info->onlyHoldInHands = true;
  // The hand crank is used on the body, the six others on a limb.
  ItemActions::Actions actions = ItemActions::For(n.id);
  if (std::string(n.id) == "handcrank") {
    info->usable = true;
    info->useAction = actions.use;
  } else {
    info->usableOnLimb = true;
    info->useLimbAction = actions.useLimb;
  }
  info->SetTags();
  return info;
}
}  // namespace

void ZQSevenMinigameItemsBootstrap::EnsureRegistered() {
  if (Item::GlobalItems.empty()) return;
  const bool korean = ZQLanguageRuntime::IsKorean();
  for (const Names& n : kNames)
    if (!Item::GlobalItems.contains(n.id)) Item::GlobalItems.Add(n.id, BaseInfo(n, korean));
}

bool ZQSevenMinigameItemsBootstrap::IsKnown(const std::string& id) {
  for (const char* known : ItemIds)
    if (eng::EqualsIgnoreCase(id, known)) return true;
  return false;
}
