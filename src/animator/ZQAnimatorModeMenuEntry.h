#pragma once
// The studio's way in: an "Animator" button on the main menu's first page,
// beside the story and music buttons, that launches the studio.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ZQAnimatorModeMenuEntry : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Animator Mode Menu Entry";
  static inline ZQAnimatorModeMenuEntry* instance = nullptr;
  static constexpr int kGuiDepth = -10001;  // just above the menu

  static void Install();
  static std::string Label();
  // The button's rectangle in GUI points for a screen size.
  static eng::Rect ButtonRect(eng::Vector2 screen);
  // What the button does: with a saved run, ask first (the studio starts a new world, which
  // deletes the save); otherwise launch.
  static void Press();
  static void Launch();
  // The question's answers.
  static void ConfirmLaunch();
  static void KeepRun();
  static std::string QuestionText();

  void Awake() override;
  void OnDestroy() override;
  void OnGUI() override;

  int launches = 0;
  bool confirming = false;  // the question is open

 private:
  void DrawQuestion(eng::Vector2 screen);
};
