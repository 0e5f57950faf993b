#pragma once
// The layer's screen overlay, drawn over the world and under the line-of-sight
// mask: the fog, the fungal rain and the layer's film grain.
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/sprite/Texture.h"

class LayerOverlay : public eng::Renderer {
 public:
  static constexpr int kSortingOrder = 29990;
  static constexpr int kRainStreaks = 90;
  static constexpr int kGrainDots = 260;
  // The fog picture's own opacity: thin and thick patches, never solid, so a
  // full fog (tint alpha 1) still lets the world show through.
  static constexpr float kFogThin = 0.2f, kFogThick = 0.5f;
  static constexpr int kFogPixels = 64;

  eng::Rect worldBounds() const override { return {-1e6f, -1e6f, 2e6f, 2e6f}; }
  void Draw(const eng::RenderView& view) override;

  // Two layers of the fog picture drifting across a target of `size` pixels,
  // tinted with `tint` (its alpha is the fog's strength).
  static void DrawFog(eng::Vector2 size, eng::Color tint, float time);
  // The soft fog picture: tileable noise, white, alpha between kFogThin and kFogThick.
  static const eng::TexturePtr& FogPicture();
};
