#pragma once
// The native quality-of-life mod's gate and the options the core services
// ask about. The mod manager switches the gate through ZQQoLMobileAdapter.
#include <string>

class Body;
class Item;
struct AttackInfo;

class ZQQoLMobileAdapter {
 public:
  static bool Enabled();
  static void Configure(bool enabled);
};

class ZQQoLMobileRuntime {
 public:
  static bool Active() { return ZQQoLMobileAdapter::Enabled(); }
  // "ZQQoL.Mobile." + option name.
  static std::string K(const std::string& option) { return "ZQQoL.Mobile." + option; }
  static bool AudioSafety();
  static void SetAudioSafety(bool on);
  static bool LenientWater();
  static void SetLenientWater(bool on);
  // "skipExitAnimation": the pause menu's give-up returns to the menu at once.
  static bool SkipExitAnimation();
  static void SetSkipExitAnimation(bool on);
  // "uncraftedRecipesOnly": the crafting list leaves out recipes already made.
  static bool UncraftedRecipesOnly();
  // Rebuilds the crafting list when the panel is open.
  static void SetUncraftedRecipesOnly(bool on);
  // `visible`, except that a made recipe is left out while active with the option on.
  static bool IncludeRecipe(bool visible, bool hasMadeBefore);
  // Harsh sounds quieter and the pitch capped; neutral unless active with the option on.
  static void ApplyAudioSafety(const std::string& soundId, float& volume, float& pitch);
  // The object whose distance counts for a pick-up: while active, the open
  // container's item when the item lies in it and that container is neither
  // held nor worn; else the item itself.
  static Item* PickupReachReference(Body* body, Item* item);

  // Starting skill allocation: a new run's player starts with these levels.
  static bool StartingSkillAllocation();
  static int StartSTR();
  static int StartRES();
  static int StartINT();
  // While active with the allocation on and no saved run continued, gives the
  // player's body the starting levels, each at the lower bound of its level;
  // once per body.
  static void ApplyStartingSkills(Body* body);

  // Melee aim assist: before a swing of the player's body, its look target
  // moves onto the nearest hittable creature in the swing's reach.
  static bool AnimalAttackAssist();
  static void SetAnimalAttackAssist(bool on);
  static void AssistAnimalAttack(Body* body, const AttackInfo* attack);
};
