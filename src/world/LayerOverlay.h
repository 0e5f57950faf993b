#pragma once
// The layer's screen overlay, drawn over the world and under the line-of-sight
// mask: the fog, the fungal rain and the layer's film grain.
#include "engine/render/Renderer.h"

class LayerOverlay : public eng::Renderer {
 public:
  static constexpr int kSortingOrder = 29990;
  static constexpr int kRainStreaks = 90;
  static constexpr int kGrainDots = 260;

  eng::Rect worldBounds() const override { return {-1e6f, -1e6f, 2e6f, 2e6f}; }
  void Draw(const eng::RenderView& view) override;
};
