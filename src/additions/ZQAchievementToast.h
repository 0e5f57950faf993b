#pragma once
// The small panel that announces an unlocked achievement when no system
// notification can: it slides in at the bottom-right corner, stays four
// seconds and slides out, one queued announcement after another, on real time.
#include <deque>
#include <string>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace eng { class GameObject; }
namespace eng::ui { class RectTransform; class Text; }

class ZQAchievementToast : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Achievement Toast";
  static constexpr int kSortingOrder = 32000;
  static constexpr float kShownY = 12, kHiddenY = -80, kX = -12;
  static constexpr float kSlideSeconds = 0.35f, kHoldSeconds = 4;
  static ZQAchievementToast* instance;

  std::deque<std::pair<std::string, std::string>> queue;  // (head, achievement title)
  eng::ui::RectTransform* panel = nullptr;
  eng::ui::Text* titleText = nullptr;
  eng::ui::Text* nameText = nullptr;
  bool running = false;

  static void Show(const std::string& title, const std::string& name);
  // Smoothstep of a slide's progress (clamped to 0..1).
  static float SlideEase(float t);

  void Awake() override;
  void OnDestroy() override;

 private:
  void Build();
  eng::Routine ShowRoutine();
  eng::Routine Slide(float fromY, float toY);
};
