#pragma once
// The liquid container of an item: one stack per liquid id, nothing mixed;
// the item's condition follows total / capacity. A loose container fills
// itself from the world liquid cell it lies in.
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
  static constexpr float kAutoFillMl = 200;  // taken from one world liquid cell

  std::vector<LiquidStack> stack;
  Item* item = nullptr;
  bool hasSprite = false;
  std::string fillSprite;

  float Capacity() const;
  bool AutoFill() const;
  float CurrentTotal() const;
  float SpaceLeft() const;
  float AmountOf(const std::string& id) const;
  bool HasLiquid(const std::string& id) const;
  // The first registered liquid's colour, blended toward each later one by
  // half its amount relative to the first stack's.
  eng::Color AverageColor() const;

  // Per stack, the millilitres to take so that min(amount, total) is taken in proportion.
  std::vector<float> CalculateDrain(float amount) const;
  std::vector<float> CalculateDrainSingleLiquid(const std::string& id, float max) const;
  // Carries out a plan; a plan of another length (the contents changed since) is ignored.
  void Drain(const std::vector<float>& plan);
  void DrainAll();
  // Adds up to the free space to that liquid's stack; returns what was added
  // (0 for an empty id, which is how magma is refused).
  float AddLiquid(const std::string& id, float amount);
  void UpdateCondition();

  // The body drinks `amount` mL of the mix: each registered liquid's drink
  // effect runs with its share; the sound plays at the body. Nothing at all
  // from an empty container.
  void Drink(Body* body, float amount, const std::string& sound);
  // Pours `amount` mL of the mix onto the limb: each health-usable liquid's
  // limb effect runs with its share unless the limb is a prosthesis; the
  // shares are drained either way.
  void ApplyToLimb(Limb* limb, float amount);
  // Injects `amount` mL of the mix: every registered liquid's injection
  // sickness reaches the body, injectable ones run their limb effect.
  void Inject(Limb* limb, float amount);

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Item* itemComponent() const;
  // The effects of one intake, run on a copy of the contents (an effect may
  // change this container) before the plan is drained.
  template <class Fn>
  void RunShares(const std::vector<float>& plan, Fn&& fn);
  void TryAutoFill();
};
