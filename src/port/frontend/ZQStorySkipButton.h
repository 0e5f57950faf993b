#pragma once
// "Skip story" over a story shown in the menu scene: a press closes it at once.
// Created in the first visit to the menu only (the object dies with that scene).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"

class ZQStorySkipButton : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Story Skip";
  static constexpr int kGuiDepth = -20000;

  // After the first scene has loaded: in "PreGen", unless a button exists.
  static void Install();
  // The button's rectangle and font size for a screen (GUI units).
  static eng::Rect ButtonRect(eng::Vector2 screen);
  static int FontSizeFor(float screenHeight);

  void OnGUI() override;

 private:
  std::unique_ptr<eng::GUIStyle> buttonStyle;
};
