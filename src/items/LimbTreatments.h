#pragma once
// Use-on-limb actions of the dressings and limb treatments, registered with
// ItemActions before any catalogue build binds them.
#include <string>

#include "engine/core/Math.h"

class Limb;
class Item;

namespace limb_treatments {

// One wrapping dressing: what each 20-degree wrap step does to the limb.
struct BandageRow {
  const char* id;
  eng::Color minigameColour;
  bool spriteFirst;  // the wrap sprite goes on before the minigame starts
  float divisor;     // s = a / divisor
  float pain, bandageSlow, skinHeal, dislocation, boneHeal;  // multiples of s
  float disinfectionAdd;  // disinfectionTime += this * s
  float muscleOpSeconds;  // bruise kit: seconds of +1 muscle a second, per s
  float opiate;           // Painkillers.opiateAmount += this * s
  const char* wrapSprite;  // the picture put on the limb, by resource path
  eng::Color wrapTint;
};

// Seconds a dressing's picture stays on the limb.
constexpr float kDressingSpriteSeconds = 1000;

const BandageRow* FindBandage(const std::string& id);
// One callback call of the bandage minigame with value a (1/18 per step).
void BandageStep(const BandageRow& row, Limb* limb, Item* item, float a);

// Registers the dressings that start the bandage minigame (DressingMinigame.cpp).
void RegisterDressings();
// The tweezers' and wrenches' limb minigames.
void RegisterLimbMinigameTools();

// Registers every action of this family (called once by ItemActions).
void RegisterAll();

}  // namespace limb_treatments
