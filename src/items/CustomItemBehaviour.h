#pragma once
// An item's own per-frame behaviour, chosen by its id. The use actions only
// switch its state and data. Here: the flashlight's and the emergency
// light's modes (aimed at the pointer while held, the light and the battery
// drain following the mode), the liquid centrifuge's cooldown and the
// dynamite's explosion; the other items' behaviours in
// CustomItemBehaviourItems.cpp.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class Body;
class InventorySlot;
class Item;
class Limb;

class CustomItemBehaviour : public eng::Component {
 public:
  static constexpr float kDynamiteRange = 18;
  static constexpr float kDynamiteStructuralDamage = 2000;

  // Flashlight 0 off, 1 full, 2 half, 3 strobe; emergency light 0 off, 1 on.
  int state = 0;
  // The centrifuge's cooldown seconds; the dynamite's lit flag (1).
  std::vector<float> data;
  Item* item = nullptr;

  static constexpr float kCryoRange = 8;
  // The ids that carry this behaviour (their templates add it).
  static bool HasBehaviour(const std::string& id);

  void DynamiteExplode();
  // The cryogenic core's burst: freezes magma around it and chills the player nearby.
  void CryoActivate();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void AimAtPointer(float offset);
  void LightMode(float intensity, float decay);
  void UpdateOtherItems();
  void Jetpack(Limb* wornOn, Body* body);
  void BulbInMouth(InventorySlot& mouth, Body& body);
};
