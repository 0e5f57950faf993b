#pragma once
// The emulator's key overlay: on the desktop Android emulator fifteen
// on-screen keys (held as virtual keys while touched) and, in joystick
// movement mode, a square movement pad giving the move axis and W, A, S, D;
// three quick taps on the pad press X (ragdoll) briefly. Drawn in the
// immediate-mode GUI pass; positions from the touch layout profile when one
// is supplied, else built in. The touch mode manager switches it.
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"

class ZQSevenPortTouchOverlay : public eng::Component {
 public:
  struct Def {
    int key;
    float x, y, scale;
    const char* label;
    int profileIndex;
  };
  static const Def Controls[15];
  static constexpr int kGuiDepth = -25000;

  std::map<int, int> fingerToControl;
  int moveFinger = -1;
  bool w = false, a = false, s = false, d = false;
  int joyTapCount = 0;
  float joyLastTapTime = 0;
  float joyFingerDownTime = 0;
  bool joyFingerLeftDeadzone = false;
  int64_t ragdollReleaseFrame = -1;
  eng::GUIStyle buttonStyle;
  bool styleBuilt = false;
  bool OverlayVisible = true;

  static ZQSevenPortTouchOverlay* Instance;
  // A screen point (pixels, origin bottom left) on a key or on the pad while the overlay shows.
  static bool ContainsScreenPoint(eng::Vector2 screenPoint);

  // The safe area in GUI coordinates (origin top left).
  static eng::Rect SafeAreaGui();
  static eng::Rect KeyRect(const Def& def);
  static eng::Rect PadRect();
  static std::string Label(const Def& def);
  bool ShouldShowNow() const;
  void ReleaseEverything();

  int ExecutionOrder() const override { return -600; }
  void Awake() override;
  void OnDisable() override { ReleaseEverything(); }
  void OnDestroy() override;
  void Update() override;
  void OnGUI() override;

 private:
  void ReleaseKeyFinger(int finger);
  void ReleasePad();
  void ApplyPad(eng::Vector2 gui);
  void EvaluateTripleTap();
};
