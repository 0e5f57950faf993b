#pragma once
// The look a shader program gives what is drawn with it, for the shaders of
// data/shaders.json that carry one (its "looks"): one parametrised program for
// sprites and particles. The drawn colour is multiplied by `multiply` (its
// brightness swinging by `pulse` at `pulseSpeed` cycles a second), `glow` is
// added over it in the sprite's shape (alpha: its strength), and an `unlit`
// look is drawn over the light layer, as what shines by itself.
#include <string_view>

#include "engine/core/Math.h"

namespace eng {

class Shader;

struct ShaderLook {
  Color multiply{1, 1, 1, 1};
  Color glow{0, 0, 0, 0};
  float pulse = 0;
  float pulseSpeed = 0;
  bool unlit = false;

  // The look of a shader (by its name), or null when it draws plainly.
  static const ShaderLook* Of(const Shader* shader);
  static const ShaderLook* Of(std::string_view shaderName);

  // The colour multiplier (clamped to 0..1 when applied) and the glow's colour at
  // `time` seconds for a draw at `phase` (0..1, see Phase).
  Color MultiplyAt(float time, float phase) const;
  Color GlowAt(float time, float phase) const;
  // Where a draw at world position `p` is in the pulse: neighbours pulse out of step.
  static float Phase(Vector3 p);
};

// c times k, each channel kept in 0..1.
Color MultiplyClamped(Color c, Color k);

}  // namespace eng
