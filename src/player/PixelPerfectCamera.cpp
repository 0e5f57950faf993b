/*
 * Rounds x and y to the nearest 1/ppu step, leaving z alone.
 */
#include "player/PixelPerfectCamera.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

eng::Vector3 PixelPerfectCamera::Snap(eng::Vector3 p) const {
  const eng::Camera* cam = GetComponent<eng::Camera>();
  float ppu = cam ? cam->pixelsPerUnit() : 0;
  // The negated test catches NaN as well as zero before the division.
  if (!(ppu > 0)) return p;
  return {std::round(p.x * ppu) / ppu, std::round(p.y * ppu) / ppu, p.z};
}
