/*
 * Keeps an item's liquids as a list of stacks and carries out drinking, pouring, injecting and
 * filling from the world. Each intake takes the same path: CalculateDrain makes a plan with one
 * entry per stack, RunShares runs the effects, and Drain subtracts the plan. Plan entries match
 * stacks by position, so a plan is only good for the list it was made from. Changes to the
 * contents end in UpdateCondition, which keeps the item's condition at the filled fraction.
 * Capacity and auto-fill are looked up in the item's catalogue record at each call.
 */
#include "substances/WaterContainerItem.h"

#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "engine/core/GameObject.h"
#include "items/Container.h"
#include "items/Item.h"
#include "substances/Liquids.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

namespace {
const LiquidItemInfo* Record(const Item* it) {
  // The cast gives null for an item whose record isn't a liquid one; callers then see capacity 0
  // and no auto-fill.
  return it ? dynamic_cast<const LiquidItemInfo*>(Item::TryGetItem(it->id)) : nullptr;
}
}  // namespace

// Falls back to a component lookup because the item field is null until Awake, and contents may be
// added before that.
Item* WaterContainerItem::itemComponent() const { return item ? item : GetComponent<Item>(); }

float WaterContainerItem::Capacity() const {
  const LiquidItemInfo* info = Record(itemComponent());
  return info ? info->capacity : 0;
}

bool WaterContainerItem::AutoFill() const {
  const LiquidItemInfo* info = Record(itemComponent());
  return info && info->autoFill;
}

float WaterContainerItem::CurrentTotal() const {
  float t = 0;
  for (auto& s : stack) t += s.amount;
  return t;
}

// Awake adds default contents without a capacity check, so the total can exceed the capacity; the
// space then reads 0, not negative.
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
  if (stack.empty()) return eng::Color::clear();
  eng::Color c{1, 1, 1, 1};
  const auto& reg = Liquids::Registry();
  for (size_t i = 0; i < stack.size(); ++i) {
    auto it = reg.find(stack[i].liquidId);
    // If the first stack's liquid is unregistered, the blend starts from white instead.
    if (it == reg.end()) continue;
    const eng::Color lc = it->second.color;
    if (i == 0) {
      c = lc;
      continue;
    }
    const float first = stack[0].amount;
    // With 100 mL in the first stack, 50 mL of a later liquid moves the colour a quarter of the
    // way (50 / 100 * 0.5), and 200 mL or more replaces it. An empty first stack gives 1, avoiding
    // a division by zero.
    const float t = first > 0 ? std::clamp(stack[i].amount / first * 0.5f, 0.0f, 1.0f) : 1.0f;
    c = {c.r + (lc.r - c.r) * t, c.g + (lc.g - c.g) * t, c.b + (lc.b - c.b) * t, c.a + (lc.a - c.a) * t};
  }
  return c;
}

std::vector<float> WaterContainerItem::CalculateDrain(float amount) const {
  std::vector<float> plan(stack.size(), 0.0f);
  float total = CurrentTotal();
  // Guards the division by total below. The zero plan still has one entry per stack, so Drain
  // accepts it.
  if (total <= 0 || amount <= 0) return plan;
  float take = std::min(amount, total);
  // Taking 200 mL from stacks of 300 and 100 gives 200 / 400 * 300 = 150 and 50.
  for (size_t i = 0; i < stack.size(); ++i) plan[i] = take / total * stack[i].amount;
  return plan;
}

std::vector<float> WaterContainerItem::CalculateDrainSingleLiquid(const std::string& id, float max) const {
  std::vector<float> plan(stack.size(), 0.0f);
  if (max <= 0) return plan;
  for (size_t i = 0; i < stack.size(); ++i)
    if (stack[i].liquidId == id) plan[i] = std::min(stack[i].amount, max);
  return plan;
}

void WaterContainerItem::Drain(const std::vector<float>& plan) {
  if (plan.size() != stack.size()) return;
  for (size_t i = 0; i < stack.size(); ++i) stack[i].amount -= plan[i];
  // Clears away remnants: 100 mL drained by 99.6 leaves 0.4, which goes. Small stacks the plan
  // didn't touch go too. Erasing shifts positions, so a plan must not be used twice.
  std::erase_if(stack, [](const LiquidStack& s) { return s.amount < kMinStack; });
  UpdateCondition();
}

void WaterContainerItem::DrainAll() {
  stack.clear();
  UpdateCondition();
}

float WaterContainerItem::AddLiquid(const std::string& id, float amount) {
  if (id.empty()) return 0;
  float add = std::min(SpaceLeft(), amount);
  // A full container or a non-positive amount stops here, so no empty stack is created. With 450
  // of 500 mL held, adding 200 adds 50.
  if (!(add > 0)) return 0;
  auto it = std::find_if(stack.begin(), stack.end(), [&](const LiquidStack& s) { return s.liquidId == id; });
  if (it != stack.end())
    it->amount += add;
  else
    stack.emplace_back(id, add);
  UpdateCondition();
  return add;
}

void WaterContainerItem::UpdateCondition() {
  Item* it = itemComponent();
  float cap = Capacity();
  // Without a capacity the condition is left as it was, which also avoids dividing by zero.
  if (it && cap > 0) it->condition = CurrentTotal() / cap;
}

template <class Fn>
void WaterContainerItem::RunShares(const std::vector<float>& plan, Fn&& fn) {
  const std::vector<LiquidStack> held = stack;
  const auto& reg = Liquids::Registry();
  // Walks the copy, so positions still match the plan if an effect changes the stack. A liquid
  // missing from the registry has no effect here.
  for (size_t i = 0; i < held.size() && i < plan.size(); ++i) {
    auto it = reg.find(held[i].liquidId);
    if (it != reg.end()) fn(it->second, plan[i]);
  }
}

void WaterContainerItem::Drink(Body* body, float amount, const std::string& sound) {
  if (!body || stack.empty()) return;
  const std::vector<float> plan = CalculateDrain(amount);
  RunShares(plan, [&](const LiquidType& t, float ml) {
    if (t.onDrink) t.onDrink(ml, body);
  });
  // Drained only after the effects, which therefore see the container as it was before the intake.
  Drain(plan);
  if (!sound.empty() && body->gameObject())
    Sound::Play(sound, eng::Vector2(body->gameObject()->transform().position()));
}

void WaterContainerItem::ApplyToLimb(Limb* limb, float amount) {
  if (!limb || stack.empty()) return;
  const std::vector<float> plan = CalculateDrain(amount);
  if (!limb->prostheticInfo.hasProsthetic)
    RunShares(plan, [&](const LiquidType& t, float ml) {
      if (t.healthUsable && t.onHealthUse) t.onHealthUse(ml, limb);
    });
  Drain(plan);
}

void WaterContainerItem::Inject(Limb* limb, float amount) {
  if (!limb || stack.empty()) return;
  const std::vector<float> plan = CalculateDrain(amount);
  Body* body = limb->body;
  RunShares(plan, [&](const LiquidType& t, float ml) {
    if (body) {
      // At injectionSickness 2, a 10 mL share adds 2 * 0.35 * 10 = 7 sickness and lowers viscosity
      // by 0.2. Both apply even to a liquid that isn't injectable. A limb without a body skips
      // this part only.
      if (t.injectionSickness > 0) body->sicknessAmount += t.injectionSickness * 0.35f * ml;
      // Once per liquid and injection, whatever the amount.
      body->bloodViscosity -= t.injectionSickness * 0.1f;
    }
    if (t.injectable && t.onHealthUse) t.onHealthUse(ml, limb);
  });
  Drain(plan);
}

void WaterContainerItem::Awake() {
  // Set first, since the default contents below are looked up through it.
  item = GetComponent<Item>();
  // Contents given before creation completed (a load, a crafted result) stay.
  if (stack.empty())
    if (const LiquidItemInfo* info = Record(item); info && info->hasDefaultContents)
      for (const LiquidStack& s : info->defaultContents) stack.emplace_back(s.liquidId, s.amount);
  UpdateCondition();
}

void WaterContainerItem::Start() {
  if (!item) item = GetComponent<Item>();
  // Sets the condition again, overriding whatever value it was given since Awake.
  UpdateCondition();
}

void WaterContainerItem::Update() { TryAutoFill(); }

void WaterContainerItem::TryAutoFill() {
  // Stored inside a container item: never.
  if (eng::GameObject* p = gameObject()->parent(); p && p->GetComponent<Container>()) return;
  // Runs on every update, so full containers and those without auto-fill leave before the world is
  // looked at.
  if (!(SpaceLeft() > 0) || !AutoFill()) return;
  WorldGeneration* w = WorldGeneration::world;
  FluidManager* fm = FluidManager::main;
  Item* it = itemComponent();
  if (!w || !fm || !fm->gridExists() || !it || !(it->condition < 1)) return;
  const eng::Vector2 pos(transform().position());
  const eng::Vector2Int cell = w->WorldToBlockPos(pos);
  // The position may lie outside the fluid grid, so the cell is checked before it is read.
  if (cell.x < 0 || cell.y < 0 || cell.x >= fm->width() || cell.y >= fm->height()) return;
  const uint8_t kind = fm->GetLiquid(cell.x, cell.y);
  if (kind == 0) return;
  const auto& ids = FluidManager::WorldFluidToLiquidID();
  auto id = ids.find(kind);
  if (id == ids.end()) return;
  // The cell is emptied only if something went in, so a refused liquid stays in the world. It is
  // emptied whole even when just 50 of the 200 mL fitted.
  if (AddLiquid(id->second, kAutoFillMl) > 0) fm->SetLiquid(cell.x, cell.y, 0);
}
