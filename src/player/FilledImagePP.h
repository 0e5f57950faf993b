#pragma once
// Makes a filled bar image snap its fill to whole pixels of its sprite, so a
// pixel-art bar never shows half a pixel. Owners write `fillAmount` instead of
// the image's own fill.
#include "engine/core/Component.h"

namespace eng::ui {
class Image;
}

class FilledImagePP : public eng::Component {
 public:
  eng::ui::Image* img = nullptr;
  float fillAmount = 1;

  void Awake() override;
  void Update() override;
  // The shown fill of a bar `pixels` long at the wanted fill (halves to even).
  static float Snap(float fill, int pixels);
  // Writes the fill through the image's snapper when it has one, else to the image.
  static void SetFill(eng::ui::Image* image, float fill);
};
