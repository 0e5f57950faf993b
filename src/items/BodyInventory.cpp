// The item half of Body: holding, reach, picking up, dropping, throwing,
// wearing and giving items to the body.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "engine/render/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Layers.h"
#include "engine/render/LineRenderer.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Templates.h"
#include "items/Container.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "items/Wearable.h"
#include "multiplayer/sync/ZQMultiplayerItemActionSync.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/PlayerCamera.h"
#include "world/GroundLayer.h"

namespace {
// The test against it is strict: an item exactly 10 units away is out of reach.
constexpr float kReach = 10.0f;


void Alert(const std::string& text) {
  if (PlayerCamera::main) PlayerCamera::main->DoAlert(text, false);
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
  // Continues behind the inserted text, so a display name that contains the placeholder cannot
  // make the loop run forever.
  for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
  return s;
}

// A held or worn item back in the world: simulated with the body's velocity,
// no spin, where it is, at unit scale.
void LetFall(Item* item, eng::Rigidbody2D* bodyRb) {
  if (item->rb) {
    item->rb->SetSimulated(true);
    item->rb->SetVelocity(bodyRb ? bodyRb->velocity() : eng::Vector2{});
    item->rb->SetAngularVelocity(0);
  }
  item->gameObject()->SetParent(nullptr, true);
  // PickUpItem gives held items a scale that cancels the limb's, and custom wearable sizes are
  // scales too; neither may go along into the world.
  item->transform().SetLocalScale({1, 1, 1});
}

// Gives null for an index out of range and for a missing slot, which lets the lookups below take
// any slot number.
eng::GameObject* SlotObject(const Body* b, int slot) {
  if (slot < 0 || static_cast<size_t>(slot) >= b->slots.size() || !b->slots[slot]) return nullptr;
  return b->slots[slot]->gameObject();
}
}  // namespace

// --- Holding and finding ----------------------------------------------------------

bool Body::HoldingItem(int slot) const {
  // Any child object makes the slot count as taken, even one without an Item, for which GetItem
  // gives null.
  auto* o = SlotObject(this, slot);
  return o && !o->children().empty();
}

bool Body::HoldingItem(const Item* item) const {
  if (!item) return false;
  for (size_t i = 0; i < slots.size(); ++i) {
    auto* o = SlotObject(this, static_cast<int>(i));
    // Only the first child of a slot counts as the held item, here as in GetItem.
    if (o && !o->children().empty() && o->children().front().get() == item->gameObject()) return true;
  }
  return false;
}

bool Body::HoldingItem(const std::string& id) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (Item* it = GetItem(static_cast<int>(i)); it && it->id == id) return true;
  return false;
}

Item* Body::GetItem(int slot) const {
  auto* o = SlotObject(this, slot);
  if (!o || o->children().empty()) return nullptr;
  return o->children().front()->GetComponent<Item>();
}

// Gives 0 for an item that is not held as well as for one in slot 0. Callers that need the
// difference must ask HoldingItem.
int Body::SlotOf(const Item* item) const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (item && GetItem(static_cast<int>(i)) == item) return static_cast<int>(i);
  return 0;
}

// Slots are tried in index order, so the hands in slots 0 and 1 are filled before the others.
std::optional<int> Body::FirstEmptySlot() const {
  for (size_t i = 0; i < slots.size(); ++i)
    if (slots[i] && !HoldingItem(static_cast<int>(i)) && slots[i]->canPickUp()) return static_cast<int>(i);
  return std::nullopt;
}

std::vector<Item*> Body::GetAllItems() const {
  std::vector<Item*> out;
  for (size_t i = 0; i < slots.size(); ++i)
    if (Item* it = GetItem(static_cast<int>(i))) out.push_back(it);
  return out;
}

std::vector<Item*> Body::GetAllWearables() const {
  std::vector<Item*> out;
  for (Limb* l : limbs) {
    if (!l) continue;
    // Looks at the direct children of each limb and keeps those whose row is wearable; other
    // objects attached to a limb are passed over, as are items about to be destroyed.
    for (auto& ch : l->gameObject()->children())
      if (auto* it = ch->GetComponent<Item>(); it && !it->pendingDestroy())
        if (auto* s = Item::TryGetItem(it->id); s && s->wearable) out.push_back(it);
  }
  return out;
}

// Held items come before worn ones. The searches below return their first match, so a held item
// wins over a worn one with the same id.
std::vector<Item*> Body::GetSurfaceInventoryItems() const {
  auto out = GetAllItems();
  auto worn = GetAllWearables();
  out.insert(out.end(), worn.begin(), worn.end());
  return out;
}

// Goes one level deep: the contents of a carried bag are listed, but not those of a bag inside
// that bag. Each container is followed directly by its contents.
std::vector<Item*> Body::GetAllItemsThorough() const {
  std::vector<Item*> out;
  for (Item* it : GetSurfaceInventoryItems()) {
    out.push_back(it);
    if (it->container())
      for (auto& ch : it->gameObject()->children())
        if (auto* inner = ch->GetComponent<Item>()) out.push_back(inner);
  }
  return out;
}

// The out parameter is written either way; a miss sets it to null and the caller's earlier value
// is lost.
bool Body::FindByIdSurface(const std::string& id, Item*& it) const {
  for (Item* x : GetSurfaceInventoryItems())
    if (x->id == id) { it = x; return true; }
  it = nullptr;
  return false;
}

bool Body::FindByIdThorough(const std::string& id, Item*& it) const {
  for (Item* x : GetAllItemsThorough())
    if (x->id == id) { it = x; return true; }
  it = nullptr;
  return false;
}

bool Body::FindByTagThorough(const std::string& tag, Item*& it) const {
  for (Item* x : GetAllItemsThorough())
    if (x->Stats().HasTag(tag)) { it = x; return true; }
  it = nullptr;
  return false;
}

std::string Body::ItemDisplayName(const Item* item) const {
  if (!item) return "";
  const ItemInfo* s = Item::TryGetItem(item->id);
  // An id without a row is shown as an unknown object too.
  if (s && s->rec.recognizable()) return item->fullName();
  return Locale::GetOther("unknownobject");
}

// --- Reach -----------------------------------------------------------------------------

bool Body::DoPickupCheck(Item* item, bool noAlerts) {
  if (!item) return false;
  if (HoldingItem(item)) return true;
  // Things inside a container that is itself held or worn are within reach. A container that
  // merely stands nearby goes through the distance test.
  if (Container* pc = item->ParentContainer(); pc && pc->mItem && (HoldingItem(pc->mItem) || HasWearable(pc->mItem)))
    return true;
  Item* ref = ZQQoLMobileRuntime::PickupReachReference(this, item);
  eng::Vector2 target = ref->transform().position();
  // For an object lying free in the world the line aims at the centre of its collider, while the
  // distance further down is still measured to its position.
  if (!ref->gameObject()->parent())
    if (auto* col = ref->GetComponent<eng::Collider2D>()) target = col->bounds().center();
  eng::Vector2 self = transform().position();
  uint32_t ground = GroundMask();
  bool blocked = static_cast<bool>(eng::Physics2D::Linecast(self, target, ground));
  float d = eng::Vector2::Distance(ref->transform().position(), self);
  bool near = d < kReach;
  if (blocked) {
    // A target embedded in the ground blocks its own line, so this case is not treated as an
    // obstacle and distance alone decides.
    bool inside = eng::Physics2D::OverlapPoint(target, ground) != nullptr;
    if (noAlerts) return near && inside;
    if (!inside) {
      // Shows the player the blocked line from the body to the target for half a second.
      if (eng::GameObject* line = eng::Templates::Instantiate("Special/PickupLine", {}, 0)) {
        if (auto* lr = line->GetComponent<eng::LineRenderer>()) {
          lr->SetPositionCount(2);
          lr->SetPosition(0, self);
          lr->SetPosition(1, target);
        }
        eng::Engine::Destroy(line, 0.5f);
      }
      Alert(Locale::GetOther("alertitemblocked"));
      return false;
    }
    if (near) return true;
    Alert(Locale::GetOther("alertitemfar"));
    return false;
  }
  // In silent mode the plain answer is returned, without line or text.
  if (near || noAlerts) return near;
  Alert(Locale::GetOther("alertitemfar"));
  return false;
}

// --- Picking up, dropping, throwing -------------------------------------------------

void Body::PickUpItem(Item* item, int slot, bool force) {
  if (slot < 0 || static_cast<size_t>(slot) >= slots.size() || !slots[slot]) return;
  InventorySlot* s = slots[slot];
  // force overrides this test and the reach test only. A taken slot, the rule for items held only
  // in hands and the multiplayer check still refuse the item.
  if (!s->canPickUp() && !force) return;
  // A second child in a slot would be invisible to GetItem, so a taken slot is refused even when
  // forced.
  if (!item || HoldingItem(item) || HoldingItem(slot)) return;
  // A forced pick-up (a bought item, an ejected magazine, a gift) goes on whatever the
  // reach test says, so it says nothing: "Something is in the way." over an item that
  // lands in the hand told the player of a refusal that did not happen.
  bool reach = DoPickupCheck(item, force);
  if (!reach && !force) return;
  const ItemInfo& info = item->Stats();
  if (info.onlyHoldInHands && !s->isHand) return;
  if (!ZQMultiplayerItemActionSync::BeforePickUp(this, item)) return;
  Container* pc = nullptr;
  if (item->TryGetParentContainer(pc)) {
    pc->UnloadItem(item, nullptr);
    PlayerCamera::PlayBackpackSound();
  }
  // Made before the item changes parent, so the dust appears where the item lay and not at the
  // slot.
  CreateCloudMini(item->transform().position());
  // With physics left on, the item would move by itself instead of following the slot.
  if (item->rb) item->rb->SetSimulated(false);
  if (auto* sr = item->sprite()) sr->sortingOrder = s->spriteSortOrder;
  item->gameObject()->SetParent(s->gameObject(), false);
  item->transform().SetLocalPosition({0, 0, 0});
  float rot = info.slotRotation;
  // From slot 3 on, items with this tag are turned a further 90 degrees: a slotRotation of 45
  // becomes -45.
  if (slot >= 3 && info.HasTag("backflip")) rot -= 90;
  item->transform().SetLocalRotation(rot);
  // Cancels the limb's horizontal scale so the item keeps its width: 0.8 on the limb gives 1.25
  // here. A limb scale of 0 falls back to 1 to avoid dividing by it.
  float limbScaleX = s->limb ? s->limb->transform().localScale().x : 1.0f;
  item->transform().SetLocalScale({limbScaleX != 0 ? 1.0f / limbScaleX : 1.0f, 1, 1});
  ZQMultiplayerItemActionSync::OnPickedUp(this, item, slot);
}

void Body::DropItem(Item* item) {
  // Worn items are not held and are ignored here; they leave through DropWearable.
  if (!item || !HoldingItem(item)) return;
  LetFall(item, rb);
  ZQMultiplayerItemActionSync::OnDropped(this, item);
}

void Body::DropItem(int slot) {
  if (Item* it = GetItem(slot)) DropItem(it);
}

void Body::SwitchHands() {
  // Checked before anything is dropped, so a hand that cannot hold leaves both items where they
  // are.
  if (slots.size() < 2 || !slots[0] || !slots[1] || !slots[0]->canPickUp() || !slots[1]->canPickUp()) return;
  Item* a = GetItem(0);
  Item* b = GetItem(1);
  // Both hands are emptied before either is filled, because PickUpItem refuses a taken slot.
  if (a) DropItem(a);
  if (b) DropItem(b);
  if (a) PickUpItem(a, 1, true);
  if (b) PickUpItem(b, 0, true);
  if (a || b) Sound::Play("switch", transform().position());
}

// Works with one empty slot as well: the single item then just moves across. Both are dropped
// first for the same reason as in SwitchHands.
void Body::SwapSlots(int slot1, int slot2) {
  Item* a = GetItem(slot1);
  Item* b = GetItem(slot2);
  if (a) DropItem(a);
  if (b) DropItem(b);
  if (a) PickUpItem(a, slot2, true);
  if (b) PickUpItem(b, slot1, true);
  Sound::Play("switch", transform().position());
}

eng::Vector2 Body::ThrowVelocity(const Item* item, float force) const {
  eng::Vector2 from = item->transform().position();
  eng::Vector2 d = targetLookPos - from;
  // When the aim point lies on the item there is no direction to normalize, and the item gets only
  // the body's own velocity.
  eng::Vector2 dir = d.magnitude() < 0.00001f ? eng::Vector2{} : d.normalized();
  // Each point above 10 adds a tenth: 5 points give 1.5, and the upper limit of 3 is reached at
  // 20.
  float strength = eng::mathf::Clamp(1 + skills.STRFrom10() * 0.1f, 0.33f, 3.0f);
  float w = item->totalWeight();
  // Pulls the weight 60 percent of the way towards 1, so heavy items still fly: 2 counts as 1.4.
  // The limits of 0.8 and 3 are reached at weights of 0.5 and 6.
  float weight = eng::mathf::Clamp(w + (1 - w) * 0.6f, 0.8f, 3.0f);
  eng::Vector2 v = dir * (actualJumpSpeed() * 2.5f * strength * force / weight);
  // The body's motion is added, so a throw made while running carries that speed along.
  return v + (rb ? rb->velocity() : eng::Vector2{});
}

void Body::ThrowItem(float force) {
  Item* item = GetItem(handSlot);
  if (!item) return;
  // Dropping comes first because it turns the item's physics on and sets its velocity to the
  // body's, which the throw then replaces.
  DropItem(item);
  eng::Vector2 v = ThrowVelocity(item, eng::mathf::Clamp01(force));
  if (item->rb) item->rb->SetVelocity(v);
  if (rb) {
    eng::Vector2 u = rb->velocity();
    // Recoil: v already contains u, so u - v is the reverse of the throw itself. A weight of 1
    // thrown to the right at 10 pushes the body 2.5 to the left.
    rb->SetVelocity(u + (u - v) * (0.25f * item->totalWeight()));
  }
  if (item->rb) {
    item->rb->SetAngularVelocity(eng::Random::Range(-800.0f, 800.0f));
    // Tests the whole path of each step, so a fast item does not skip through thin colliders.
    item->rb->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
  }
  ZQMultiplayerItemActionSync::OnThrown(this, item);
  attackRot += isRight ? -20.0f : 20.0f;
  if (armsAnimator) armsAnimator->Play("ArmsSwing", 0.0f);
  stamina -= 3.5f;
  Sound::Play("BSSwing" + std::to_string(Sound::Picks().Range(1, 5)), transform().position());
}

// --- Wearing ------------------------------------------------------------------------------

Limb* Body::LimbByName(const std::string& name) const {
  for (Limb* l : limbs)
    if (l && l->gameObject()->name() == name) return l;
  return nullptr;
}

// Searches all limbs; the overload with a limb looks only at that limb's children and gives null
// without one.
Item* Body::GetWearableBySlotID(const std::string& id) const {
  for (Item* it : GetAllWearables())
    if (it->Stats().wearSlotId == id) return it;
  return nullptr;
}

Item* Body::GetWearableBySlotID(const std::string& id, Limb* limb) const {
  if (!limb) return nullptr;
  for (auto& ch : limb->gameObject()->children())
    if (auto* it = ch->GetComponent<Item>())
      if (auto* s = Item::TryGetItem(it->id); s && s->wearable && s->wearSlotId == id) return it;
  return nullptr;
}

Item* Body::GetWearable(const std::string& itemid) const {
  const ItemInfo& info = Item::GetItem(itemid);  // an unknown id is the caller's error
  // Only the limb named in the item's row is searched, since WearWearable attaches items nowhere
  // else.
  Limb* limb = LimbByName(info.desiredWearLimb);
  if (!limb) return nullptr;
  for (auto& ch : limb->gameObject()->children())
    if (auto* it = ch->GetComponent<Item>(); it && it->id == itemid && !it->pendingDestroy()) return it;
  return nullptr;
}

bool Body::HasWearable(const std::string& itemid) const {
  // Answers an unknown id with false before GetWearable would look up its row.
  if (!Item::TryGetItem(itemid)) return false;
  return GetWearable(itemid) != nullptr;
}

bool Body::HasWearable(const Item* item) const {
  if (!item) return false;
  const ItemInfo* s = Item::TryGetItem(item->id);
  if (!s || !s->wearable) return false;
  Limb* limb = LimbByName(s->desiredWearLimb);
  // Compares the parent of this very item, so another worn item with the same id does not count.
  return limb && item->gameObject()->parent() == limb->gameObject();
}

void Body::WearWearable(Item* item) {
  if (!item) return;
  const ItemInfo& info = item->Stats();
  // The wear slot is checked across the whole body, and an occupant is never replaced here, only
  // reported. Wearing an item that is already worn does nothing.
  if (Item* occupant = GetWearableBySlotID(info.wearSlotId)) {
    if (occupant == item) return;
    std::string text = Locale::GetOther("alertalreadywearing");
    text = ReplaceAll(ReplaceAll(text, "<1>", ItemDisplayName(item)), "<2>", ItemDisplayName(occupant));
    Alert(text);
    return;
  }
  if (!DoPickupCheck(item, false)) return;
  Limb* limb = LimbByName(info.desiredWearLimb);
  if (!limb) {
    eng::Log::Error("Wearable \"" + item->id + "\" names no limb: " + info.desiredWearLimb);
    return;
  }
  // All refusals come before the item is touched, so a refused item stays in its container or on
  // the ground unchanged.
  if (limb->dismembered) {
    std::string text = Locale::GetOther("alertlimbmissing");
    Alert(ReplaceAll(ReplaceAll(text, "<1>", limb->shortName), "<2>", ItemDisplayName(item)));
    return;
  }
  CreateCloudMini(item->transform().position());
  Container* pc = nullptr;
  if (item->TryGetParentContainer(pc)) {
    pc->UnloadItem(item, nullptr);
    PlayerCamera::PlayBackpackSound();
  }
  if (item->rb) item->rb->SetSimulated(false);
  auto* limbSr = limb->GetComponent<eng::SpriteRenderer>();
  // Drawn relative to the limb's sprite, so the item keeps its layer in front of or behind that
  // limb. A limb without a sprite counts as order 0.
  if (auto* sr = item->sprite()) sr->sortingOrder = (limbSr ? limbSr->sortingOrder : 0) + info.wearableVisualOffset;
  item->gameObject()->SetParent(limb->gameObject(), false);
  // Also removes a scale left from being held, before a custom one may be set below.
  item->transform().SetLocalScale({1, 1, 1});
  item->transform().SetLocalRotation(0);
  item->transform().SetLocalPosition({0, 0, 0});
  auto* swap = item->GetComponent<WearableSpriteSwap>();
  if (swap) {
    // A negative charType counts as 0. An index past the end of a list leaves the normal sprite or
    // scale.
    size_t ct = static_cast<size_t>(std::max(0, charType));
    if (ct < swap->sprites.size() && swap->sprites[ct])
      if (auto* sr = item->sprite()) sr->sprite = swap->sprites[ct];
    // A custom scale of 0 means none is set, and the unit scale from above stays.
    if (ct < swap->customScale.size() && swap->customScale[ct] != 0) {
      float k = swap->customScale[ct];
      item->transform().SetLocalScale({k, k, k});
    }
  }
  // swap may be null here and is passed on as it is.
  if (auto* w = item->GetComponent<Wearable>()) w->CreateSprites(this, swap);
}

void Body::DropWearable(Item* item) {
  if (!item || !GetWearable(item->id)) return;
  LetFall(item, rb);
  // Undoes the CreateSprites call that WearWearable made for the same item.
  if (auto* w = item->GetComponent<Wearable>()) w->ClearSprites();
}

// Tries the places in order: a wearable goes onto the body, other items into the first empty slot
// and then into the first carried container that can hold them. If none has room, the item stays
// where it is.
void Body::AutoPickUpItem(Item* item) {
  if (!item) return;
  const ItemInfo& info = item->Stats();
  if (info.HasTag("noautopickup")) return;
  if (info.wearable) {
    // WearWearable refuses a taken wear slot, so the old piece is dropped to make way for the new
    // one.
    if (Item* old = GetWearableBySlotID(info.wearSlotId); old && old != item) DropWearable(old);
    // Not forced, unlike the pick-up below: the reach test and the missing limb test still apply.
    WearWearable(item);
    if (PlayerCamera::main) PlayerCamera::main->UpdateWearables();
    return;
  }
  if (auto slot = FirstEmptySlot()) {
    PickUpItem(item, *slot, true);
    return;
  }
  // Containers in slots are asked before worn ones, following the order of the list.
  for (Item* it : GetSurfaceInventoryItems())
    if (Container* c = it->container(); c && c->CanHoldItem(item)) {
      c->LoadItem(item);
      return;
    }
}

// --- Movement-half services -----------------------------------------------------------

float Body::actualJumpSpeed() const {
  // With cargo, neither the legs nor slipping change the jump.
  if (hasCargo) return jumpSpeed;
  // Slipping costs nothing up to 0.45, halves the speed at 0.95 and takes all of it from 1.45 on.
  return jumpSpeed * legSpeedMult() * eng::mathf::Clamp01(1.45f - liquidSlipTime);
}

void Body::CreateCloudMini(eng::Vector2 position, std::optional<eng::Vector2> velocity) {
  eng::GameObject* cloud = eng::Templates::Instantiate("DustMini", position, 0);
  if (!cloud) return;
  // A velocity given by the caller wins, then the body's own, then zero.
  eng::Vector2 v = velocity ? *velocity : (rb ? rb->velocity() : eng::Vector2{});
  if (auto* crb = cloud->GetComponent<eng::Rigidbody2D>()) crb->SetVelocity(v);
}
