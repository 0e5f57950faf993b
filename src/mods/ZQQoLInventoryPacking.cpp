// The quality-of-life mod's "Auto-pack inventory": loose items of the
// player's slots go into the carried containers, heaviest first, each into the
// least encumbering container with room; what a container refuses goes back.
#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "items/Container.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "player/PlayerCamera.h"

// The lowest score wins. The multiplier dominates and free room decides between equals: 0.5 with
// 10 left scores 49990, 0.8 with 50 left scores 79950. An overfull container counts as having no
// room.
float ZQQoLMobileAdapter::ContainerPackScore(float encumbranceMultiplier, float remainingWeight) {
  return encumbranceMultiplier * 100000 - std::max(remainingWeight, 0.0f);
}

// Returns -1 when packing is not allowed, 0 when no container is carried or nothing went in, and
// otherwise the number of items packed.
int ZQQoLMobileAdapter::PackBodyInventory() {
  PlayerCamera* cam = PlayerCamera::main;
  Body* body = cam ? cam->body : nullptr;
  if (!Enabled() || !body || !body->conscious() || ZQMultiplayerState::Enabled) return -1;
  std::vector<eng::Handle<Item>> targets;
  for (Item* it : body->GetAllItemsThorough()) {
    Container* outer = nullptr;
    // Only outermost containers are targets; one lying inside another is left out.
    if (it && it->container() && !it->TryGetParentContainer(outer)) targets.emplace_back(it);
  }
  if (targets.empty()) return 0;
  const auto worn = body->GetAllWearables();
  struct Loose {
    Item* item;
    int slot;
  };
  std::vector<Loose> loose;
  for (int i = 0; i < static_cast<int>(body->slots.size()); ++i) {
    Item* it = body->GetItem(i);
    InventorySlot* s = body->slots[static_cast<size_t>(i)];
    // Favourites, containers and whatever is in a hand, worn or in a head slot stay where they
    // are.
    if (!it || it->favourited || it->container() || !s || s->isHand) continue;
    if (std::find(worn.begin(), worn.end(), it) != worn.end()) continue;
    if (s->limb && s->limb->isHead) continue;
    loose.push_back({it, i});
  }
  std::stable_sort(loose.begin(), loose.end(),
                   [](const Loose& a, const Loose& b) { return a.item->totalWeight() > b.item->totalWeight(); });
  int packed = 0;
  for (const Loose& l : loose) {
    Container* best = nullptr;
    float bestScore = 0;
    for (const auto& h : targets) {
      Item* t = h.get();
      Container* c = t ? t->container() : nullptr;
      // Room and score are asked again for each item, because every item packed before it changes
      // them.
      if (!c || !c->CanHoldItem(l.item)) continue;
      const float score = ContainerPackScore(c->encumberanceMult, c->maxWeight - c->GetHoldingWeight());
      // On equal scores the container found first stays.
      if (!best || score < bestScore) {
        best = c;
        bestScore = score;
      }
    }
    if (!best) continue;
    Item* item = l.item;
    body->DropItem(item);
    // Still having a parent after the drop means the item did not come free, so it is left alone.
    if (item->gameObject()->parent()) continue;
    if (item->rb) item->rb->SetSimulated(false);
    item->transform().SetPosition(best->transform().position());
    best->LoadItem(item);
    // The parent container, read after loading, decides whether the item was accepted.
    if (item->ParentContainer() == best) {
      ++packed;
      continue;
    }
    // Refused: back into its slot, another free one, or at the player's feet.
    item->gameObject()->SetParent(nullptr);
    // Physics stays off while the item goes back to a slot and is switched on again here only when
    // no slot is free.
    if (item->rb) item->rb->SetSimulated(false);
    item->transform().SetPosition(body->transform().position());
    if (l.slot >= 0 && l.slot < static_cast<int>(body->slots.size()) && !body->HoldingItem(l.slot))
      body->PickUpItem(item, l.slot, true);
    else if (auto free = body->FirstEmptySlot())
      body->PickUpItem(item, *free, true);
    else if (item->rb)
      item->rb->SetSimulated(true);
  }
  cam->UpdateWearables();
  if (cam->radialOpen && cam->currentContainer) cam->RepopulateContainer();
  cam->PlayUISound(packed == 0 ? PlayerCamera::UISoundType::Deny : PlayerCamera::UISoundType::MiniClick, 1);
  return packed;
}
