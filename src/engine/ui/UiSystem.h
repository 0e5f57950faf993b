#pragma once
// Draws the retained UI after the world: canvases in sort order, each
// hierarchy depth-first in sibling order, with canvas-group alpha and mask
// clipping. Layout runs first, so what is drawn is what raycasts see.
#include "engine/core/Engine.h"
#include "engine/ui/UiGraphic.h"

namespace eng::ui {

// Components that draw on top of their object's children (carets).
struct IUiOverlay {
  virtual ~IUiOverlay() = default;
  virtual void DrawOverlay(const UiDrawContext& ctx) = 0;
};

class UiSystem : public EngineSystem {
 public:
  void Render() override;
  int SystemOrder() const override { return 200; }
  // Graphics drawn by the last Render (tests and headless checks).
  int lastDrawCount() const { return drawCount_; }

 private:
  void DrawTree(GameObject* go, GameObject* layerRoot, float alpha, float targetHeight);
  int drawCount_ = 0;
};

}  // namespace eng::ui
