#pragma once
// The press animation shared by the on-screen buttons the port builds in code:
// the shell's colour, outline and scale ease toward their pressed, selected or
// idle look, with a short white flash after a release.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {
class Image;
class RectTransform;
}  // namespace eng::ui

class ZQControlVisual : public eng::Component {
 public:
  eng::ui::Image* image = nullptr;
  eng::ui::Image* outline = nullptr;  // a thin frame over the shell
  eng::ui::RectTransform* rect = nullptr;
  bool pressed = false;
  bool selected = false;
  float releaseFlash = 0;
  eng::Color baseColor{0.025f, 0.035f, 0.055f, 0.48f};
  eng::Color pressedColor{0.1f, 0.84f, 1, 0.9f};
  eng::Color selectedColor{0.12f, 0.58f, 0.94f, 0.78f};
  static constexpr eng::Color kOutlineIdle{1, 1, 1, 0.36f};

  void SetPressed(bool value);
  void SetSelected(bool value) { selected = value; }
  // The colour the image moves toward now.
  eng::Color TargetColor() const;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
};
