/*
 * Pins up to two batteries to the station and charges them until they are taken away. OnUse,
 * reached through the message handler set up in Awake, drops the battery from the player's hand
 * and ties it in place with a fixed joint. Update then raises its condition and frees the holder
 * once the item has a parent again. items, joints and targets share one index per holder, and
 * items alone decides whether a holder is taken.
 */
#include "items/BatteryRecharger.h"

#include <algorithm>
#include <any>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/Talker.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint2D.h"
#include "items/BatteryItem.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "player/PlayerCamera.h"

namespace {
constexpr const char* kInsertClip = "batteryinsert";
constexpr const char* kGift = "mp3player";

// Accepts rows derived from BatteryInfo as well, unlike the exact type test in
// BatteryItem::LoadBattery.
const BatteryInfo* AsBattery(const Item* item) {
  return item ? dynamic_cast<const BatteryInfo*>(Item::TryGetItem(item->id)) : nullptr;
}
}  // namespace

bool BatteryRecharger::Holds(int i) const { return items[size_t(i)].get() != nullptr; }
bool BatteryRecharger::isFull() const { return Holds(0) && Holds(1); }
// Also gives 1 when both holders are taken, so isFull must be asked first, as OnUse does.
int BatteryRecharger::firstAvailable() const { return Holds(0) ? 1 : 0; }
Talker* BatteryRecharger::talker() const { return GetComponentInChildren<Talker>(true); }

void BatteryRecharger::Awake() {
  HandleMessage("OnUse", [this](const std::any&) { OnUse(); });
}

void BatteryRecharger::OnUse() {
  PlayerCamera* pc = PlayerCamera::main;
  Body* body = pc ? pc->body : nullptr;
  if (!body) return;
  Item* battery = body->GetItem(body->handSlot);
  if (!battery || !AsBattery(battery) || isFull()) return;
  const int slot = firstAvailable();
  // Dropping has to come first: it clears the parent, which Update would otherwise read as the
  // battery having been taken, and turns its physics back on for the joint.
  body->DropItem(battery);
  auto* joint = battery->gameObject()->AddComponent<eng::FixedJoint2D>();
  joint->SetFrequency(kJointFrequency);
  joint->SetAutoConfigureConnectedAnchor(false);
  // A holder without a target point uses the station's own position.
  const eng::Transform* target = targets[size_t(slot)] ? targets[size_t(slot)] : &transform();
  const eng::Vector3 at = target->position();
  joint->SetConnectedAnchor({at.x, at.y});  // no connected body: pinned to that point of the world
  joints[size_t(slot)] = joint;
  items[size_t(slot)] = battery;
  const eng::Vector3 me = transform().position();
  Sound::Play(kInsertClip, {me.x, me.y});
  if (!firstTime) return;
  firstTime = false;
  if (Talker* t = talker()) t->Talk(Locale::GetOther("rechargingstationcheer"), nullptr, false, false);
  if (eng::GameObject* go = Utils::Create(kGift, me.x, me.y))
    if (auto* gift = go->GetComponent<Item>()) {
      body->AutoPickUpItem(gift);
      // true empties the gift without spawning its battery as an extra item.
      if (auto* b = gift->GetComponent<BatteryItem>()) b->UnloadBattery(true);
    }
}

void BatteryRecharger::Update() {
  const float dt = eng::Time::deltaTime();
  for (int i = 0; i < 2; ++i) {
    Item* item = items[size_t(i)].get();
    const BatteryInfo* info = AsBattery(item);
    if (!item || !info) continue;
    // The rate depends on capacity: a battery of 100 gains 0.0135 a second and fills from empty in
    // about 74 seconds, one of 300 in about 222. The condition stops at 1.
    if (info->maxCharge > 0) item->condition = std::min(1.0f, item->condition + dt / info->maxCharge * kChargePerSecond);
    // Taken: the battery now sits in a slot or a container.
    if (item->transform().parent()) {
      // The joint sits on the battery's object and would keep tying it to the station's point if
      // it stayed.
      if (auto* j = joints[size_t(i)].get()) eng::Engine::Destroy(j);
      joints[size_t(i)] = nullptr;
      items[size_t(i)] = nullptr;
      const eng::Vector3 me = transform().position();
      Sound::Play(kInsertClip, {me.x, me.y});
    }
  }
}

void BatteryRecharger::OnDestroy() {
  // The joints belong to the battery objects and do not go with the station, so batteries still
  // held would stay pinned in place without this.
  for (auto& j : joints)
    if (auto* joint = j.get()) eng::Engine::Destroy(joint);
}
