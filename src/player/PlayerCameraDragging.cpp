// The player's hands: one press-move-release gesture picks an item up from the
// inventory cells or the world, shows it under the pointer and, on release,
// hands it to a cell, the radial centre, a panel target or the world. Also the
// damping of a loose dragged item and the throw arc.
#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/WoundView.h"
#include "core/ConsoleScript.h"
#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "core/UITooltip.h"
#include "core/UIUtil.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiEvents.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/Container.h"
#include "items/InvButton.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "items/ItemLabel.h"
#include "items/BatteryItem.h"
#include "items/UsableObject.h"
#include "items/Wearable.h"
#include "minigames/MinigameBase.h"
#include "creatures/TraderScript.h"
#include "player/PlayerCamera.h"
#include "substances/WaterContainerItem.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace {
// Carries a drag through one shared field, dragItem. HandleDragging fills it on the press, trying
// the interface before the world, and on the release offers it to the interface targets and then,
// if none takes it, to the world. The hover pass runs on every call, with or without a drag, and
// sets cursor, highlights and the radial menu. clickPos remembers the press, and a distance of 10
// separates a click from a drag. The key helpers treat a bind of 0 as unbound. Damping runs from
// FixedUpdate, and the throw arc is drawn separately.
bool BindDown(const char* action) {
  int k = KeyBinds::GetBind(action);
  return k != 0 && ZQInput::GetKeyDown(k);
}
bool BindUp(const char* action) {
  int k = KeyBinds::GetBind(action);
  return k != 0 && ZQInput::GetKeyUp(k);
}
bool BindHeld(const char* action) {
  int k = KeyBinds::GetBind(action);
  return k != 0 && ZQInput::GetKey(k);
}
eng::Vector2 Pointer() {
  eng::Vector3 p = ZQInput::mousePosition();
  return {p.x, p.y};
}
eng::Collider2D* ColliderAt(eng::Vector2 world, std::initializer_list<std::string_view> layers) {
  return eng::Physics2D::OverlapPoint(world, eng::LayerMask::GetMask(layers));
}
// An item the engine is about to free counts as gone.
bool Alive(const Item* item) { return item && !item->pendingDestroy(); }
const ItemInfo* Row(const Item* item) { return item ? Item::TryGetItem(item->id) : nullptr; }
}  // namespace

// Uses the camera on this object, else the main one. With neither it returns the origin.
eng::Vector2 PlayerCamera::PointerWorld() const {
  const eng::Camera* cam = GetComponent<eng::Camera>();
  if (!cam) cam = eng::Camera::main();
  if (!cam) return {};
  eng::Vector3 w = cam->ScreenToWorldPoint(ZQInput::mousePosition());
  return {w.x, w.y};
}

// The press comes before the release, so both can be handled in one call. A minigame or the pause
// menu blocks just the press, which leaves a drag that is already under way free to end.
void PlayerCamera::HandleDragging(const UiHits& hits, UsableObject* usable) {
  if (BindDown("iteminteract") && !DragBlockedByMinigame() && !PauseMenuOpen()) HandleStartDragging(hits, usable);
  if (BindUp("iteminteract")) HandleReleaseDragging(hits);
  HandleWhileDragging(hits);
}

void PlayerCamera::HandleStartDragging(const UiHits& hits, UsableObject* usable) {
  if (!body || !body->conscious()) return;
  // Drops whatever an earlier gesture left behind, so the checks below see just this press.
  dragItem = nullptr;
  clickPos = Pointer();
  if (!body->allowUseItem()) {
    UseFailUnhappiness();
    return;
  }
  TryPickupFromUI(hits);
  // An empty cell also leaves dragItem null, so this step is reached then too; WorldPointerTaken
  // decides whether the world may be tried.
  if (!dragItem) TryPickupFromWorld(usable);
  if (dragItem && dragImage) {
    dragImage->gameObject()->SetActive(true);
    // The picture starts enlarged and HandleWhileDragging shrinks it to normal size.
    dragImage->transform().SetLocalScale({1.75f, 1.75f, 0});
    if (auto* sr = dragItem->sprite(); sr && sr->sprite) {
      dragImage->sprite = sr->sprite;
      dragImage->GetComponent<eng::ui::RectTransform>()->SetSizeDelta(
          ImageSizeDelta({sr->sprite->rect.width, sr->sprite->rect.height}, 5, 128));
    }
  }
  if (dragItem) PlayUISound(UISoundType::MiniClick, 1);
}

// The first label or overlapped cell in the hit list decides, even when the cell is empty; hits
// after it are not looked at.
void PlayerCamera::TryPickupFromUI(const UiHits& hits) {
  if (dragItem) return;
  const eng::Vector2 p = Pointer();
  for (const auto& h : hits) {
    if (!h.gameObject) continue;
    if (auto* label = h.gameObject->GetComponent<ItemLabel>()) {
      dragItem = label->refItem;
      return;
    }
    if (auto* b = h.gameObject->GetComponent<InvButton>(); b && b->Overlaps(p)) {
      dragItem = b->GetItem();
      b->transform().SetLocalScale({0.6f, 0.6f, 1});
      return;
    }
  }
}

// Tries targets in a fixed order: an item under the pointer, the usable object in reach, the body,
// and last descriptors and ground. Using an object leaves dragItem null, so no drag starts.
void PlayerCamera::TryPickupFromWorld(UsableObject* usable) {
  if (WorldPointerTaken()) return;
  const eng::Vector2 w = PointerWorld();
  eng::Collider2D* c = ColliderAt(w, {"Item"});
  if (c) {
    if (Item* item = c->GetComponentInParent<Item>()) {
      dragItem = item;
      return;
    }
  }
  // The object the hover offers to use wins over the body standing in front of it: the click does
  // what its tooltip says.
  if (usable && body) {
    const eng::Vector3 up = usable->transform().position(), bp = body->transform().position();
    // Reach scales with the object: a multiplier of 1.5 allows use from less than 15 units away.
    if (eng::Vector2::Distance({up.x, up.y}, {bp.x, bp.y}) < usable->rangeMultiplier * 10) {
      usable->gameObject()->SendMessage("OnUse", {}, eng::SendMessageOptions::DontRequireReceiver);
      PlayUISound(UISoundType::Click, 1);
      return;
    }
  }
  // Later layers are searched when the ones before gave no collider, so something on the item
  // layer hides the body behind it.
  if (!c) c = ColliderAt(w, {"Body", "Limb"});
  if (!c) c = ColliderAt(w, {"Descriptor", "Ground"});
  if (!c) return;
  if (Item* item = c->GetComponentInParent<Item>()) {
    dragItem = item;
    return;
  }
  // Pressing on the player's own body picks nothing up and opens the radial menu instead.
  if (c->gameObject()->CompareTag("Player")) radialOpen = true;
}

// Sets defaults first, then lets the hits override them. Everything up to the dragItem check near
// the end also runs without a drag, which is why favourite and customize work on mere hover.
void PlayerCamera::HandleWhileDragging(const UiHits& hits) {
  const float dt = eng::Time::unscaledDeltaTime();
  const eng::Vector2 p = Pointer();
  if (dragItem && !Alive(dragItem)) dragItem = nullptr;
  if (dragImage) {
    auto* rt = dragImage->GetComponent<eng::ui::RectTransform>();
    // Turns screen pixels into canvas units: at a scale of 1.5, pixel 960 becomes 640.
    rt->SetAnchoredPosition(p / uiScale);
    float s = dragImage->transform().localScale().x;
    // Closes part of the gap to 1 each time: from 1.75 with a frame of 0.02 seconds the scale goes
    // to 1.6. The clamp prevents overshooting on long frames.
    s += (1 - s) * std::clamp(dt * 10, 0.0f, 1.0f);
    dragImage->transform().SetLocalScale({s, s, 0});
  }
  // Text and colour are reset here, so the hints that UpdateRadialWhileDragging sets disappear by
  // themselves when the drag ends.
  if (radialText) radialText->SetText(Locale::GetOther("inventory"));
  if (radialCircle) radialCircle->color = eng::Color{0, 0, 0, 0.66f};
  if (UIUtil::IsPointerOverUIElement(hits)) cursor = 3;
  const bool consoleOpen = ConsoleScript::instance && ConsoleScript::instance->active;
  for (const auto& h : hits) {
    if (!h.gameObject) continue;
    if (h.gameObject->GetComponent<eng::ui::Button>()) cursor = 4;
    if (dragItem && h.gameObject == liquidDrainObject && body) {
      auto* water = dragItem->GetComponent<WaterContainerItem>();
      const eng::Vector3 ip = dragItem->transform().position();
      const bool wet = WorldGeneration::world && FluidManager::main &&
                       FluidManager::main->HasLiquid(WorldGeneration::world->WorldToBlockPos({ip.x, ip.y}));
      // The requested amount is a fifth of the capacity per second: 500 over 0.02 seconds asks for
      // 2. It uses scaled time, unlike the rest of this method, so stopped game time stops the
      // draining. A container standing in liquid is not drained.
      if (water && !wet && body->DoPickupCheck(dragItem, true))
        water->Drain(water->CalculateDrain(eng::Time::deltaTime() * 0.2f * water->Capacity()));
    }
    if (auto* b = h.gameObject->GetComponent<InvButton>(); b && b->Overlaps(p)) {
      cursor = 1;
      b->hovered = dragItem != nullptr;
      b->miniHovered = true;
      Item* own = b->GetItem();
      // This cursor announces that a release now would pour the contents across, the case
      // TryPerformInventoryAction handles while the same key is held.
      if (dragItem && own && dragItem->container() && own->container() && BindHeld("expanddesc")) cursor = 5;
      if (own && BindDown("favourite") && !ItemCustomizerOpen() && !consoleOpen) {
        own->favourited = !own->favourited;
        PlayUISound(UISoundType::MiniClick, 1);
      }
      if (own && BindDown("customizeitem") && !consoleOpen) OpenItemCustomizer(own);
      // The first overlapped cell ends the pass, so elements behind it cannot change the cursor
      // again.
      break;
    }
    if (auto* label = h.gameObject->GetComponent<ItemLabel>()) {
      cursor = 1;
      label->hovered = true;
      auto [name, desc] = ItemHoverDescription(label->refItem);
      if (label->tip) {
        label->tip->tipName = name;
        label->tip->tipDesc = desc;
      }
    }
  }
  // The edge highlights follow the pointer while a drag can reach the ring.
  const bool lit = radialOpen && dragItem && !TradeMenuOpen() && RadialScale() > 0.9f;
  for (eng::ui::Image* img : radialEdgeImages) {
    if (!img) continue;
    float a = 0;
    if (lit) {
      eng::Vector3 c[4];
      img->GetComponent<eng::ui::RectTransform>()->GetWorldCorners(c);
      // Fades with horizontal distance, measured in canvas units from the middle of the image: 100
      // units give 0.45, and about 182 give zero.
      a = 1 - 0.0055f * std::fabs((c[0].x + c[2].x) * 0.5f - p.x) / uiScale;
    }
    img->color = eng::Color{1, 1, 1, a};
  }
  if (!dragItem) return;
  // Keeps the pouring cursor chosen in the loop and replaces any other with the dragging one.
  if (cursor != 5) cursor = 1;
  UpdateRadialWhileDragging(hits);
  if (!HealthPanelOpen() && ColliderAt(PointerWorld(), {"Body", "Limb"})) radialOpen = true;
  // Comes after the line that opens the menu, so closing wins. The limit of 600 canvas units is
  // 900 pixels at a scale of 1.5 and is lifted while trading; low consciousness closes the menu in
  // either case.
  if ((!TradeMenuOpen() && std::fabs(p.x - radialMenuCentre.x) > 600 * uiScale) || (body && body->consciousness < 20))
    radialOpen = false;
}

// Ends the gesture and clears dragItem on every path. When the pickup check fails, the item is let
// go without any action.
void PlayerCamera::HandleReleaseDragging(const UiHits& hits) {
  if (dragImage) dragImage->gameObject()->SetActive(false);
  if (dragItem && !Alive(dragItem)) dragItem = nullptr;
  if (!dragItem) {
    // A release with nothing in hand closes the radial menu, unless the pointer is over the
    // interface.
    if (!UIUtil::IsPointerOverUIElement(hits)) radialOpen = false;
    return;
  }
  if (body && body->DoPickupCheck(dragItem, false)) {
    Item* item = dragItem;
    if (!TryPerformUIActions(hits)) TryPerformWorldActions();
    // Press and release within 10 units count as a click, which opens a container. Alive comes
    // first because the actions above may have used the item up. The trade and health panels are
    // toggled just when open, so the calls close them.
    if (Alive(item) && item->container() && eng::Vector2::Distance(Pointer(), clickPos) < 10) {
      radialOpen = true;
      OpenContainer(item);
      if (TradeMenuOpen()) ToggleTradeMenu();
      if (HealthPanelOpen()) ToggleWoundView(true);
    }
    // Comes after the actions, so that the open container shows what was moved in or out.
    if (currentContainer) RepopulateContainer();
    UpdateWearables();
    PlayUISound(UISoundType::Click, 1);
  }
  dragItem = nullptr;
}

// True means the drop has been taken and the world actions are skipped. Hits are tried in list
// order, each against the inventory, the radial centre and the special targets.
bool PlayerCamera::TryPerformUIActions(const UiHits& hits) {
  for (const auto& h : hits) {
    if (!h.gameObject) continue;
    if (TryPerformInventoryAction(h, hits) || TryPerformRadialAction(h) || TryPerformSpecialUIAction(h)) return true;
  }
  return false;
}

// Decides what a drop on a cell means, in this order: same item, battery, container, combining,
// and last placing it in a body slot. Returning false passes the drop on to later targets.
bool PlayerCamera::TryPerformInventoryAction(const eng::ui::RaycastResult& hit, const UiHits&) {
  auto* b = hit.gameObject->GetComponent<InvButton>();
  if (!b || !b->Overlaps(Pointer())) return false;
  Item* own = b->GetItem();
  // Dropping an item back on its own cell changes nothing but still counts as taken, so it does
  // not fall into the world.
  if (own == dragItem) return true;
  const ItemInfo* dragRow = Row(dragItem);
  if (own && own->battery && dragRow) {
    // A tool takes the device's battery out, a battery goes in; the device's
    // own refusals are silent but the drop is still taken.
    if (dragRow->HasTag("tool")) {
      own->battery->UnloadBattery(false);
      return true;
    }
    if (dragRow->HasTag("battery")) {
      own->battery->LoadBattery(dragItem);
      return true;
    }
  }
  if (own && own->container()) {
    Container* target = own->container();
    if (!BindHeld("expanddesc")) {
      // The cell swells when the item fits and shrinks when it does not.
      const float pop = target->CanHoldItem(dragItem) ? 1.5f : 0.8f;
      b->transform().SetLocalScale({pop, pop, 1});
      if (Container* from = dragItem->ParentContainer()) from->UnloadItem(dragItem);
      target->LoadItem(dragItem);
      PlayBackpackSound();
      return true;
    }
    if (Container* src = dragItem->container()) {
      // Children that do not fit stay in the source. If none could be moved, the drop goes on to
      // combining and the slots below.
      bool moved = false;
      for (Item* child : src->Contents()) {
        if (!target->CanHoldItem(child)) continue;
        src->UnloadItem(child);
        target->LoadItem(child);
        moved = true;
      }
      if (moved) {
        PlayBackpackSound();
        return true;
      }
    }
  }
  if (own && body->CanCombine(own, dragItem)) {
    body->CombineItems(own, dragItem);
    return true;
  }
  // A cell that is not a body slot takes nothing further, which leaves the drop to targets such as
  // the container background.
  if (!b->isBody()) return false;
  if (dragRow && dragRow->wearable && !dragRow->wearableCanBeHeld) {
    // Counts as taken although nothing moves, so the refused item is not also dropped into the
    // world.
    DoAlert(Locale::GetOther("alertpickupwearable"), false);
    return true;
  }
  const int held = body->HoldingItem(dragItem) ? body->SlotOf(dragItem) : -1;
  // Two occupied slots are swapped directly. Otherwise the item leaves its old slot and the
  // occupant is dropped first, so the target slot is free when PickUpItem runs.
  if (own && held >= 0) {
    body->SwapSlots(b->slot, held);
  } else {
    if (held >= 0) body->DropItem(dragItem);
    if (own) body->DropItem(b->slot);
    body->PickUpItem(dragItem, b->slot, false);
  }
  b->transform().SetLocalScale({1.5f, 1.5f, 1});
  return true;
}

namespace {
// Tests against a circle, not the tagged element's rectangle. The corner positions are in screen
// pixels and the width in canvas units, hence the division: at scale 2 and width 200, a pointer
// 150 pixels away counts as 75 and is inside. The menu must also have opened past the leniency
// value.
bool OnRadialCentre(const PlayerCamera& pc, const eng::ui::RaycastResult& hit, eng::Vector2 pointer) {
  if (!hit.gameObject || !hit.gameObject->CompareTag("RadialCenter") || !pc.radialCircle) return false;
  if (pc.RadialScale() <= PlayerCamera::inventoryUseLeniency) return false;
  eng::Vector3 c[4];
  pc.radialCircle->GetComponent<eng::ui::RectTransform>()->GetWorldCorners(c);
  const eng::Vector2 centre{(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
  const float width = pc.radialCircle->GetComponent<eng::ui::RectTransform>()->size().x;
  return eng::Vector2::Distance(pointer, centre) / PlayerCamera::uiScale < width * 0.5f;
}
}  // namespace

void PlayerCamera::UpdateRadialWhileDragging(const UiHits& hits) {
  if (!dragItem || !radialText || !radialCircle) return;
  bool on = false;
  for (const auto& h : hits)
    if (OnRadialCentre(*this, h, Pointer())) on = true;
  const ItemInfo* row = Row(dragItem);
  if (!row) return;
  // The hint text shows during the whole drag, while the circle lights up just over the centre.
  // For an item that is both, the use hint wins.
  if (row->usable) {
    radialText->SetText(Locale::GetOther("dragheretouse"));
    if (on) radialCircle->color = eng::Color{0.4f, 0.4f, 0.4f, 0.9f};
  } else if (row->wearable) {
    radialText->SetText(Locale::GetOther("dragheretowear"));
    if (on) radialCircle->color = eng::Color{0.25f, 0.25f, 0.5f, 0.9f};
  }
}

// A drop on the centre is taken even when use is blocked or the item has no row, so it does not
// reach the world actions.
bool PlayerCamera::TryPerformRadialAction(const eng::ui::RaycastResult& hit) {
  if (!OnRadialCentre(*this, hit, Pointer())) return false;
  if (blockItemUsage) return true;
  const ItemInfo* row = Row(dragItem);
  if (!row) return true;
  Item* item = dragItem;
  if (row->wearable) body->WearWearable(item);
  // An item that is both wearable and usable is worn first and then used, provided wearing did not
  // use it up.
  if (row->usable && Alive(item)) body->UseItem(item);
  return true;
}

bool PlayerCamera::TryPerformSpecialUIAction(const eng::ui::RaycastResult& hit) {
  if (ApplyWoundItemOnLimb(hit.gameObject)) return true;
  if (hit.gameObject->CompareTag(kTradeThingTag) && currentTrader) {
    currentTrader->GiveItem(dragItem);
    return true;
  }
  if (craftButton && hit.gameObject == craftButton && dragItem) {
    if (!CraftingPanelOpen()) OpenCraftScreen();
    // Set after OpenCraftScreen, because that call refreshes the list itself and would already
    // have spent the filter.
    recipeItemFilter = dragItem;
    RefreshRecipeList();
    return true;
  }
  if (hit.gameObject->CompareTag("ContainerBack") && currentContainer && currentContainer->container()) {
    Container* c = currentContainer->container();
    // A container cannot be put into itself; the drop is passed on instead.
    if (dragItem == currentContainer) return false;
    c->UnloadItem(dragItem);
    c->LoadItem(dragItem);
    PlayBackpackSound();
    return true;
  }
  if (customizeOpenObject && hit.gameObject == customizeOpenObject && dragItem) {
    OpenItemCustomizer(dragItem);
    return true;
  }
  return false;
}

// Any limb accepts the drop. ApplyWoundItem receives no limb, just the item.
bool PlayerCamera::ApplyWoundItemOnLimb(eng::GameObject* element) {
  if (!element || !element->GetComponent<WoundViewLimb>()) return false;
  ApplyWoundItem(dragItem);
  return true;
}

bool PlayerCamera::DragBlockedByMinigame() const { return MinigameBase::main && MinigameBase::main->running(); }

// Relies on the caller having checked body and dragItem. The item first leaves its container, then
// the hand or the worn slot, and last goes into a container lying under the pointer.
void PlayerCamera::TryPerformWorldActions() {
  Item* item = dragItem;
  const bool moved = eng::Vector2::Distance(Pointer(), clickPos) > 10;
  if (Container* parent = item->ParentContainer()) {
    parent->UnloadItem(item);
    PlayBackpackSound();
  }
  // A small movement counts as a click and leaves the item in hand, as does an open health panel.
  if (body->HoldingItem(item) && !HealthPanelOpen() && moved) body->DropItem(item);
  const ItemInfo* row = Row(item);
  if (row && row->wearable && body->GetWearable(item->id) && moved) body->DropWearable(body->GetWearable(item->id));
  if (eng::Collider2D* c = ColliderAt(PointerWorld(), {"Item"})) {
    Item* target = c->GetComponentInParent<Item>();
    // The dragged item may itself be what lies under the pointer, so it is ruled out as its own
    // target. Containers are not loaded into other containers this way.
    if (target && target != item && target->container() && !item->container()) {
      PlayBackpackSound();
      if (Container* from = item->ParentContainer()) from->UnloadItem(item);
      target->container()->LoadItem(item);
    }
  }
}

void PlayerCamera::FixedUpdate() { DampDraggedItem(); }

// Slows a loose dragged item within 10 units of the body. The factor applies once per physics
// step, so a speed of 10 becomes 8.5, then about 7.2, and roughly 2 after ten steps.
void PlayerCamera::DampDraggedItem() {
  if (!Alive(dragItem) || !body || !dragItem->rb || !dragItem->rb->simulated()) return;
  const eng::Vector3 a = dragItem->transform().position(), b = body->transform().position();
  if (eng::Vector2::Distance({a.x, a.y}, {b.x, b.y}) >= 10) return;
  dragItem->rb->SetVelocity(dragItem->rb->velocity() * 0.85f);
  dragItem->rb->SetAngularVelocity(dragItem->rb->angularVelocity() * 0.85f);
}

void PlayerCamera::HandleThrowLine() {
  if (!throwRenderer) return;
  Item* held = body ? body->GetItem(body->handSlot) : nullptr;
  if (timeHeldThrow < 0.15f || !held) {
    throwRenderer->SetEnabled(false);
    return;
  }
  throwRenderer->SetEnabled(true);
  // Throw strength grows with the hold and is full after half a second: 0.25 seconds give 0.5. The
  // line itself appears from 0.15 seconds on.
  eng::Vector2 v = body->ThrowVelocity(held, std::clamp(timeHeldThrow * 2, 0.0f, 1.0f));
  const eng::Vector3 start = body->slots[static_cast<size_t>(body->handSlot)]->transform().position();
  eng::Vector2 pos{start.x, start.y};
  const float step = eng::Time::fixedDeltaTime();
  const eng::Vector2 g = eng::Physics2D::gravity();
  // Steps the arc with the physics time step, one step per point, so the number of points sets how
  // far ahead the line reaches. Position moves before gravity changes the velocity, so the first
  // segment follows the throw direction.
  for (int i = 0; i < throwRenderer->positionCount(); ++i) {
    pos = pos + v * step;
    throwRenderer->SetPosition(i, {pos.x, pos.y, 0});
    v = v + g * step;
  }
}
