#pragma once
// An amount of one liquid, in millilitres.
#include <string>

struct LiquidStack {
  std::string liquidId;
  float amount = 0;
  LiquidStack() = default;
  LiquidStack(std::string id, float ml) : liquidId(std::move(id)), amount(ml) {}
};
