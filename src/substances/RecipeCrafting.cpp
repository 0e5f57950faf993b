// Crafting: gathering what the player can reach, matching each ingredient to
// one item, consuming or wearing the matched items, the intelligence roll and
// the result.
#include <algorithm>

#include "additions/SteamManager.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "items/BatteryItem.h"
#include "items/Container.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "substances/Liquids.h"
#include "substances/Recipe.h"
#include "substances/WaterContainerItem.h"

namespace {

constexpr float kReachRadius = 10;
// Slightly under 1, so a barely worn item counts as whole and is not offered for repair.
constexpr float kFullCondition = 0.991f;  // at or above: nothing to repair
// Delay before a bottle created here to hold a liquid result is destroyed.
constexpr float kBottleSeconds = 300;
constexpr const char* kBottleId = "craftingbottle";

Body* PlayerBody() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }

// An item marked for destruction keeps a valid pointer for a while, so a null test alone would let
// it be matched or used again. The item's own mark and that of its object are both checked.
bool Gone(const Item* item) { return !item || item->pendingDestroy() || item->gameObject()->pendingDestroy(); }

// Held and worn items (with what lies directly in them), then the loose items
// in reach, in the order the overlap query gives them.
std::vector<Item*> Candidates(Body* body) {
  // Order matters, because matching takes the first fit: what the player carries is used up before
  // what lies around.
  std::vector<Item*> out = body->GetAllItemsThorough();
  const eng::Vector3 p = body->transform().position();
  for (eng::Collider2D* c :
       eng::Physics2D::OverlapCircleAll({p.x, p.y}, kReachRadius, eng::LayerMask::GetMask({"Item"}))) {
    Item* it = c->GetComponent<Item>();
    // The collider may sit on a child object, so the item is also looked for up the parents. An
    // item can appear twice, through several colliders or because it is carried; exclusions
    // compare pointers, so a consumed item is still taken only once.
    if (!it) it = c->gameObject()->GetComponentInParent<Item>();
    if (it && !Gone(it) && body->DoPickupCheck(it, true)) out.push_back(it);
  }
  return out;
}

// The first stack whose scaled qualities meet the requirement, or null.
const LiquidStack* QualifyingStack(const WaterContainerItem& w, const CraftingQuality& q) {
  // Stacks are judged one by one and never summed. The pointer returned leads into w.stack and is
  // good only until that vector changes.
  for (const LiquidStack& s : w.stack) {
    auto t = Liquids::Registry().find(s.liquidId);
    if (t == Liquids::Registry().end()) continue;
    const std::vector<CraftingQuality> scaled = t->second.GetScaledQualities(s.amount);
    // Only tested for null, because `scaled` dies at the end of this pass.
    if (Item::GetQualityThatMeetsCriteria(q, &scaled)) return &s;
  }
  return nullptr;
}

// How much of one quality the stack offers in total: 50 ml of alcohol give 0.4 * 50 = 20
// disinfectant. An unknown liquid or a missing quality gives 0, which UseItem takes as nothing to
// drain.
float ScaledAmount(const LiquidStack& s, const std::string& quality) {
  auto t = Liquids::Registry().find(s.liquidId);
  if (t == Liquids::Registry().end()) return 0;
  for (const CraftingQuality& q : t->second.qualities)
    if (q.id == quality) return q.amount * s.amount;
  return 0;
}

}  // namespace

// --- RecipeItem ---------------------------------------------------------------------------

bool RecipeItem::Accepts(Item* item) const {
  if (isLiquid) {
    auto* w = item->GetComponent<WaterContainerItem>();
    if (!w) return false;
    // For a specific liquid minimumCondition holds millilitres; the container's own condition
    // plays no part.
    if (specific) return w->AmountOf(specificId) >= minimumCondition;
    return QualifyingStack(*w, quality) != nullptr;
  }
  // A container with something in it is never accepted as an item, neither to be consumed nor as a
  // tool.
  if (item->container() && item->container()->itemCount() > 0) return false;
  if (specific) {
    if (item->id != specificId) return false;
  } else {
    const ItemInfo* info = Item::TryGetItem(item->id);
    if (!info || !Item::GetQualityThatMeetsCriteria(quality, &info->qualities)) return false;
  }
  if (item->condition < minimumCondition) return false;
  // Together with the minimum above, a repair takes conditions from 0 up to but not including
  // 0.991.
  if (noMaxCondition && item->condition >= kFullCondition) return false;
  const ItemInfo* info = Item::TryGetItem(item->id);
  // Needed because many ingredients have a minimum of 0, which would otherwise let a spent item of
  // this sort through.
  if (info && info->destroyAtZeroCondition && item->condition <= 0) return false;
  return true;
}

Item* RecipeItem::GetMatchingItem(const std::vector<Item*>& items, const std::vector<Item*>& exclusions) const {
  for (Item* item : items) {
    // Favourited items are never taken, not even as tools or as a source of liquid.
    if (Gone(item) || item->favourited) continue;
    // The ignored id applies to items only; a liquid may still be drawn from a container that
    // carries that id.
    if (!isLiquid && item->id == ignoredId) continue;
    if (std::find(exclusions.begin(), exclusions.end(), item) != exclusions.end()) continue;
    if (Accepts(item)) return item;
  }
  return nullptr;
}

// Looks at the kind only, so any amount of the liquid or quality will do and favourites,
// exclusions and contents are not considered.
bool RecipeItem::DoesUseItemType(const Item* item) const {
  if (!item) return false;
  if (isLiquid) {
    auto* w = item->GetComponent<WaterContainerItem>();
    if (!w) return false;
    if (specific) return w->HasLiquid(specificId);
    for (const LiquidStack& s : w->stack) {
      auto t = Liquids::Registry().find(s.liquidId);
      if (t != Liquids::Registry().end() && Item::HasCommonQuality(quality, &t->second.qualities)) return true;
    }
    return false;
  }
  if (specific) return item->id == specificId;
  const ItemInfo* info = Item::TryGetItem(item->id);
  return info && Item::HasCommonQuality(quality, &info->qualities);
}

void RecipeItem::UseItem(Item* item) const {
  if (Gone(item)) return;
  if (isLiquid) {
    auto* w = item->GetComponent<WaterContainerItem>();
    if (!w) return;
    if (specific) {
      // Draws the millilitres of this one liquid and leaves others in the container to the drain
      // plan.
      w->Drain(w->CalculateDrainSingleLiquid(specificId, minimumCondition));
      return;
    }
    const LiquidStack* s = QualifyingStack(*w, quality);
    if (!s) return;
    const float offered = ScaledAmount(*s, quality.id);
    if (offered <= 0) return;
    // Takes just the part of the stack that covers the requirement. For disinfectant 20 and 100 ml
    // of alcohol, 40 is offered, the share is 0.5 and 50 ml are drained. The test above keeps the
    // division away from zero.
    const float share = std::clamp(quality.amount / offered, 0.0f, 1.0f);
    std::vector<float> plan(w->stack.size(), 0.0f);
    // The plan has one entry per stack, in stack order, so the pointer is turned back into its
    // index and the other stacks keep 0.
    plan[static_cast<size_t>(s - w->stack.data())] = s->amount * share;
    w->Drain(plan);
    return;
  }
  // Only an item about to be consumed gives up its battery; a tool keeps it.
  if (destroyItem && item->battery) item->battery->UnloadBattery(false);
  float wear = minimumCondition;
  if (!specific) {
    wear = 0;
    const ItemInfo* info = Item::TryGetItem(item->id);
    // A stronger tool wears less: asking hammering 5 of an item that offers 20 costs 5 / 20 = 0.25
    // condition.
    if (const CraftingQuality* q = info ? Item::GetQualityThatMeetsCriteria(quality, &info->qualities) : nullptr)
      if (q->amount != 0) wear = quality.amount / q->amount;
  }
  if (wear != 0) item->SetCondition(item->condition - wear);
  if (!destroyItem) return;
  // Contents come out and the body lets go of the item before its object is destroyed.
  if (item->container()) item->container()->UnloadAllItems();
  if (Body* body = PlayerBody()) body->DropItem(item);
  eng::Engine::Destroy(item->gameObject());
}

// --- RecipeResult -------------------------------------------------------------------------

void RecipeResult::SpawnResult(int recipeInt) const {
  Body* body = PlayerBody();
  if (!body) return;
  // Negative when the player falls short: INT 9 against a recipe of 10 gives -1.
  const int deficit = body->skills.INT - recipeInt;
  float multiplier = 1;
  // Too little intelligence does harm in half of the attempts; the other half come out in full.
  // One point short spoils the result to a factor of 0.2 to 0.9, a larger gap yields nothing, and
  // the ingredients are already spent by then.
  if (deficit < 0 && eng::Random::value() < 0.5f) {
    if (deficit == -1) {
      multiplier = eng::Random::Range(0.2f, 0.9f);
    } else {
      if (deficit == -3) {
        body->DoGoreSound();
        for (int hand : {5, 8})
          if (Limb* l = body->limb(hand)) {
            l->pain += 40;
            l->skinHealth -= 15;
            l->bleedAmount += eng::Random::Range(2.0f, 5.0f);
          }
      }
      return;
    }
  }
  if (id == "titaniumslab") SteamManager::TryUnlockAchievement("HEAVYMETAL", false);
  const eng::Vector3 at = body->transform().position();
  for (int n = 0; n < amount; ++n) {
    if (isLiquid) {
      // A spoiled roll shrinks the volume: 50 ml at a factor of 0.4 become 20 ml.
      const float volume = multiplier * resultCondition;
      bool poured = false;
      for (Item* it : body->GetAllItemsThorough()) {
        auto* w = it->GetComponent<WaterContainerItem>();
        // Only a container already holding this liquid alone, with room for the whole volume, is
        // topped up. The liquid is never split, and an empty container is passed over.
        if (!w || w->stack.size() != 1 || w->stack[0].liquidId != id || w->SpaceLeft() < volume) continue;
        w->AddLiquid(id, volume);
        Container* parent = nullptr;
        // The added liquid makes the container heavier, so the bag around it may now be over its
        // limits and has to let it go.
        if (it->TryGetParentContainer(parent) && parent &&
            (parent->AboveHoldingWeight() || it->totalWeight() > parent->maxWeightPerItem))
          parent->UnloadItem(it);
        poured = true;
        break;
      }
      // Liquid rows have an amount of 1, so one pour is the whole result.
      if (poured) return;
      eng::GameObject* go = Utils::Create(kBottleId, at.x, at.y, 0);
      Item* bottle = go ? go->GetComponent<Item>() : nullptr;
      if (!bottle) continue;
      if (auto* w = bottle->GetComponent<WaterContainerItem>()) w->AddLiquid(id, volume);
      eng::Engine::Destroy(go, kBottleSeconds);
      body->AutoPickUpItem(bottle);
      continue;
    }
    eng::GameObject* go = Utils::Create(id, at.x, at.y, 0);
    Item* item = go ? go->GetComponent<Item>() : nullptr;
    if (!item) continue;
    item->condition = multiplier * resultCondition;
    body->AutoPickUpItem(item);
    if (item->battery) item->battery->UnloadBattery(true);
    // A crafted container comes out empty, and the 0 overrides the condition set above. That is
    // why this has to come last.
    if (!dontDrainResultLiquid)
      if (auto* w = item->GetComponent<WaterContainerItem>()) {
        w->stack.clear();
        item->condition = 0;
      }
  }
}

// --- Recipe -------------------------------------------------------------------------------

std::vector<Item*> Recipe::Match(bool thorough, bool& complete) const {
  complete = true;
  std::vector<Item*> matched;
  Body* body = PlayerBody();
  if (!body) {
    complete = false;
    // Keeps one entry per ingredient, so callers can still pair the two lists by index.
    if (thorough) matched.assign(items.size(), nullptr);
    return matched;
  }
  const std::vector<Item*> candidates = Candidates(body);
  std::vector<Item*> exclusions;
  // Greedy and in list order: an ingredient takes the first candidate it accepts and never gives
  // it back for a later one.
  for (const RecipeItem& ing : items) {
    Item* found = ing.GetMatchingItem(candidates, exclusions);
    if (!found) {
      complete = false;
      if (!thorough) return {};
    } else if (ing.destroyItem && !ing.isLiquid) {
      // Only consumed items are reserved. One multitool can therefore serve as both hammer and
      // cutter, and one container can supply several liquid ingredients.
      exclusions.push_back(found);
    }
    matched.push_back(found);
  }
  return matched;
}

std::vector<Item*> Recipe::GetItemsForRecipe() const {
  bool complete = false;
  std::vector<Item*> m = Match(false, complete);
  if (!complete) return {};
  return m;
}

std::vector<Item*> Recipe::GetItemsForRecipeThorough() const {
  bool complete = false;
  return Match(true, complete);
}

void Recipe::TryMake() {
  PlayerCamera* pc = PlayerCamera::main;
  Body* body = PlayerBody();
  const std::vector<Item*> matched = body ? GetItemsForRecipe() : std::vector<Item*>{};
  if (!body || matched.size() != items.size()) {
    if (pc) pc->PlayUISound(PlayerCamera::UISoundType::Deny, 1);
    return;
  }
  // Everything was found before anything is used, so a failed match costs nothing. Use comes
  // before the result, so consumed items have left the body when the new one is picked up.
  for (size_t i = 0; i < items.size(); ++i) items[i].UseItem(matched[i]);
  result.SpawnResult(INT);
  const eng::Vector3 p = body->transform().position();
  Sound::Play("combine", {p.x, p.y});
  // Happiness and experience are given once per recipe; the flag stays set afterwards.
  if (!hasMadeBefore) {
    hasMadeBefore = true;
    body->happiness += 1;
    body->skills.AddExp(2, 10);
  }
  if (pc) pc->PlayUISound(PlayerCamera::UISoundType::Click, 1);
}
