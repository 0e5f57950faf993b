#pragma once
// Textured triangles of one colour written straight into RGBA pixels with the
// software renderer's own integer arithmetic: its vertex truncation, its
// half-pixel fixed point, top-left rule, texel interpolation and blend, so the
// pixels are the ones its triangle path gives, at a fraction of its cost.
#include <cstdint>

namespace eng::raster {

struct Pixels {
  uint8_t* px = nullptr;
  int w = 0, h = 0, pitch = 0;
  int clipX = 0, clipY = 0, clipW = 0, clipH = 0;  // inside the pixels
};

struct Texels {
  const uint8_t* px = nullptr;  // RGBA, rows of w * 4 bytes
  int w = 0, h = 0;
};

struct Corner {
  float x, y, u, v;
};

// Draws the triangle alpha blended (or copied, `blend` false) modulated by
// `rgba`. False, with nothing drawn, when the renderer would draw it another
// way or its arithmetic would leave the range these integers hold.
bool Triangle(const Pixels& dst, const Texels& src, const Corner (&c)[3], const uint8_t (&rgba)[4], bool blend);

}  // namespace eng::raster

namespace eng::raster {

// The `sw` x `sh` texels at (sx, sy) of `src` scaled to the whole-pixel block
// (x, y, w, h), nearest texel, modulated by `rgba` and alpha blended: the
// software renderer's scaled blended copy. The block must lie inside the clip.
void ScaledBlend(const Pixels& dst, const Texels& src, int sx, int sy, int sw, int sh, int x, int y, int w, int h,
                 const uint8_t (&rgba)[4]);

}  // namespace eng::raster
