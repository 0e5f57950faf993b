#pragma once
// The liquid registry: every liquid a container can hold or a body can drink,
// by id, with its drink and limb effects; built once per process on first use.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/OrderedMap.h"
#include "items/ItemInfo.h"

class Body;
class Limb;

struct LiquidType {
  std::string id;
  // Key of the display name in the "other" locale table; the description
  // key is this + "dsc".
  std::string localeName;
  eng::Color color{0, 0, 0, 0};  // colour in containers, hover texts and pour dialogs
  float valuePerLiter = 0;        // trade value per litre
  // Invoked with (millilitres, body) when the liquid is drunk.
  std::function<void(float, Body*)> onDrink;
  // Invoked with (millilitres, limb) when applied to or injected into a limb.
  std::function<void(float, Limb*)> onHealthUse;
  bool healthUsable = false;  // applied from outside (poured, rubbed, sprayed)
  bool injectable = false;
  // The name is the item name of the id instead of localeName (mod rows).
  bool localeFromItem = false;
  float injectionSickness = 1;  // sickness weight when injected
  std::vector<CraftingQuality> qualities;  // offered per millilitre

  // The qualities scaled to ml millilitres, as a fresh list.
  std::vector<CraftingQuality> GetScaledQualities(float ml) const;
};

class Liquids {
 public:
  // Built on first use; enumerates in the table's order (the mystery can's
  // draws by index depend on it).
  static eng::OrderedMap<std::string, LiquidType>& Registry();
  // Liquids random contents never include.
  static const std::vector<std::string>& DangerList();
  static bool LiquidExists(const std::string& id);
  // Runs the liquid's drink effect; false for an unknown id.
  static bool Drink(const std::string& id, float ml, Body* body);
  // The stimulants' per-second steps on a limb's body; each reads its own
  // timer ("highgradestimulant", "midgradestimulant", "lowgradestimulant").
  static void HighGradeStimulantStep(Limb* limb);
  static void MidGradeStimulantStep(Limb* limb);
  static void LowGradeStimulantStep(Limb* limb);
};
