#pragma once
// Turns a haptic pattern into vibration of the device: the phone's own vibrator, or up to two
// motors of a connected game controller. It speaks to the engine's vibration layer, which on
// a desktop has no phone vibrator (those requests are recorded and dropped) and drives a
// gamepad's rumble motors. No failure reaches the caller.
#include <optional>
#include <vector>

#include "engine/input/Vibration.h"
#include "port/touch/ZQHaptics.h"

class ZQHapticsAndroidBackend {
 public:
  static void Initialize();
  static void Play(const ZQHaptics::Pattern& pattern, float strength, bool controllerConnected);
  static void CancelAll();
  static void RefreshControllerDevices(bool& controllerConnected, bool& controllerHasRumble);
  static void DisposeControllerVibrators();
  static void AddControllerVibrators(const eng::VibrationInputDevice& device);
  static bool HasVibrator(const std::optional<eng::VibratorId>& vibrator);
  static void Cancel(const std::optional<eng::VibratorId>& vibrator);
  static void Vibrate(const std::optional<eng::VibratorId>& vibrator, const std::vector<int64_t>& timings,
                      const std::vector<int>& amplitudes, float scale);
  static std::vector<int> ScaleAmplitudes(const std::vector<int>& source, float scale);

  static std::optional<eng::VibratorId> phoneVibrator;
  static std::vector<eng::VibratorId> ControllerVibrators;
  static bool initialized;
};
