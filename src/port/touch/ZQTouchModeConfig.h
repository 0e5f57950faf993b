#pragma once
// The player's touch choices, kept in the preference store: how the character
// is moved (on-screen d-pad, joystick, or nothing because a keyboard or pad is
// used), how touches become the pointer, and three touch options. Old stored
// values are mended on reading.
#include <string>

enum class ZQMovementMode : int { ZQDPad = 0, VuzDPad = 1, Joystick = 2, None = 3 };
enum class ZQPointerMode : int { ClassicTouch = 0, Trackpad = 1 };

class ZQTouchModeConfig {
 public:
  static constexpr const char* kMovementKey = "zq.rebase.movementMode";
  static constexpr const char* kPointerKey = "zq.rebase.pointerMode";
  static constexpr const char* kOpacityKey = "zq.rebase.controlOpacity";
  static constexpr const char* kTrackpadSensitivityKey = "zq.rebase.trackpadSensitivity";
  static constexpr const char* kTwoFingerLongPressKey = "zq.rebase.trackpadTwoFingerLongPress";

  // A stored 1 (the retired emulator d-pad) is rewritten to 2; any value
  // outside 0..3 reads as 2 and stays as it is.
  static ZQMovementMode Movement();
  static void SetMovement(ZQMovementMode mode);
  static ZQPointerMode Pointer();
  static void SetPointer(ZQPointerMode mode);
  // 0.15..1, cached after the first read; only the setter refreshes the cache.
  static float ControlOpacity();
  static void SetControlOpacity(float value);
  static float TrackpadSensitivity();  // 0.25..3
  static void SetTrackpadSensitivity(float value);
  // On a fresh install the key is written with 1 before it is read.
  static bool TrackpadTwoFingerLongPress();
  static void SetTrackpadTwoFingerLongPress(bool on);

  static float opacityCache;  // -1 until read
};
