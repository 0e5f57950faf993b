#pragma once
// The frame-rate readout at the bottom centre of a run, switched by the
// settings window's "Show FPS" (preference "zq7.settings.fpsCounter").
#include <memory>

#include "engine/core/Component.h"
#include "engine/gui/GuiStyle.h"

class ZQCompactFpsCounter : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ FPS Counter";
  static constexpr const char* kPref = "zq7.settings.fpsCounter";

  float samples = 0;  // unscaled seconds in the current window
  int frames = 0;
  int fps = 0;

  // Creates the persistent counter unless one exists.
  static void Install();
  // The readout's font size for a screen height: height / 62, within 11 to 16.
  static int FontSizeFor(float screenHeight);

  void Update() override;
  void OnGUI() override;

 private:
  std::unique_ptr<eng::GUIStyle> style;
};
