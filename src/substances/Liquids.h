#pragma once
// The liquid registry: every liquid a container can hold or a body can drink,
// by id. The substances subsystem gives each liquid its drink effect.
#include <functional>
#include <map>
#include <string>

class Body;
class Limb;

struct LiquidType {
  std::string id;
  // Invoked with (millilitres, body) when the liquid is drunk; none for
  // liquids without an effect yet.
  std::function<void(float, Body*)> onDrink;
  float valuePerLiter = 0;    // trade value per litre
  bool healthUsable = false;  // can be applied to a limb
  bool injectable = false;
  float r = 0.5f, g = 0.6f, b = 0.9f, a = 0.8f;  // colour in containers
  // Invoked with (millilitres, limb) when applied to or injected into a limb.
  std::function<void(float, Limb*)> onHealthUse;
};

class Liquids {
 public:
  // Built on first use, in id order.
  static std::map<std::string, LiquidType>& Registry();
  static bool LiquidExists(const std::string& id);
  // Runs the liquid's drink effect; false for an unknown id.
  static bool Drink(const std::string& id, float ml, Body* body);
};
