#pragma once
// The system pointer's picture. In a window it changes at once; headless the
// picture is only remembered, so a run without a display behaves the same.
#include "engine/core/Math.h"
#include "engine/sprite/Texture.h"

namespace eng {

class Cursor {
 public:
  // Null gives back the system's own arrow. The hot spot is in the picture's
  // pixels from its top-left corner.
  static void SetPicture(const TexturePtr& picture, Vector2 hotspot);
  static const TexturePtr& picture();
  static Vector2 hotspot();
  // How often a picture was handed over (tests: an unchanged index sets nothing).
  static int changes();
};

}  // namespace eng
