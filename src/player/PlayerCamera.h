#pragma once
// The player controller: the component of the game scene's main camera. It
// spawns the chosen character, owns the time scale, turns input into the
// body's intents, moves the camera, feeds the screen effects and the line of
// sight, and holds the view state that body and item code read.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Gradient.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/sprite/Sprite.h"
#include "player/Shaker.h"

class Body;
class Limb;
class Item;
class WaterContainerItem;
class VisionMask;
class Container;
class InvButton;
class UsableObject;
class Recipe;
enum class RecipeCategory;
class BuildingEntity;
class TraderScript;
namespace eng {
class Sprite;
class Collider2D;
class GameObject;
class Material;
class Texture;
class SpriteRenderer;
class AudioSource;
class LineRenderer;
namespace ui {
class Image;
class Text;
class RectTransform;
class InputField;
class ScrollRect;
class Button;
struct RaycastResult;
}
}

class PlayerCamera : public eng::Component {
 public:
  enum class SpeedType { Normal = 0, Fast = 1, SuperFast = 2, UnconsciousFast = 3, DyingFast = 4, Slowmo = 5, Paused = 6 };
  enum class UISoundType {
    Click = 0, MiniClick = 1, Close = 2, HealthPanelOn = 3, InventoryOpen = 4, InventoryClose = 5, Deny = 6, Time = 7
  };

  static PlayerCamera* main;

  // --- Settings-backed statics: written only by their settings' apply actions --
  static bool alwaysExpandDescriptions;  // "alwaysexpand"
  static float inventoryUseLeniency;     // "inventoryuseleniency"
  static bool autoJump;                  // "autojump"
  static bool clearerRecipes;            // "clearerrecipes"
  static int lineOfSightRes;             // "lineofsightcount"
  static float screenShakeMult;          // "screenshake" (nothing reads it)
  static float brightness;               // "brightness"
  static bool fastCam;                   // "fastcamera"
  // Registers the apply targets of the settings above and of "pixelate".
  static void RegisterSettingsTargets();

  // The object templates of the three characters ("Special/Characters/...").
  static constexpr const char* kCharacterTemplates[3] = {"Special/Characters/Experiment", "Special/Characters/Zazav",
                                                         "Special/Characters/Dune"};
  static void RegisterCharacterTemplates();
  static void UnregisterCharacterTemplates();
  // The game scene's camera object: camera, controller, vision mask and screen passes.
  static PlayerCamera* CreateGameSceneCamera();

  Body* body = nullptr;
  eng::GameObject* woundView = nullptr;        // health panel object; open while active
  eng::GameObject* brightnessPanel = nullptr;  // pause panel; the pause menu is open while it is active
  eng::GameObject* craftingPanel = nullptr;    // open while active
  eng::GameObject* tradeMenu = nullptr;        // open while active
  eng::GameObject* itemCustomizer = nullptr;   // open while active
  eng::GameObject* lastStandPanel = nullptr;   // shown while active
  eng::GameObject* mainCanvas = nullptr;       // the game's main interface canvas
  int caloriesConsumed = 0;
  bool pixelPerfectEnabled = false;            // the "pixelate" setting, as last applied

  // --- Frame fields ------------------------------------------------------------
  float speed = 10;
  Shaker shaker;
  std::vector<eng::Vector2> lineOfSightPoints;
  int zqLastCursor = -1;
  SpeedType curTimeScale = SpeedType::Normal;
  int cursor = 0;
  float zoomTime = 0;
  float threatMusicTime = 0;
  int currentThreatTheme = 0;
  float pinnedRecipeUpdateTime = 0;
  bool previousRadialOpen = false;
  bool radialOpen = false;
  bool selfDestructActive = false;  // the self-destruct sequence runs
  bool didDeathScreen = false;      // the end screen has been started
  bool wasUnconscious = false;
  std::vector<bool> showInfection;
  float globalMuteTime = 0;
  float lastAttackCool = 0;

  // --- World aids -------------------------------------------------------------------
  static constexpr const char* kWindClip = "Sounds/wind";
  static constexpr const char* kUnderWaterClip = "Sounds/underwater";
  eng::SpriteRenderer* placeSquare = nullptr;     // the placement ghost
  eng::SpriteRenderer* soundCannonWarn = nullptr;  // the arrow toward a firing sound cannon
  eng::AudioSource* windSource = nullptr;
  eng::AudioSource* underWaterSource = nullptr;
  float windvol = 0, windpitch = 0;
  void BuildWorldAids();
  void HandleBlockPlaceGhost();
  void HandleSoundCannonWarning();
  void HandleAmbientSound();
  // The system pointer shows this frame's `cursor` picture (pressed while a use key is held).
  void HandleCursorIcon();
  // The world's low-pass cutoff for the body's hearing, consciousness, brain and water.
  static float SoundCutoff(const Body& b);

  // --- Input ------------------------------------------------------------------
  float timeHeldThrow = 0;
  bool wantsJumpInput = false;
  bool blockItemUsage = false;

  // --- Camera and shaders ------------------------------------------------------
  std::optional<eng::Vector2> customLookPos;
  bool isFreecam = false;  // the camera follows the console's free-camera position
  std::shared_ptr<eng::Material> mainScreenPass, damagePass, bonusPass, blurPass;
  float dirMultSmooth = 0, painSmooth = 0, painbeatTime = 0, satSmooth = 0, dropletAmount = 0, dropletSmooth = 0;
  float hungerSmooth = 0, thirstSmooth = 0, sickSmooth = 0, waterSmooth = 0, coldSmooth = 0, dirtSmooth = 0;
  float sadSmooth = 0, oxySmooth = 0;
  float bonusAbber = 0;  // extra strength of the view's distortion pass
  float irradiateIntensity = 0;
  eng::Color dropletColor = eng::Color::white();

  // --- Line of sight --------------------------------------------------------------
  VisionMask* LOSHole = nullptr;
  eng::Vector2 soundCannonPos{};
  float soundCannonWarnTime = 0;  // seconds the sound-cannon warning still shows
  std::optional<eng::Vector2> chipHeight;
  // The falling-snow backdrop, shown by layer generation on the snow layer only.
  eng::GameObject* backgroundSnow = nullptr;

  // --- Operations -----------------------------------------------------------------
  eng::GameObject* SpawnCharacter(int chr);
  void SetTimeScale(SpeedType speed, bool switchSound, bool force);
  void AutoTimeScaleSet(SpeedType sc);
  void PlayUISound(UISoundType sound, float pitch);
  static void PlayUISound(const std::string& sound, float pitch);
  static void PlayBackpackSound();
  // The sound names behind UISoundType, in its order.
  static const char* const kUISounds[8];

  // The alert line: shows for 6 s; `important` puts it at (0, 0), else (0, -400).
  void DoAlert(const std::string& text, bool important);
  eng::Routine DoAlertDelayed(std::string text, bool important, float delay);
  const std::string& alertText() const { return alertText_; }
  bool alertImportant() const { return alertImportant_; }
  float alertTimeLeft() const { return alertTime_; }
  eng::Vector2 alertPosition() const { return alertImportant_ ? eng::Vector2{0, 0} : eng::Vector2{0, -400}; }
  float alertAlpha() const { return alertAlpha_; }
  // The popup itself: a plate and its line on a canvas above the panels and minigames.
  eng::GameObject* alertCanvas = nullptr;
  eng::ui::Image* alertBack = nullptr;
  eng::ui::Text* alertLabel = nullptr;
  static constexpr int kAlertCanvasOrder = 460;

  // Reports the achievement after `time` seconds of game time if the player is alive then.
  void DoAchievementDelayed(float time, const std::string& ach);
  void WarnSoundCannon(eng::Vector2 pos);
  void LifePodShake();
  void SetChipIndicatorPos(std::optional<eng::Vector2> ps) { chipHeight = ps; }
  void SetDroplets(eng::Color c) {
    dropletAmount = 1;
    dropletColor = c;
  }
  // Brings the screen's gamma lift up to the preference "gamma" (0 as drawn, 1 clearly brighter).
  void UpdateGammaVolume();
  static constexpr const char* kGammaPref = "gamma";
  float gamma = 0;  // the preference "gamma" as last applied
  static std::string TimeToString(std::chrono::duration<double> span);
  std::string AddComaIfTrue(const std::string& text, bool bl) const { return bl ? text + ", " : text; }
  float muteTimeVolume() const;
  // Switches the pixel-perfect camera by the setting "pixelate".
  void ApplyPixelate(bool on);

  // --- Input to intents ------------------------------------------------------------
  void HandleInput();
  void HandleAttacks();
  void SwitchHands();
  // Starts a workout chosen on the health panel (0 push-ups, 1 squats, 2 plank) and closes the panel.
  void DoBodyWorkout(int index);
  bool HealthPanelOpen() const;
  // Opens or closes the health panel.
  void ToggleWoundView(bool sound);
  // Toggles the crafting panel (not while the health panel is open, the body is dead or a cutscene runs).
  void OpenCraftScreen();
  eng::Routine FlashBrain();
  bool CraftingPanelOpen() const;
  bool TradeMenuOpen() const;
  bool ItemCustomizerOpen() const;
  bool PauseMenuOpen() const;

  // --- Camera, screen effects, line of sight ----------------------------------------
  void HandleVariables();
  void HandleCameraPosition();
  void HandleScreenShaders();
  void HandleLineOfSight();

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
  // Colour of the item-condition gradient at clamp01(condition), and its tag.
  static eng::Color ConditionToColor(float condition);
  static std::string ConditionToColorCode(float condition);
  static const char* EndColor() { return "</color>"; }
  // A picture's size: the sprite's pixels times pixelSize, scaled down so that
  // neither edge exceeds maxSize.
  static eng::Vector2 ImageSizeDelta(eng::Vector2 spritePixels, float pixelSize, float maxSize);
  // Hover name and description of an item (the placeholder name when it is not recognised).
  static std::pair<std::string, std::string> ItemHoverDescription(const Item* item);
  // Descriptions show their details: the "expanddesc" bind is held or "alwaysexpand" is on.
  static bool DescriptionsExpanded();
  static float uiScale;                       // screen pixels per interface unit
  eng::Vector2 radialMenuCentre{};            // screen position of the radial menu's centre

  // --- Health panel treatments (PlayerCameraWounds.cpp) --------------------------
  Limb* selectedLimb = nullptr;     // the limb the health panel shows and treats
  bool lastHeartBeating = true;     // the heart beat last frame
  // Each frame: the panel unfolds from a flat line while open; the flatline
  // sounds on the frame the heart stops.
  void HandleWoundView();
  void WoundViewButton();
  // A dragged item dropped on a limb picture: used on the selected limb.
  void ApplyWoundItem(Item* item);
  // The panel's treatment button on the selected limb.
  void WoundSpecialAction();
  // The refusal: deny sound and a refusal line.
  void UseFailUnhappiness();
  // --- Hands: dragging, pickup, throwing ------------------------------------------
  using UiHits = std::vector<eng::ui::RaycastResult>;
  eng::Vector2 clickPos{};
  eng::ui::Image* dragImage = nullptr;
  eng::LineRenderer* throwRenderer = nullptr;
  eng::SpriteRenderer* hoverSquare = nullptr;
  eng::SpritePtr defaultHoverSquareSprite;  // the outline of one block cell
  eng::SpriteRenderer* playerDragIndicator = nullptr;
  void HandleMouseOver(const UiHits& hits, UsableObject*& usable);
  // Tags the player's body and limbs for the world hover and the press on oneself.
  void MarkPlayerBody();
  void HandleWorldHover(UsableObject*& usable);
  void HandleItemHover(Item* item);
  void HandlePlayerHover();
  void HandleBuildingHover(BuildingEntity* building, UsableObject*& usable);
  void HandleBlockHover(eng::Collider2D* collider);
  void HandleFluidHover();
  void HandleDragging(const UiHits& hits, UsableObject* usable);
  void HandleStartDragging(const UiHits& hits, UsableObject* usable);
  void HandleReleaseDragging(const UiHits& hits);
  void HandleWhileDragging(const UiHits& hits);
  void TryPickupFromUI(const UiHits& hits);
  void TryPickupFromWorld(UsableObject* usable);
  bool TryPerformUIActions(const UiHits& hits);
  void TryPerformWorldActions();
  bool TryPerformInventoryAction(const eng::ui::RaycastResult& hit, const UiHits& hits);
  bool TryPerformRadialAction(const eng::ui::RaycastResult& hit);
  bool TryPerformSpecialUIAction(const eng::ui::RaycastResult& hit);
  void UpdateRadialWhileDragging(const UiHits& hits);
  void HandleThrowLine();
  void DampDraggedItem();
  // The pointer's world point through the game camera.
  eng::Vector2 PointerWorld() const;
  // The pointer lies on a panel, a modal or a GUI control drawn over the world:
  // the world behind is neither hovered nor pressed.
  static bool WorldPointerTaken();
  // The drop onto a limb picture of the health panel (the panel's treatment entry).
  bool ApplyWoundItemOnLimb(eng::GameObject* element);
  // Item drags wait while a treatment minigame runs.
  bool DragBlockedByMinigame() const;

  // --- Radial menu, container grid, worn row ---------------------------------------
  eng::GameObject* inventoryCanvas = nullptr;
  eng::ui::RectTransform* radialMenu = nullptr;
  eng::ui::Image* radialCircle = nullptr;
  eng::ui::Text* radialText = nullptr;
  std::vector<eng::ui::Image*> radialEdgeImages;
  std::vector<InvButton*> radialSlotButtons;
  eng::GameObject* liquidDrainObject = nullptr;
  eng::GameObject* customizeOpenObject = nullptr;
  eng::GameObject* craftButton = nullptr;
  eng::ui::Text* weightText = nullptr;
  eng::GameObject* containerMenu = nullptr;
  eng::ui::RectTransform* contPopulate = nullptr;
  eng::ui::Text* containerText = nullptr;
  eng::ui::Image* containerFill = nullptr;
  eng::ui::Image* containerIcon = nullptr;
  std::vector<eng::GameObject*> containerUnloadButtons;
  eng::ui::RectTransform* wearPopulate = nullptr;
  std::vector<eng::GameObject*> unwearButtons;
  // Builds the inventory canvas of the game scene (radial ring, worn row, container panel).
  void BuildInventoryPanel();
  static void RegisterInventoryTemplates();
  // A dark square cell with the item picture inside, showing body slot `slot`
  // (or, below 0, its refItem); `edge` is its side in the parent's units.
  static InvButton* MakeInventoryCell(const char* name, eng::GameObject* parent, eng::Vector2 pos, int slot,
                                      float edge);
  void HandleRadialMenu();
  void OpenContainer(Item* container);
  void CloseContainer();
  void ClearContainer();
  void RepopulateContainer();
  void UpdateContainerInfoText();
  float RadialScale() const;

  // --- Status HUD (PlayerCameraHud.cpp) ---------------------------------------------
  eng::GameObject* hudCanvas = nullptr;
  eng::GameObject* mainView = nullptr;  // the ordinary readouts of the HUD; hidden while the health panel is open
  eng::SpriteRenderer* crouchGuide = nullptr;
  eng::ui::Image* waitImage = nullptr;
  eng::ui::Image* waitBackImage = nullptr;
  float bonusActionBarTime = 0;  // extra wait-bar fill set by held tools
  eng::ui::Image* playerLiquidRagdollBar = nullptr;
  eng::GameObject* depthMeter = nullptr;
  eng::ui::RectTransform* depthLine = nullptr;
  eng::ui::RectTransform* radDepthLine = nullptr;
  bool techScannerHeld = false;
  eng::ui::Image* chipIndicatorImage = nullptr;
  std::shared_ptr<eng::Sprite> chipLeft, chipRight;
  eng::ui::Text* timescaleText = nullptr;
  std::vector<eng::ui::Image*> speedImages;  // one per SpeedType
  static const eng::Color kUnselectedSpeedIcon;  // tint of the speeds not chosen
  eng::ui::Text* holdingText = nullptr;
  eng::ui::Text* holdingSecondaryText = nullptr;
  eng::ui::Image* holdingImage = nullptr;
  float timeSinceRadUpdate = 0;  // unscaled seconds since the radiation overlay was raised
  eng::ui::Image* woundButton = nullptr;
  std::shared_ptr<eng::Sprite> woundButtonNormal, woundButtonFlash, woundButtonScreen;
  eng::ui::Image* selectedItemOverlay = nullptr;

  // --- Gun panel (PlayerCameraGunMenu.cpp) -------------------------------------------
  // The held gun's slide, magazine and safety buttons with its chamber, and
  // the crosshair where the barrel points at the aimed distance.
  eng::GameObject* gunMenu = nullptr;
  eng::ui::Image* crosshair = nullptr;
  eng::ui::Image* gunRackImage = nullptr;
  eng::ui::Image* gunSafetyImage = nullptr;
  eng::ui::Image* gunChamberImage = nullptr;
  eng::ui::Button* gunMagButton = nullptr;
  std::vector<eng::ui::Text*> gunBindText;  // rack key, unload key, rounds in the magazine
  eng::SpritePtr gunNormalSprite, gunRackedSprite, gunSafeSprite, gunUnsafeSprite;
  std::vector<eng::SpritePtr> gunBulletSprites;  // round, casing, empty
  void BuildGunMenu();
  void HandleGunMenu();
  // The gun panel's buttons and the marksman's keys, on the gun in the active hand.
  void GunRack();
  void GunEjectMag();
  void GunToggleSafety();
  // Builds the HUD canvas of the game scene.
  void BuildHud();
  void HandleWorldUI();
  void HandleLimbInfectionShows();
  void HandleDepthLine();
  void HandleTimescaleIcons();
  void HandleCurrentlyHeldIcon();
  void HandleRadiationOverlay();
  void HandleHealthPanelButtonSprite();
  void HandleSelectedItemOverlay();
  void SetUnchippedUI(bool unchipped);
  // "x" and the time scale rounded half to even.
  static std::string TimescaleText(float scale);
  // The flash phase of the health-panel button at an unscaled time.
  static bool WoundButtonFlashOn(float unscaledTime);

  // --- Scripted screen sequences (PlayerCameraSequences.cpp) -------------------------
  std::vector<std::shared_ptr<eng::Sprite>> lastStandImages;
  eng::ui::Image* lastStandImage = nullptr;  // the last-stand panel's picture
  eng::ui::Image* brainFlash = nullptr;
  eng::ui::Image* blindingImage = nullptr;
  eng::ui::Text* charTalkText = nullptr;
  std::shared_ptr<eng::Texture> brainFlashTexture;
  void StartSelfDestruct();
  eng::Routine SelfDestructSequence();
  eng::Routine LastStandSequence();
  eng::Routine FlashBrief();
  eng::Routine CommenceBlinding();
  void SetIrradiateIntensity(float rad);
  void HandleOnscreenCharacterTalkText();

  // --- Crafting panel (PlayerCameraCrafting.cpp, CraftingPanelLayout.cpp) ----------------
  // Children of craftingPanel by position: 5 name, 6 result image, 8 ingredient text,
  // 10 information text, 11 new-recipe mark.
  int selectedRecipe = 0;
  std::string recipeFilter;
  eng::ui::InputField* recipeFilterField = nullptr;
  eng::ui::RectTransform* recipeListContent = nullptr;
  std::vector<eng::GameObject*> recipeObjects;
  std::vector<eng::GameObject*> recipeItemPreviewObjects;
  eng::GameObject* searchClearButton = nullptr;
  eng::ui::ScrollRect* recipeScrollRect = nullptr;
  eng::GameObject* recipesBackToTopButton = nullptr;
  eng::RoutineHandle recipeScrollCoroutine{};
  std::optional<RecipeCategory> selectedRecipeCategory;
  eng::ui::Image* pinRecipeImage = nullptr;
  eng::ui::Text* pinRecipeText = nullptr;
  std::vector<eng::ui::Image*> recipeCategorySelectImages;
  eng::SpritePtr uiNano, darkenedUiNano;
  Item* recipeItemFilter = nullptr;
  std::optional<int> pinnedRecipe;

  static constexpr const char* kRecipeBoxTemplate = "Special/RecipeBox";
  static constexpr const char* kRecipeItemPreviewTemplate = "Special/RecipeItemPreview";
  // The two row templates; registered with the character templates.
  static void RegisterCraftingTemplates();
  // Builds the panel, its canvas and the pinned-recipe text of the game scene.
  void BuildCraftingPanel();
  void SetRecipeCategory(int tab);
  void RefreshRecipeList();
  void RefreshCurrentlySelectedRecipe();
  std::string IngredientTextForRecipe(const Recipe& recipe, const std::vector<Item*>* its = nullptr) const;
  eng::Color RecipeINTToColor(int recipeInt) const;
  void TryCraft();
  void UpdateRecipeFilter();
  void ClearRecipeFilter();
  void SelectRecipe(int position);
  void SeeRecipesWithItem(Item* item);
  void RecipeScrollBackToTop();
  eng::Routine RecipeSmoothScrollToTop();
  void PinRecipe();
  // How far below the HUD's top edge (reference units) the pinned recipe starts: the tutorial
  // moves it under its speaker line, which holds the same top centre.
  void SetPinnedRecipeTop(float below);
  static constexpr float kPinnedRecipeTop = 24;
  // The search field takes keyboard input.
  bool RecipeSearchTakesInput() const;
  // The after-update pass: panel growth, its buttons and the pinned text.
  void UpdateCraftingPanel();
  // x of the ingredient previews, in order, for the tops of their lines (the
  // next one steps left when it lies close under the last that did not).
  static std::vector<float> IngredientPreviewXs(const std::vector<float>& ys);

  // --- Trade panel (PlayerCameraTrade.cpp, TradePanelLayout.cpp) -------------------------
  // A trader in reach sets both each frame just before it is drawn; currentTrader
  // is cleared after each frame's updates.
  eng::Handle<TraderScript> currentTrader;
  eng::Handle<TraderScript> lastTrader;
  eng::ui::RectTransform* traderInventory = nullptr;  // parent of the stock rows
  eng::ui::Text* traderTalkText = nullptr;
  eng::ui::Text* traderRepText = nullptr;
  eng::ui::Text* traderValueText = nullptr;
  eng::ui::Image* traderRepBar = nullptr;
  eng::Gradient traderRepGradient;
  eng::ui::Image* traderHagglebutton = nullptr;
  eng::GameObject* traderMoveButon = nullptr;
  eng::ui::Text* traderNameText = nullptr;
  float traderPlayerInventoryScootAmount = 0;
  eng::ui::Button* tradeHaggleButton = nullptr;
  eng::ui::Button* tradeThreatenButton = nullptr;
  eng::ui::Button* tradeSleepButton = nullptr;
  eng::ui::Button* tradeHugButton = nullptr;
  eng::GameObject* tradeGiveArea = nullptr;  // tagged kTradeThingTag: dropped items become credit
  static constexpr const char* kTradeThingTag = "TradeThing";
  static constexpr const char* kTraderInvSplitTemplate = "Special/TraderInvSplit";
  static constexpr const char* kTraderItemPanelTemplate = "Special/TraderItemPanel";
  static void RegisterTradeTemplates();
  void BuildTradePanel();
  void ToggleTradeMenu();
  void HandleTradeMenu();
  void HandleTraderOnscreenText();
  void RefreshTraderInventories();
  void ClearTraderInventories();
  // `pref` is a TraderScript::TraderItemPreference.
  void TraderToggleCategory(int pref);
  void UpdateTradeTexts();
  std::string TraderIndexToLocaleName() const;
  void TraderTryHaggle();
  void TraderTryHug();
  void TraderTryThreaten();
  void TraderTryRest();
  void TraderTryMove();

  // --- Item customizer (PlayerCameraCustomizer.cpp) ---------------------------------------
  eng::Handle<Item> customizedItem;  // none once the item is gone
  eng::SpritePtr favedItem, unfavedItem;
  eng::ui::InputField* customItemLabel = nullptr;
  std::vector<eng::ui::Button*> colorSwatches;
  eng::ui::Button* favouriteButton = nullptr;
  void BuildItemCustomizer();
  void OpenItemCustomizer(Item* item);
  void UpdateItemCustomizer();
  void CloseItemCustomizer();

  // The retained panels over the world (trade, customizer, container with its toolbar,
  // crafting) take the world's pointer where one of their parts is hit (eng::Stacking).
  static constexpr const char* kScreenPanels[] = {"Trade panel", "Item customizer", "Container panel",
                                                  "Crafting panel"};
  void RegisterScreenPanels();

  PlayerCamera();
  void FixedUpdate() override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void UpdateAlert();
  // The camera's own position, before the pixel-perfect snap.
  eng::Vector3 followPos_{};
  bool followStarted_ = false;
  std::string alertText_;
  bool alertImportant_ = false;
  float alertTime_ = 0;
  float alertAlpha_ = 0;
};
