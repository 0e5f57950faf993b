#pragma once
// The liquid container of an item: one stack per liquid id, nothing mixed;
// the item's condition follows total / capacity.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "substances/LiquidStack.h"

class Item;
class Body;
class Limb;

class WaterContainerItem : public eng::Component {
 public:
  static constexpr float kMinStack = 0.5f;  // stacks below this are dropped

  std::vector<LiquidStack> stack;
  bool hasSprite = false;
  std::string fillSprite;

  float Capacity() const;
  float CurrentTotal() const;
  float SpaceLeft() const;
  float AmountOf(const std::string& id) const;
  bool HasLiquid(const std::string& id) const;
  eng::Color AverageColor() const;

  // Per stack, the millilitres to take so that min(amount, total) is taken in proportion.
  std::vector<float> CalculateDrain(float amount) const;
  std::vector<float> CalculateDrainSingleLiquid(const std::string& id, float max) const;
  void Drain(const std::vector<float>& plan);
  void DrainAll();
  // Adds up to the free space to that liquid's stack; returns what was added.
  float AddLiquid(const std::string& id, float amount);

  // Pours `amount` mL of the mix onto the limb: each health-usable liquid's
  // limb effect runs with its share unless the limb is a prosthesis; the
  // shares are drained either way.
  void ApplyToLimb(Limb* limb, float amount);

  void Awake() override;

 private:
  Item* item() const;
  void UpdateCondition();
};
