/*
 * Limits and display settings come from the constructor, while contents, weight and encumbrance
 * are worked out from the child objects on each call. Nothing is cached, so a change of parent
 * shows at once.
 */
#pragma once
// An item that stores other items as its child objects, within a total and a
// per-item weight limit and an optional tag filter.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class Item;
class Body;
namespace eng { class GameObject; }

class Container : public eng::Component {
 public:
  static constexpr float kWeightTolerance = 0.001f;
  static constexpr float kMaxLoadDistance = 10.0f;
  static constexpr float kUnloadLift = 1.5f;

  float maxWeight = 0;
  float maxWeightPerItem = 0;
  // Scales the contents' weight for the carrier without touching the limits. The gravity bag sets
  // it to 0 while charged.
  float encumberanceMult = 1;
  Item* mItem = nullptr;
  bool playedBreakSound = false;
  bool didAwake = false;
  // When true, loaded items stay drawn, turned half round at the container's sorting order.
  bool itemsVisible = false;
  // Empty means no filter.
  std::vector<std::string> tagRestriction;

  Container() = default;
  Container(float maxW, float maxPerItem, bool visible = false, std::vector<std::string> tags = {},
            float encumbrance = 1)
      : maxWeight(maxW), maxWeightPerItem(maxPerItem), encumberanceMult(encumbrance), itemsVisible(visible),
        tagRestriction(std::move(tags)) {}

  int itemCount() const;
  int GetActualItemCount() const;
  float GetHoldingWeight() const;
  // Compares with the limit after Awake has added the tolerance.
  bool AboveHoldingWeight() const { return GetHoldingWeight() > maxWeight; }
  float GetEncumberance() const { return GetHoldingWeight() * encumberanceMult; }
  std::vector<Item*> Contents() const;

  bool CanHoldItem(const Item* item) const;
  void LoadItem(Item* item);
  void UnloadItem(Item* item, Body* body = nullptr);
  void UnloadAllItems();
  void ContainerBroke();
  static void UpdateItemLight(eng::GameObject* object, bool inContainer);

  void Awake() override;

 private:
  void TakeOut(Item* item);
};
