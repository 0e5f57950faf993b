#pragma once
// An image element: a sprite (or a plain colour without one), drawn simple,
// tiled at the sprite's pixel size,
// nine-sliced or filled (horizontal, vertical or radial) by a fill amount.
#include <cmath>

#include "engine/sprite/Sprite.h"
#include "engine/ui/UiGraphic.h"

namespace eng::ui {

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
  // Fill origins: Horizontal 0 left / 1 right; Vertical 0 bottom / 1 top;
  // Radial90 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right;
  // Radial180 and Radial360 0 bottom, 1 left, 2 top, 3 right.
  SpritePtr sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float v) { fillAmount_ = std::isfinite(v) ? mathf::Clamp01(v) : 0; }
  // Sizes the rectangle to the sprite's pixel size.
  void SetNativeSize();

  void DrawGraphic(const UiDrawContext& ctx) override;
  float preferredWidth() const override;
  float preferredHeight() const override;

 private:
  float fillAmount_ = 1;
};

}  // namespace eng::ui
