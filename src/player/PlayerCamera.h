#pragma once
// The player controller: the player's body and the view state that the body
// and health code reads (health panel, alerts, radial menu, threat music).
// Input handling, camera and screens build on this.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

#include "engine/core/Component.h"
#include "player/Shaker.h"

class Body;
class Item;
class WaterContainerItem;
namespace eng { class GameObject; }

class PlayerCamera : public eng::Component {
 public:
  static PlayerCamera* main;

  Body* body = nullptr;
  eng::GameObject* woundView = nullptr;  // health panel object; open while active
  eng::GameObject* brightnessPanel = nullptr;  // pause panel; the pause menu is open while it is active
  float threatMusicTime = 0;
  int currentThreatTheme = 0;  // drone number of the threat music
  bool radialOpen = false;
  float lastAttackCool = 0;
  bool didDeathScreen = false;      // the end screen has been started
  bool selfDestructActive = false;  // the self-destruct sequence runs
  bool isFreecam = false;  // the camera follows the console's free-camera position

  // The alert line: the text shows for 6 s; `important` keeps it at its upper place.
  void DoAlert(const std::string& text, bool important);
  const std::string& alertText() const { return alertText_; }
  bool alertImportant() const { return alertImportant_; }
  float alertTimeLeft() const { return alertTime_; }

  bool HealthPanelOpen() const;

  // --- What the body's events ask of the controller ---------------------------
  enum class SpeedType { Normal = 0, Fast = 1, SuperFast = 2, UnconsciousFast = 3, DyingFast = 4, Slowmo = 5, Paused = 6 };
  SpeedType curTimeScale = SpeedType::Normal;
  // The one way game code changes the engine's time scale.
  void SetTimeScale(SpeedType speed, bool switchSound, bool force);
  // Opens or closes the health panel.
  void ToggleWoundView(bool sound);
  eng::GameObject* craftingPanel = nullptr;  // open while active
  // Toggles the crafting panel (not while the health panel is open, the body is dead or a cutscene runs).
  void OpenCraftScreen();
  eng::Vector2 soundCannonPos{};
  float soundCannonWarnTime = 0;  // seconds the sound-cannon warning still shows
  void WarnSoundCannon(eng::Vector2 pos);
  eng::Routine FlashBrain();
  Shaker shaker;
  eng::GameObject* lastStandPanel = nullptr;  // shown while active
  eng::GameObject* mainCanvas = nullptr;      // the game's main interface canvas
  int caloriesConsumed = 0;
  float bonusAbber = 0;  // extra strength of the view's distortion pass

  // --- Inventory view state the item half reads --------------------------------
  Item* dragItem = nullptr;          // the item being dragged, if any
  Item* currentContainer = nullptr;  // the container whose contents are open
  // The worn items shown as cells, rebuilt by UpdateWearables.
  std::vector<Item*> wearableCells;
  // The pending pour (to, from) until the dialog confirms or cancels it.
  WaterContainerItem* transferTo = nullptr;
  WaterContainerItem* transferFrom = nullptr;

  void UpdateWearables();
  void StartLiquidTransfer(WaterContainerItem* to, WaterContainerItem* from);
  static void PlayBackpackSound();
  // Colour of the item-condition gradient at clamp01(condition), and its tag.
  static eng::Color ConditionToColor(float condition);
  static std::string ConditionToColorCode(float condition);
  static const char* EndColor() { return "</color>"; }
  // A picture's size: the sprite's pixels times pixelSize, scaled down so that
  // neither edge exceeds maxSize.
  static eng::Vector2 ImageSizeDelta(eng::Vector2 spritePixels, float pixelSize, float maxSize);
  // Hover name and description of an item (the placeholder name when it is not recognised).
  static std::pair<std::string, std::string> ItemHoverDescription(const Item* item);
  static float uiScale;                       // screen pixels per interface unit
  eng::Vector2 radialMenuCentre{};            // screen position of the radial menu's centre

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  std::string alertText_;
  bool alertImportant_ = false;
  float alertTime_ = 0;
};
