#pragma once
// Orthographic 2D camera. Screen points are pixels from the bottom-left of
// the target (as input reports them); viewport points are 0..1 of the
// camera's rect. The camera's roll is its transform's rotation.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/core/Transform.h"

namespace eng {

enum class CameraClearFlags { SolidColor, Depth, Nothing };

class Camera : public Component {
 public:
  Camera();
  ~Camera() override;

  // The first enabled camera tagged "MainCamera", else nullptr.
  static Camera* main();
  // Enabled cameras in drawing order (depth, then creation).
  static std::vector<Camera*> allCameras();

  float orthographicSize = 5;  // half the view height in world units
  bool orthographic = true;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  float depth = 0;
  uint32_t cullingMask = 0xFFFFFFFFu;
  Rect rect{0, 0, 1, 1};         // normalised viewport
  RenderTexturePtr targetTexture;  // nullptr: the screen

  Vector2Int targetSize() const;
  Rect pixelRect() const;  // in target pixels, from the bottom-left
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;
  float pixelsPerUnit() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // Axis-aligned world bounds of the view (roll included).
  Rect worldViewRect() const;
  bool IsVisible(const Rect& worldBounds) const;
  bool CullsLayer(int layer) const { return (cullingMask & (1u << (layer & 31))) == 0; }
  // World to target pixels with y down (what renderers draw with).
  Affine2D WorldToPixelMatrix() const;
  // Draws this camera now into its target.
  void Render();

 private:
  uint64_t order_;
};

}  // namespace eng
