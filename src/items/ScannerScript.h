#pragma once
// The terrain scanner's display: a three-second radar sweep of the ground
// below the point it was used at, green dots for rock and red for world
// objects, fading after ten seconds. Only one display exists at a time.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class GameObject;
namespace ui {
class RectTransform;
}
}  // namespace eng

class ScannerScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Special/ScannerUI";
  static constexpr const char* kDotTemplate = "Special/ScanDot";
  static constexpr float kDisplayRadius = 190;  // interface units at full range
  static ScannerScript* main;

  eng::ui::RectTransform* scanBack = nullptr;
  eng::ui::RectTransform* scanLine = nullptr;
  eng::ui::RectTransform* scanCenter = nullptr;
  float progress = 0;
  eng::Vector2 pos{};  // the world point scanned from
  float range = 80;
  float timeDone = 0;
  int cool = 0;

  static eng::Vector2 rotate(eng::Vector2 v, float delta);
  static void RegisterTemplates();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Sample();
};
