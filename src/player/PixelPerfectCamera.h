#pragma once
// Pixel-perfect view: while enabled, the camera object's drawn position is held
// to whole screen pixels, so the pixel art of tiles and sprites does not shimmer
// as the camera glides. The controller moves the camera by its unsnapped
// position and asks this component where to draw from.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng { class Camera; }

class PixelPerfectCamera : public eng::Component {
 public:
  // `position` snapped to the camera's pixel grid (unchanged without a camera).
  eng::Vector3 Snap(eng::Vector3 position) const;
};
