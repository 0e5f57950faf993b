/*
 * Start rolls whatever still carries its creation value, so a can restored from a save keeps its
 * contents. Eat then takes one bite of condition and applies the stored values and liquids to the
 * body.
 */
#include "items/NonDescriptCan.h"

#include <algorithm>

#include "body/Body.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "items/Item.h"
#include "substances/Liquids.h"

namespace {
const std::vector<std::string>& LiquidIds() {
  // Collected on the first call and kept, so liquids registered later are not picked.
  static const std::vector<std::string> ids = [] {
    std::vector<std::string> out;
    for (auto& [id, t] : Liquids::Registry()) out.push_back(id);
    return out;
  }();
  return ids;
}
bool Dangerous(const std::string& id) {
  const auto& d = Liquids::DangerList();
  return std::find(d.begin(), d.end(), id) != d.end();
}
}  // namespace

void NonDescriptCan::Start() {
  item = GetComponent<Item>();
  if (waterValue < 0) waterValue = eng::Random::Range(0.0f, 20.0f);
  // Fat, happiness and sickness can roll below zero, so their test for a missing roll lies far
  // outside the rolled range.
  if (fatValue < -90) fatValue = eng::Random::Range(-1.0f, 3.0f);
  if (happinessValue < -90) happinessValue = eng::Random::Range(-3.0f, 3.5f);
  if (sicknessValue < -90) sicknessValue = eng::Random::Range(-2.0f, 2.0f);
  if (foodValue < 0) foodValue = eng::Random::Range(0.0f, 20.0f);
  if (!liquidIds.empty()) return;
  const float u1 = eng::Random::value(), u2 = eng::Random::value(), u3 = eng::Random::value();
  // Each comparison adds 0 or 1: draws of 0.5, 0.6 and 0.2 give 1 + 1 + 0 + 1 = 3 liquids.
  const int n = 1 + (u1 < 0.66f) + (u2 < 0.5f) + (u3 < 0.33f);
  liquidWeights.clear();
  for (int i = 0; i < n; ++i) {
    std::string id;
    // Draws again until the liquid is not on the danger list, so at least one such liquid must
    // exist. The same liquid may come up twice.
    do id = Utils::PickRandom(LiquidIds());
    while (Dangerous(id));
    liquidIds.push_back(id);
    liquidWeights.push_back(eng::Random::Range(25.0f, 175.0f));
  }
}

void NonDescriptCan::Eat(Body* body) {
  if (!item) item = GetComponent<Item>();
  // Any condition above zero allows a full bite: the fifth starts at 0.196 and still gives
  // everything.
  if (!body || !item || !(item->condition > 0)) return;
  item->condition -= kBite;
  body->Eat(foodValue, fatValue, 0);
  body->Drink(waterValue);
  body->happiness += happinessValue;
  body->sicknessAmount += sicknessValue;
  // A save may carry lists of different lengths: only the pairs count.
  const size_t n = std::min(liquidIds.size(), liquidWeights.size());
  for (size_t i = 0; i < n; ++i) Liquids::Drink(liquidIds[i], liquidWeights[i], body);
  Sound::Play("eatFlesh", eng::Vector2(body->transform().position()));
}
