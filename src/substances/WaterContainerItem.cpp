#include "substances/WaterContainerItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "items/Item.h"
#include "substances/Liquids.h"

Item* WaterContainerItem::item() const { return GetComponent<Item>(); }

float WaterContainerItem::Capacity() const {
  Item* it = item();
  if (!it) return 0;
  auto* info = dynamic_cast<const LiquidItemInfo*>(Item::TryGetItem(it->id));
  return info ? info->capacity : 0;
}

float WaterContainerItem::CurrentTotal() const {
  float t = 0;
  for (auto& s : stack) t += s.amount;
  return t;
}

float WaterContainerItem::SpaceLeft() const { return std::max(0.0f, Capacity() - CurrentTotal()); }

float WaterContainerItem::AmountOf(const std::string& id) const {
  for (auto& s : stack)
    if (s.liquidId == id) return s.amount;
  return 0;
}

bool WaterContainerItem::HasLiquid(const std::string& id) const {
  return std::any_of(stack.begin(), stack.end(), [&](const LiquidStack& s) { return s.liquidId == id; });
}

eng::Color WaterContainerItem::AverageColor() const {
  eng::Color c{0, 0, 0, 0};
  int n = 0;
  for (auto& s : stack) {
    auto it = Liquids::Registry().find(s.liquidId);
    if (it == Liquids::Registry().end()) continue;
    c = c + it->second.color;
    ++n;
  }
  return n ? c * (1.0f / static_cast<float>(n)) : eng::Color::clear();
}

std::vector<float> WaterContainerItem::CalculateDrain(float amount) const {
  std::vector<float> plan(stack.size(), 0.0f);
  float total = CurrentTotal();
  if (total <= 0 || amount <= 0) return plan;
  float take = std::min(amount, total);
  for (size_t i = 0; i < stack.size(); ++i) plan[i] = take * (stack[i].amount / total);
  return plan;
}

std::vector<float> WaterContainerItem::CalculateDrainSingleLiquid(const std::string& id, float max) const {
  std::vector<float> plan(stack.size(), 0.0f);
  for (size_t i = 0; i < stack.size(); ++i)
    if (stack[i].liquidId == id) plan[i] = std::min(stack[i].amount, max);
  return plan;
}

void WaterContainerItem::Drain(const std::vector<float>& plan) {
  for (size_t i = 0; i < stack.size() && i < plan.size(); ++i) stack[i].amount -= plan[i];
  std::erase_if(stack, [](const LiquidStack& s) { return s.amount < kMinStack; });
  UpdateCondition();
}

void WaterContainerItem::DrainAll() {
  stack.clear();
  UpdateCondition();
}

float WaterContainerItem::AddLiquid(const std::string& id, float amount) {
  float add = std::min(std::max(0.0f, amount), SpaceLeft());
  if (add <= 0) return 0;
  for (auto& s : stack)
    if (s.liquidId == id) {
      s.amount += add;
      UpdateCondition();
      return add;
    }
  stack.emplace_back(id, add);
  UpdateCondition();
  return add;
}

void WaterContainerItem::UpdateCondition() {
  Item* it = item();
  float cap = Capacity();
  if (it && cap > 0) it->condition = CurrentTotal() / cap;
}

void WaterContainerItem::Awake() {
  Item* it = item();
  if (!it) return;
  auto* info = dynamic_cast<const LiquidItemInfo*>(Item::TryGetItem(it->id));
  if (info && info->hasDefaultContents) stack = info->defaultContents;
  UpdateCondition();
}
