#pragma once
// The liquid registry: every liquid a container can hold or a body can drink,
// by id. The substances subsystem gives each liquid its drink effect.
#include <functional>
#include <map>
#include <string>

class Body;

struct LiquidType {
  std::string id;
  // Invoked with (millilitres, body) when the liquid is drunk; none for
  // liquids without an effect yet.
  std::function<void(float, Body*)> onDrink;
};

class Liquids {
 public:
  // Built on first use, in id order.
  static std::map<std::string, LiquidType>& Registry();
  static bool LiquidExists(const std::string& id);
  // Runs the liquid's drink effect; false for an unknown id.
  static bool Drink(const std::string& id, float ml, Body* body);
};
