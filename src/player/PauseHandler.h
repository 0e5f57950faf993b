#pragma once
// The pause menu: an overlay that stops time, shows a quote fitting the
// player's situation and offers resume and a give-up button that escalates
// over four presses. One component on the game scene's pause canvas; the
// overlay animates on unscaled time and is drawn with the immediate-mode GUI.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng { class GameObject; }

class PauseHandler : public eng::Component {
 public:
  static PauseHandler* main;
  // A video capture holds game time still until it ends: the pause rule then leaves a
  // time scale of 0 alone instead of setting normal speed again.
  static inline bool timeHeldByCapture = false;
  static constexpr int kGuiDepth = -21000;  // above the end screens, below the screen fade
  static constexpr float kOpenSpeed = 1.66f;

  bool isPaused = false;
  eng::GameObject* pauseContainer = nullptr;  // active while pauseProgress > 0
  float pauseProgress = 0;
  std::vector<eng::Vector2> buttonPos;  // the buttons' resting places: resume, settings, give up
  std::string pauseText;
  std::string pauseCategory;  // the quote's category, chosen as the overlay opens
  int timesQuitPressed = 0;
  eng::Color quitButtonColor = eng::Color::white();
  std::string quitTooltipTitle, quitTooltipText;
  bool quitShowsExit = false;  // the tutorial's exit picture
  bool containerShown = false;  // this handler showed the container and nobody hid it since

  static bool paused();
  // Another view stands in for this menu: its container carries a transparent
  // canvas group (the touch screen's pause view), so nothing of it is drawn or pressed.
  bool ContainerHidden() const;
  bool disallowPause() const;
  static void TogglePause();
  void TryTogglePause() { TogglePause(); }
  // The game's settings menu under the pause menu, while paused.
  void Settings();
  void TryQuit();
  void ResetQuitPressed();
  // The quote category the player's situation gives now.
  static std::string QuoteCategory();

  int ExecutionOrder() const override { return -10; }  // reads the pause key before the controller
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

 private:
  void ApplyQuitPress();
};
