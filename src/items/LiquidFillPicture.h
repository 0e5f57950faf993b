#pragma once
// Keeps a liquid container's picture showing its fill: the window rows of its
// picture follow the contents' amount and colour. The filled rows are drawn
// once more by the container's fill renderer (`fillRenderer`, a second sprite
// renderer of the item, just over its picture) with its own copy of the fill
// material "LiquidFillMaterial" (its "_FillAmount" the share filled), which
// the New graphics profile puts on its copy of the fill shader; on the game's
// shader it draws exactly the picture's own rows.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class Material;
class SpriteRenderer;
}  // namespace eng

class LiquidFillPicture : public eng::Component {
 public:
  static constexpr const char* kFillMaterial = "LiquidFillMaterial";
  static constexpr const char* kFillShader = "Shader Graphs/LiquidFill";

  eng::SpriteRenderer* fillRenderer = nullptr;
  std::shared_ptr<eng::Material> fillMaterial;

  // The template adds it after the liquid container, which has its default
  // contents by then, so a fresh container is drawn filled from the start.
  void Awake() override;
  void LateUpdate() override { Refresh(); }
  // Redraws when the shown rows or the colour changed; the fill renderer follows the item's.
  void Refresh();
  int shownRows() const { return rows_; }

 private:
  int rows_ = -1;
  eng::Color color_;
};
