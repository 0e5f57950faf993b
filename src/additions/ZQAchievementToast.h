#pragma once
// The small panel that announces an unlocked achievement when no system
// notification can: it slides in at the bottom-right corner, stays four
// seconds and slides out, one queued announcement after another, on real time.
// It is drawn in the GUI pass above every game screen (the end screen too),
// below only the screen fade, on a 1280 x 720 reference scaled by height.
#include <deque>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class ZQAchievementToast : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Achievement Toast";
  static constexpr int kGuiDepth = -32000;
  static constexpr float kReferenceHeight = 720;
  static constexpr eng::Vector2 kPanelSize{300, 74};
  static constexpr float kShownY = 12, kHiddenY = -80, kX = -12;
  static constexpr float kSlideSeconds = 0.35f, kHoldSeconds = 4;
  static ZQAchievementToast* instance;

  std::deque<std::pair<std::string, std::string>> queue;  // (head, achievement title)
  bool panelActive = false;
  // The panel's corner offset from the screen's bottom-right, in reference pixels.
  eng::Vector2 panelPosition{kX, kHiddenY};
  std::string titleText, nameText;
  bool running = false;

  static void Show(const std::string& title, const std::string& name);
  // Smoothstep of a slide's progress (clamped to 0..1).
  static float SlideEase(float t);
  // The panel on a screen of that size, in GUI units (y down).
  eng::Rect PanelRect(eng::Vector2 screen) const;

  void Awake() override;
  void OnDestroy() override;
  void OnGUI() override;

 private:
  eng::Routine ShowRoutine();
  eng::Routine Slide(float fromY, float toY);
};
