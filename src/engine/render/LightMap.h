#pragma once
// The light layer, computed on the CPU on a coarse grid over the view (a texel
// a fixed share of the view, so the same share of the world at any window size):
// the global lights' sum plus each point light's falloff (cut by its rays
// when it casts shadows) and the glow of the lights' volumes. Applied to the
// frame in one pass: each pixel times the light, plus the glow, both read
// bilinearly, in fixed point a row at a time. Cheaper than drawing the lights
// as geometry on the software renderer, and the same on every backend.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/PixelRows.h"

namespace eng {

class Light2D;

class LightMap {
 public:
  // View pixels per light texel, each way: 8 at 1280 x 720, finer on smaller views (at least 4). The
  // light is smooth and the shadows' edges soft: at 8 the map looks the same as at 4 and has a quarter
  // of the texels to fill.
  static int ScaleFor(int viewW, int viewH);

  // Sizes the map for a view of w x h pixels and fills it with `ambient`.
  void Begin(int viewW, int viewH, Color ambient);
  // Adds a point light; `worldToView` maps world units to view pixels.
  void AddPoint(const Light2D& l, const Affine2D& worldToView, float exposure);
  // Multiplies the pixels (RGBA rows `pitch` bytes apart, the view's size) by the light and adds the glow.
  void Apply(uint8_t* rgba, int w, int h, int pitch) const;

  int scale() const { return scale_; }
  int width() const { return w_; }
  int height() const { return h_; }
  Color LightAtTexel(int i, int j) const;

 private:
  int viewW_ = 0, viewH_ = 0, scale_ = 4, w_ = 0, h_ = 0;
  bool glowing_ = false;
  std::vector<float> light_, glow_;  // RGBA per texel (the alpha 1, kept when applied)
  // The light in 1/256 (alpha 256) and the glow in channel steps, as the row kernels read them.
  mutable std::vector<uint16_t> lightFixed_, glowFixed_;
  mutable CoarseRows lightRows_, glowRows_;
  mutable std::vector<uint8_t> darkTexels_;  // by texel: no light and no glow in it
  mutable std::vector<int> darkCount_;       // by texel row: how many such texels
  mutable std::vector<int> spans_;           // columns where a row's lit and dark spans start
  std::vector<float> share_, dist_, angle_, lens_;  // one row of a light's texels: its share, distance and place among the rays
};

}  // namespace eng
