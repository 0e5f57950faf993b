// The item half of Body: using, combining, the body's item conditions,
// the weight total and the story's cargo.
#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics2D.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody2D.h"
#include "items/AmmoScript.h"
#include "items/Container.h"
#include "items/GunScript.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "substances/WaterContainerItem.h"
#include "world/WorldGeneration.h"

// The held item's action runs only with brainHealth above 0, consciousness above 30 and both
// usable flags set; every other case, an empty hand included, ends in DoUnarmedAttack.
void Body::UseItemInHand() {
  if (brainHealth > 0 && consciousness > 30) {
    if (Item* it = GetItem(handSlot)) {
      const ItemInfo& s = it->Stats();
      if (s.usable && s.usableWithLMB) {
        // Read at the moment of use: mods swap some rows' actions at run time.
        if (auto action = s.useAction) action(this, it);
        // Leaves even when the row has no useAction, so such an item does not turn into an unarmed
        // attack.
        return;
      }
    }
  }
  DoUnarmedAttack();
}

// Unlike UseItemInHand, this checks neither consciousness nor usableWithLMB.
void Body::UseItem(Item* item) {
  if (!item) return;
  const ItemInfo& s = item->Stats();
  if (!s.usable) return;
  if (auto action = s.useAction) action(this, item);
}

bool Body::allowUseItem() const {
  float th = totalHappiness();
  if (th > -20) return true;
  float roll = eng::Random::value();
  if (roll >= 1.0f) roll = 0.9999999f;  // a draw in [0, 1)
  // The curve gives the chance of refusal: at 0.3, draws below 0.3 refuse, about three in ten. At
  // 1 every draw refuses, because roll stays below 1.
  return roll >= depressionChanceCurve.Evaluate(th);
}

// Climbing skips the speed test. Otherwise the body must be grounded at speed 2 or less, and a
// missing rb counts as speed 0.
bool Body::canPlaceBlock() const {
  float speed = rb ? rb->velocity().magnitude() : 0.0f;
  return (speed <= 2 && grounded) || onClimbable;
}

bool Body::canRead() const { return !mindWipe && charType != 2 && skills.INT > 4; }

// A missing limb counts as unusable, while a single limb with force of 0.08 or more makes the
// result false.
bool Body::bothHandsUnusable() const {
  Limb* a = limb(5);
  Limb* b = limb(8);
  return (!a || a->totalForce() < 0.08f) && (!b || b->totalForce() < 0.08f);
}

// Argument order matters: it1 receives and it2 supplies, so a gun passes the ammo rule only as
// it1.
bool Body::CanCombine(Item* it1, Item* it2) const {
  if (!it1 || !it2) return false;
  const ItemInfo& a = it1->Stats();
  const ItemInfo& b = it2->Stats();
  if (a.combineable && b.combineable && it1->condition > 0 && it2->condition > 0 && it1->id == it2->id) return true;
  if ((it1->GetComponent<AmmoScript>() || it1->GetComponent<GunScript>()) && it2->GetComponent<AmmoScript>()) return true;
  return it1->GetComponent<WaterContainerItem>() && it2->GetComponent<WaterContainerItem>();
}

namespace {
// An item grown too heavy for the bag it lies in drops out of it.
void UnloadIfOverloaded(Item* it) {
  Container* c = nullptr;
  // The lookup has to succeed before c is read, so an item lying in no container is left alone.
  if (it && it->TryGetParentContainer(c) && (c->AboveHoldingWeight() || it->totalWeight() > c->maxWeightPerItem))
    c->UnloadItem(it, nullptr);
}
}  // namespace

void Body::CombineItems(Item* it1, Item* it2) {
  if (!CanCombine(it1, it2)) return;
  if (auto* gun = it1->GetComponent<GunScript>(); gun && it2->GetComponent<AmmoScript>()) {
    gun->LoadMag(it2->GetComponent<AmmoScript>());
    return;
  }
  if (auto* mag = it1->GetComponent<AmmoScript>(); mag && it2->GetComponent<AmmoScript>()) {
    mag->LoadRound(it2->GetComponent<AmmoScript>());
    return;
  }
  auto* w1 = it1->GetComponent<WaterContainerItem>();
  auto* w2 = it2->GetComponent<WaterContainerItem>();
  // Only the same-id rule of CanCombine can lead here, so both conditions are above 0.
  if (!(w1 && w2)) {
    // Tops it1 up to 1 at most. Conditions 0.7 and 0.5 give t = min(0.3, 0.5) = 0.3 and end at 1.0
    // and 0.2; 0.4 and 0.5 end at 0.9 and 0.
    float t = std::min(1 - it1->condition, it2->condition);
    it1->condition += t;
    it2->condition -= t;
    CreateCloudMini(it1->transform().position());
    Sound::Play("combine", transform().position());
    UnloadIfOverloaded(it1);
    return;
  }
  // A crafting bottle cannot be the receiver, though it may still be the source.
  if (w1->SpaceLeft() > 0 && it1->id != "craftingbottle" && PlayerCamera::main)
    PlayerCamera::main->StartLiquidTransfer(w1, w2);
}

void Body::CombineLiquids(WaterContainerItem* wat1, WaterContainerItem* wat2, float amt) {
  if (!wat1 || !wat2) return;
  // Caps the pour at the receiver's free space: with 200 free, a request for 500 asks the source
  // for 200.
  float amount = std::min(wat1->SpaceLeft(), amt);
  std::vector<float> plan = wat2->CalculateDrain(amount);
  // Note the liquids before draining: draining may drop stacks.
  std::vector<std::pair<std::string, float>> moved;
  for (size_t i = 0; i < plan.size() && i < wat2->stack.size(); ++i) moved.emplace_back(wat2->stack[i].liquidId, plan[i]);
  wat2->Drain(plan);
  for (auto& [id, ml] : moved) wat1->AddLiquid(id, ml);
  UnloadIfOverloaded(wat1->GetComponent<Item>());
  Sound::Play("waterpour", transform().position());
}

float Body::GetTotalEncumberance() const {
  float total = 0;
  auto add = [&](Item* it) {
    total += it->totalWeight();
    if (Container* c = it->container()) total += c->GetEncumberance();
  };
  for (Item* it : GetAllItems()) add(it);
  for (Item* it : GetAllWearables()) add(it);
  return total;
}

void Body::EmbedCargo() {
  hasCargo = true;
  if (cargo) cargo->SetActive(true);
  Sound::Play("gore", transform().position(), false, false);
  // Existing bleeding is cut before the new wound is added, so the wound keeps its full 15: a
  // DownTorso bleedAmount of 10 drops to 2, then rises to 17.
  for (Limb* l : limbs)
    if (l) l->bleedAmount *= 0.2f;
  internalBleeding *= 0.2f;
  radiationSickness *= 0.25f;
  if (Limb* low = limb(Body::LimbNum::DownTorso)) {
    low->skinHealth = 20;
    low->muscleHealth = 20;
    low->pain += 80;
    low->bleedAmount += 15;
  }
  Ragdoll();
  shock = 50;
  // The story's remarks on layer 9 come with the speaking characters.
}

// Undoes only the flag and the visible object; the wounds and shock from EmbedCargo remain.
void Body::RemoveCargo() {
  hasCargo = false;
  if (cargo) cargo->SetActive(false);
}
