#pragma once
// The one host of the treatment and device minigames in the game scene: a
// window that slides up while a minigame runs, a hand cursor that follows the
// pointer through a damped spring stepped 60 times a second (trembling with
// pain, weakened by low consciousness and strength), the grab state from the
// "attack" bind, and the guide text and picture of the item in use.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"
#include "minigames/Minigame.h"

class Body;
class Item;
namespace eng {
class GameObject;
namespace ui {
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

class MinigameBase : public eng::Component {
 public:
  static constexpr float windowHalfSize = 524;
  static constexpr float kHiddenY = -1200;
  static float PHYSICS_UPDATE_RATE;
  static MinigameBase* main;

  eng::ui::RectTransform* minigameScreen = nullptr;
  eng::Handle<eng::GameObject> spawnedMiniGame;
  std::unique_ptr<Minigame> currentMinigame;
  eng::ui::RectTransform* handTransform = nullptr;
  eng::ui::Image* handSprite = nullptr;
  eng::Handle<Item> currentItem;
  bool hadItem = false;
  eng::Vector2 handPos{};
  eng::Vector2 handVelocity{};
  std::array<eng::SpritePtr, 16> handSprites{}, handSpritesFurless{};
  bool handClicking = false;
  bool handStartedClicking = false;
  bool handStoppedClicking = false;
  float physicsUpdateTime = 0;
  eng::GameObject* exitTip = nullptr;
  eng::ui::Text* itemText = nullptr;
  eng::ui::Text* guideText = nullptr;
  eng::ui::Image* itemImage = nullptr;
  bool forceUngrab = false, firstFrameForceUngrab = false;
  float handShakeForce = 1;
  int handPicture = 0;  // index into the hand tables shown now
  eng::ui::Canvas* canvas = nullptr;

  // Makes the host with its window in the current scene (the game scene builds it).
  static MinigameBase* CreateHost();
  // The template paths of the minigame screens, built in code by the host's module.
  static void RegisterScreens();

  void StartMinigame(std::unique_ptr<Minigame> minigame, Item* item);
  void EndMinigame();
  bool running() const { return currentMinigame != nullptr; }
  eng::GameObject* CreateScreen(const std::string& resourceId);
  void ForceUngrab();
  // A keypad key was pressed: the pressing picture for 0.14 s and, unless the
  // hand was pressing already, the click.
  void PlayKeypadPressFeedback(bool playSound);
  bool keypadVisualPressed = false;
  float keypadFeedbackUntil = 0;
  void UpdateHandSprite(bool reset);
  eng::Vector2 GetMousePos() const;
  // Window units of a screen position.
  eng::Vector2 ScreenToWindow(eng::Vector2 screen) const;
  eng::Vector2 WindowToScreen(eng::Vector2 window) const;
  Body* body() const;
  Item* item() const { return currentItem.get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 // True on the frame an exit key ended the minigame, so the controller does not
  // also act on that key.
  bool EndedByKeyThisFrame() const;
  // The player's exit key: ends the running minigame and marks this frame's press as used.
  void EndMinigameByKey();

 private:
  std::vector<std::unique_ptr<Minigame>> retired_;
  int64_t exitKeyFrame_ = -1;
  bool firstUpdate_ = false;
  void Constrain();
  void HandPhysicsStep();
  void UpdateGrab();
  void Slide(float targetY);
  float UiScale() const;
};
