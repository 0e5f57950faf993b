#pragma once
// Base of everything the render system draws in the world: sorting layer and
// order, a material, visibility, world bounds and the drawing itself.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace eng {

class Camera;

// Sorting layers in drawing order (first drawn first). "Default" always exists
// with id 0; other layers get ids in the order they are added.
class SortingLayer {
 public:
  static int NameToID(std::string_view name);  // 0 ("Default") for unknown names
  static std::string IDToName(int id);         // "" for an unknown id
  static bool Exists(std::string_view name);
  // Position in the drawing order; unknown ids sort as "Default".
  static int GetLayerValueFromID(int id);
  // Appends a layer (or returns the existing id).
  static int Add(std::string_view name);
  // Replaces the order: names in drawing order ("Default" is kept where listed,
  // else first).
  static void SetLayers(const std::vector<std::string>& names);
  static std::vector<std::string> layers();
};

// What a renderer draws into: the camera and its world-to-target-pixel matrix.
struct RenderView {
  const Camera* camera = nullptr;
  Affine2D worldToPixels;  // y down
  float pixelsPerUnit = 1;
  Rect worldRect;          // axis-aligned world area the camera sees
};

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  int sortingLayerID = 0;
  int sortingOrder = 0;
  std::string sortingLayerName() const { return SortingLayer::IDToName(sortingLayerID); }
  void SetSortingLayerName(std::string_view n) { sortingLayerID = SortingLayer::NameToID(n); }

  // Shared material (Material::DefaultSprite() unless set).
  MaterialPtr sharedMaterial() const { return sharedMaterial_ ? sharedMaterial_ : Material::DefaultSprite(); }
  void SetSharedMaterial(MaterialPtr m) { sharedMaterial_ = std::move(m); instanced_ = false; }
  // This renderer's own copy, made on first use (changes affect it alone).
  MaterialPtr material();
  void SetMaterial(MaterialPtr m) { SetSharedMaterial(std::move(m)); }

  bool forceRenderingOff = false;
  // Drawn under the light layer (darkened by the scene's lighting). Unlit
  // renderers (screen passes, glows) are drawn over it, in their own order.
  bool lit = true;
  bool isVisible() const { return visible_; }
  // Axis-aligned world bounds (x, y bottom-left); zero size when nothing to draw.
  virtual Rect worldBounds() const = 0;
  virtual void Draw(const RenderView& view) = 0;

  // Every live renderer (engine internal).
  static const std::vector<Renderer*>& All();

 private:
  friend class RenderSystem;
  MaterialPtr sharedMaterial_;
  bool instanced_ = false;
  bool visible_ = false;
  size_t registryIndex_ = 0;
};

// Bounds of a local rectangle under a matrix.
Rect TransformRect(const Affine2D& m, const Rect& local);

}  // namespace eng
