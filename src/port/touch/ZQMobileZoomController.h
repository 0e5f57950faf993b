#pragma once
// The camera zoom: a small control at the top of the screen (bar, minus and
// plus buttons, both, or a compact relative slider) that zooms the world
// camera in from its native view, never out. The camera's orthographic size
// becomes native size / zoom; the retained UI is not zoomed.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"

namespace eng { class Camera; }
class PixelPerfectCamera;

class ZQMobileZoomController : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Mobile Zoom v12.4";
  static constexpr int kGuiDepth = -32500;
  static ZQMobileZoomController* instance;

  struct Controls {
    eng::Rect area, minus, plus, slider;
    bool buttons = false, bar = false, compact = false;
    float scale = 1;
  };

  static void NotifyPodEntry(float seconds);
  static bool ShouldBlockScreenPoint(eng::Vector2 screenPoint);
  static float CurrentZoom();
  static void ResetZoom();
  // Load-time installer (after the first scene).
  static void Install();

  static bool Ready();
  bool ControlsVisible() const;
  Controls Layout() const;
  void StepZoom(int direction);
  void SelectBySlider(float x, const Controls& c);
  void ResetState();

  eng::Camera* worldCamera = nullptr;
  PixelPerfectCamera* pixelCamera = nullptr;
  bool pixelCameraSuspended = false;
  int touchFinger = -1;
  int8_t touchAction = 0;
  float nativeSize = -1;
  float current = 1, target = 1;
  int presetIndex = 0;
  bool sliderHeld = false;
  float relativeInput = 0;
  float macroPrevious = 1;
  bool macroActive = false, manualOverride = false;
  float podUntil = 0;

  void Awake() override;
  void OnDestroy() override;
  void LateUpdate() override;
  void OnGUI() override;
  void OnApplicationPause(bool paused) override;

 private:
  void HandleTouches(const Controls& c);
  void ReleaseFinger();
  void RunAutoZoom();
  float SpeedMultiplier() const;
  void Bind(eng::Camera* cam);
  void ApplyZoom();
  void RestoreCamera();
  void RelativeSlider(const eng::Rect& r);
  int sceneListener_ = 0;
  bool stylesReady = false;
  eng::GUIStyle boxStyle, buttonStyle, textStyle;
};
