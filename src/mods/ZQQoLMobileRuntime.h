#pragma once
// The native quality-of-life mod: its gate, its options (all kept in the
// preferences, read through ZQPrefs on every get), the persistent runtime
// object with its sweeps, autosave, run timer and warning arrow, and the hooks
// the game calls at fixed points. Every hook is neutral while the gate is off.
// The mod manager switches the gate through ZQQoLMobileAdapter.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class Body;
class Container;
class Item;
class PlayerCamera;
class SoundCannon;
struct AttackInfo;
namespace eng {
class GameObject;
class Light2D;
class Material;
}  // namespace eng

class ZQQoLMobileAdapter {
 public:
  static bool Enabled();
  // Sets the gate; switching off removes the inventory additions. Then asks
  // the runtime for a light sweep on the next frame.
  static void Configure(bool enabled);
  // Moves loose items of the player's inventory slots into the containers the
  // player carries: the number packed, 0 without a container, -1 when packing
  // is not possible now (mod off, no conscious player, a session running).
  static int PackBodyInventory();
  // Lower is better: the smallest encumbrance first, then the most free weight.
  static float ContainerPackScore(float encumbranceMultiplier, float remainingWeight);

  // The container toolbar (ZQQoLContainerToolbar.cpp), kept by the manager's per-frame Tick.
  static void Tick();
  static bool CanSort(PlayerCamera* camera);
  static bool CanTransfer(PlayerCamera* camera);
  // "name", "weight" or "condition"; the same button again reverses the order.
  static void SortCurrent(const std::string& mode);
  // Reorders the container's items (favourites first); false changes nothing.
  static bool SortContents(Container* container, const std::string& mode, bool desc);
  static void TakeAll();
  static void StoreAll();
  // Undoes every inventory addition: the panel back at its origin, cells
  // ungrouped, the worn row in one line, the toolbar destroyed.
  static void RemoveToolbar();
  static eng::GameObject* Toolbar();
  // The toolbar's size and its height above the panel's top edge, in the panel's units.
  static constexpr eng::Vector2 kToolbarSize{620, 44};
  static constexpr float kToolbarRaise = 8;
  // Moves the toolbar left of the top right corner's readouts when its place would cover them.
  static void KeepToolbarClearOfTheCorner(PlayerCamera* cam);

  // Identical items of the open container in one cell with a count badge
  // (ZQQoLContainerStacks.cpp): the number of cells shown.
  static int ApplyContainerStacking(PlayerCamera* camera);
  static void EnsureStackBadge(eng::GameObject* cell, const std::string& key, int count, bool expanded,
                               PlayerCamera* camera);
  static void RestoreContainerStacking();
  static int StackedVisibleCount();
  // Holds the container's content panel at its place (the grid never scrolls).
  static void HandleContainerScroll(PlayerCamera* camera);
  static float ContainerMaxScroll(int itemCount) { (void)itemCount; return 0; }

  // The worn-items carousel once eight or more items are worn (ZQQoLWearableCarousel.cpp).
  static void HandleWearableCarousel(PlayerCamera* camera);
  // -1 without items, else (offset + visibleIndex) mod count, never negative.
  static int WearableCarouselIndex(int offset, int visibleIndex, int count);
  static void RestoreVanillaWearableLayout(PlayerCamera* camera, const std::vector<Item*>& worn);
  static void RestoreWearables();
  static void WearPrevious();
  static void WearNext();
  static int WearOffset();
  static eng::GameObject* WearNavigation();

 private:
  static void ResetContainerScroll();
};

class ZQQoLMobileRuntime : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ QoL Mobile Runtime";
  static constexpr const char* kCannonRemark = "..what's that noise?";
  static ZQQoLMobileRuntime* instance;

  static bool Active() { return ZQQoLMobileAdapter::Enabled(); }
  // "ZQQoL.Mobile." + option name.
  static std::string K(const std::string& option) { return "ZQQoL.Mobile." + option; }
  static bool B(const std::string& key, bool defaultValue);
  static void S(const std::string& key, bool value);

  // Options (setters write and save the store; clamps apply when writing).
  static bool Timer();
  static void SetTimer(bool on);
  static bool PauseOnUnfocus();
  static void SetPauseOnUnfocus(bool on);
  static bool Autosave();
  static void SetAutosave(bool on);
  static float AutosaveMinutes();
  static void SetAutosaveMinutes(float minutes);
  static bool LenientWater();
  static void SetLenientWater(bool on);
  static bool SoundCannonWarning();
  static void SetSoundCannonWarning(bool on);
  static bool AudioSafety();
  static void SetAudioSafety(bool on);
  static bool StartingSkillAllocation();
  static void SetStartingSkillAllocation(bool on);
  static int StartSTR();
  static void SetStartSTR(int level);
  static int StartRES();
  static void SetStartRES(int level);
  static int StartINT();
  static void SetStartINT(int level);
  static bool AnimalAttackAssist();
  static void SetAnimalAttackAssist(bool on);
  // "skipExitAnimation": the pause menu's give-up returns to the menu at once.
  static bool SkipExitAnimation();
  static void SetSkipExitAnimation(bool on);
  static bool DisableLineOfSight();
  // Re-arms the one-time clearing of the sight mask.
  static void SetDisableLineOfSight(bool on);
  // "uncraftedRecipesOnly": the crafting list leaves out recipes already made.
  static bool UncraftedRecipesOnly();
  // Rebuilds the crafting list when the panel is open.
  static void SetUncraftedRecipesOnly(bool on);
  // Plain key "radlinedisable", shared with the run settings.
  static bool DisableRadline();
  // Switching it on deactivates the current radiation line at once.
  static void SetDisableRadline(bool on);
  static bool AntiFlash();
  static void SetAntiFlash(bool on);
  static float LightScale();
  static void SetLightScale(float scale);
  static float EffectScale();
  static void SetEffectScale(float scale);

  // Lifecycle.
  static void Install();
  static void ApplySoon();
  // Only in the game scene of a single-player run with a player body.
  static bool CanMutateWorld();
  // "{0:00}:{1:00}:{2:00}" of whole seconds (hours unbounded).
  static std::string TimerText(int64_t seconds);
  // Where the run timer is drawn on a GUI screen of this size: the top right, below the HUD's
  // time-speed row.
  static eng::Rect TimerRect(eng::Vector2 screen);

  // Hooks called by the game.
  // `visible`, except that a made recipe is left out while active with the option on.
  static bool IncludeRecipe(bool visible, bool hasMadeBefore);
  // Harsh sounds quieter and the pitch capped; neutral unless active with the option on.
  static void ApplyAudioSafety(const std::string& soundId, float& volume, float& pitch);
  // After the frame's screen-effect values are written: scales them toward
  // neutral by EffectScale and caps the brain flash with AntiFlash.
  static void ApplyScreenEffectScale(PlayerCamera* camera);
  static void Scale(eng::Material* material, const char* property, float neutral, float amount);
  // Whether the caller rebuilds the sight mask this frame.
  static bool PrepareLineOfSight(PlayerCamera* camera);
  // The object whose distance counts for a pick-up: while active, the open
  // container's item when the item lies in it and that container is neither
  // held nor worn; else the item itself.
  static Item* PickupReachReference(Body* body, Item* item);
  // While active with the allocation on and no saved run continued, gives the
  // player's body the starting levels, each at the lower bound of its level;
  // once per body.
  static void ApplyStartingSkills(Body* body);
  // Melee aim assist: before a swing of the player's body, its look target
  // moves onto the nearest hittable creature in the swing's reach.
  static void AssistAnimalAttack(Body* body, const AttackInfo* attack);

  // Sweeps (public for the settings window and tests).
  void ApplyLights();
  void RestoreLights();
  void ScanSoundCannons();
  void DrawSoundCannonWarning();
  SoundCannon* WarningCannon() const { return warningCannon.get(); }
  // The base intensity recorded for a light, or -1.
  float OriginalIntensity(const eng::Light2D* light) const;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

  float nextSweep = 0, nextAutosave = 0, nextCannonSweep = 0;
  float lastCannonSpeech = -99;

 private:
  struct LightRecord {
    eng::Handle<eng::Light2D> light;
    float value = 0;
  };
  std::unordered_map<uint64_t, LightRecord> originalLights, appliedLights;
  eng::Handle<SoundCannon> warningCannon;
};
