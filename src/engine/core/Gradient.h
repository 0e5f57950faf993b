#pragma once
// Colour gradients: colour keys and alpha keys evaluated separately, blended
// linearly or held (fixed mode), clamped outside the keys.
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace eng {

struct GradientColorKey {
  Color color{1, 1, 1, 1};  // alpha ignored
  float time = 0;
};

struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  // A gradient with no keys evaluates to opaque white.
  Gradient() = default;
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& colorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphaKeys_; }
  GradientMode mode = GradientMode::Blend;

  Color Evaluate(float time) const;

  // {"mode": "Blend"|"Fixed", "colorKeys": [{"time": t, "color": [r, g, b]}],
  //  "alphaKeys": [{"time": t, "alpha": a}]}. Colours may also be "#RRGGBB".
  // On bad input returns false, fills *error and leaves *out unchanged.
  static bool FromJson(const json& j, Gradient* out, std::string* error = nullptr);
  json ToJson() const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace eng
