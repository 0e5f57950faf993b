/*
 * Stores items by making them child objects and gives them back by detaching them. LoadItem runs
 * its refusals first, then hides the item, stops its physics and marks its light as contained;
 * TakeOut undoes those steps for both unload methods and for a break. Weight checks add up the
 * current children, so what is parented here is the only record of the contents.
 */
#include "items/Container.h"

#include <algorithm>

#include "core/Locale.h"
#include "core/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "items/LightItem.h"
#include "items/Wearable.h"
#include "player/PlayerCamera.h"

void Container::Awake() {
  mItem = GetComponent<Item>();
  // Guards against a second Awake, which would widen both limits again. A limit of 10 becomes
  // 10.001, so a sum that rounds to 10.0005 still fits.
  if (!didAwake) {
    // Lets an item of exactly the limit weight pass the comparisons.
    maxWeight += kWeightTolerance;
    maxWeightPerItem += kWeightTolerance;
    didAwake = true;
  }
}

// Counts child objects of any kind, including a child that is just a picture; GetActualItemCount
// counts those with an Item.
int Container::itemCount() const { return static_cast<int>(gameObject()->children().size()); }

std::vector<Item*> Container::Contents() const {
  std::vector<Item*> out;
  for (auto& ch : gameObject()->children())
    if (auto* it = ch->GetComponent<Item>()) out.push_back(it);
  return out;
}

int Container::GetActualItemCount() const { return static_cast<int>(Contents().size()); }

float Container::GetHoldingWeight() const {
  float w = 0;
  for (Item* it : Contents()) w += it->totalWeight();
  return w;
}

bool Container::CanHoldItem(const Item* item) const {
  if (!item) return false;
  float w = item->totalWeight();
  if (w > maxWeightPerItem) return false;
  if (GetHoldingWeight() + w > maxWeight) return false;
  if (tagRestriction.empty()) return true;
  const ItemInfo& s = item->Stats();
  // One shared tag is enough; the item need not carry the whole list.
  for (auto& t : tagRestriction)
    if (std::find(s.actualTags.begin(), s.actualTags.end(), t) != s.actualTags.end()) return true;
  return false;
}

void Container::LoadItem(Item* item) {
  if (!item) return;
  if (Container* inner = item->container(); inner && inner->GetHoldingWeight() > 0) {
    if (PlayerCamera::main) PlayerCamera::main->DoAlert(Locale::GetOther("alertcontainerstacking"), false);
    return;
  }
  Container* outer = nullptr;
  // Together with the check above, this keeps filled containers from nesting: neither a filled one
  // goes in, nor anything into one that is itself stored.
  if (mItem && mItem->TryGetParentContainer(outer)) {
    if (PlayerCamera::main) PlayerCamera::main->DoAlert(Locale::GetOther("alertcontainerstackingalt"), false);
    return;
  }
  if (item == mItem || !CanHoldItem(item)) return;
  if (eng::Vector3::Distance(item->transform().position(), transform().position()) >= kMaxLoadDistance) return;

  item->gameObject()->SetParent(gameObject());
  if (item->rb) item->rb->SetSimulated(false);
  item->transform().SetPosition(transform().position());
  auto* sr = item->sprite();
  if (sr) sr->SetEnabled(itemsVisible);
  if (itemsVisible) {
    if (auto* mine = GetComponent<eng::SpriteRenderer>(); mine && sr) sr->sortingOrder = mine->sortingOrder;
    item->transform().SetLocalRotation(180);
  }
  if (auto* w = item->GetComponent<Wearable>()) w->ClearSprites();
  UpdateItemLight(item->gameObject(), !itemsVisible);
}

void Container::TakeOut(Item* item) {
  // Read while still parented, so that the item reappears at the container, lifted by kUnloadLift.
  eng::Vector3 pos = item->transform().position();
  item->gameObject()->SetParent(nullptr);
  if (item->rb) item->rb->SetSimulated(true);
  item->transform().SetPosition(pos + eng::Vector3(0, kUnloadLift, 0));
  if (auto* sr = item->sprite()) {
    sr->SetEnabled(true);
    if (auto* mine = GetComponent<eng::SpriteRenderer>()) sr->sortingOrder = mine->sortingOrder + 1;
  }
  UpdateItemLight(item->gameObject(), false);
}

void Container::UnloadItem(Item* item, Body*) {
  if (!item) return;
  for (auto& ch : gameObject()->children())
    if (ch.get() == item->gameObject()) {
      TakeOut(item);
      // Must leave the loop here, as TakeOut has just changed the list being walked.
      return;
    }
}

void Container::UnloadAllItems() {
  // Collect first: the children list shrinks while items move out.
  for (Item* it : Contents()) TakeOut(it);
}

void Container::ContainerBroke() {
  UnloadAllItems();
  if (!playedBreakSound) {
    playedBreakSound = true;
    Sound::Play("containerBreak", transform().position());
  }
}

void Container::UpdateItemLight(eng::GameObject* object, bool inContainer) {
  if (!object) return;
  if (auto* l = object->GetComponent<LightItem>()) l->inContainer = inContainer;
}
