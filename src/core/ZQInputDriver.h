#pragma once
// Keeps the input facade fed each frame: decides whether the real mouse or
// the touch pointer owns the pointer, turns touches into the virtual
// pointer, presents the gamepad's buttons and left stick as keys and mouse
// buttons, and moves the virtual pointer with the right stick.
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class ZQInputDriver : public eng::Component {
 public:
  static constexpr float kStickThreshold = 0.35f;
  static constexpr float kHardwareMouseWindow = 3.0f;
  static constexpr float kTouchPointerWindow = 1.5f;
  static constexpr float kAimDeadZoneSq = 0.04f;
  static constexpr float kAimPixelsPerSecond = 900.0f;
  // The touch pointer mode preference (0 direct, 1 trackpad), clamped to 0..1.
  static constexpr const char* kPointerModePref = "zq.rebase.pointerMode";

  static eng::Vector3 previousMousePosition;
  static float hardwareMouseUntil;
  // Something other than the mouse (a touch, the aiming stick) moved the pointer since the mouse last
  // did: only then does a resting mouse give the pointer up when its window ends.
  static bool pointerTakenSinceMouse;
  static float touchPointerUntil;
  static float previousHorizontal, previousVertical, currentHorizontal, currentVertical;
  static std::unordered_map<int, bool> PreviousMappedButtons;
  static std::unordered_map<int, bool> CurrentMappedButtons;

  static bool UseHardwareMouse();
  static void MarkTouchPointerUsed();
  static bool GetMappedKey(int key);
  static bool GetMappedKeyDown(int key);
  static bool GetMappedKeyUp(int key);
  static float ReadAxis(std::string_view name);
  static bool ReadButton(std::string_view name);
  static bool ReadMappedButton(int key);
  static float MaxAbs(std::initializer_list<float> values);
  static int PointerMode();
  static void DisableTouchMouseSimulation();

  int ExecutionOrder() const override { return -1000; }
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
};
