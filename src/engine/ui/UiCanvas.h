#pragma once
// A canvas draws the UI elements beneath it. Root overlay canvases cover the
// screen: their rectangle is the screen size divided by the scale factor,
// and their world space is screen pixels from the bottom-left. Canvases draw
// in ascending sort order (higher sort order on top); a nested canvas with
// overrideSorting draws as its own layer.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng::ui {

class RectTransform;

// Camera canvases cover the screen like overlay ones: the 2D camera adds no perspective.
enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  bool overrideSorting = false;  // nested canvases: sort by their own order

  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int o) { sortingOrder_ = o; }
  // Effective order: own when root or overriding, else the parent canvas's.
  int effectiveSortingOrder() const;
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float f);

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // True when this canvas draws as a layer of its own.
  bool drawsOwnLayer() const { return isRootCanvas() || overrideSorting; }
  // Size in canvas units (screen size / scale factor for root overlay canvases).
  Vector2 canvasSize() const;
  // Places the root canvas over the screen (position, scale) and runs its scaler.
  void UpdateRoot();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Enabled canvases in creation order.
  static const std::vector<Canvas*>& All();
  // Layers to draw, in drawing order (ascending sort order, then creation).
  static std::vector<Canvas*> Layers();
  // Runs scalers, layout groups and size fitters of every canvas now.
  static void ForceUpdateCanvases();
  // The same, at most once per frame (raycasts and drawing call it).
  static void UpdateCanvasesOnce();

 private:
  int sortingOrder_ = 0;
  float scaleFactor_ = 1;
};

// Screen size in pixels the UI lays out against (Screen's size).
Vector2 ScreenSize();

class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vector2 referenceResolution{800, 600};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0;  // 0 width, 1 height
  float physicalDpi = 96;        // ConstantPhysicalSize: pixels per inch of the screen
  float defaultSpriteDpi = 96;

  // The scale factor for a screen size.
  float ComputeScale(Vector2 screen) const;
  void Handle();
};

// Makes a canvas's graphics targets of the event system's raycast.
class GraphicRaycaster : public Component {};

}  // namespace eng::ui
