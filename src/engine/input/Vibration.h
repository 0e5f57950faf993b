#pragma once
// Vibration motors of the machine: the phone's own vibrator and the motors of connected
// gamepads (SDL rumble: a low- and a high-frequency motor per pad). A desktop has no phone
// vibrator, so its requests are only recorded; a pad with rumble really vibrates. A waveform
// is a list of segment durations in milliseconds, each with an amplitude 0..255 (segments
// alternate off and on); the vibration system steps it on the unscaled clock and drives the
// pad's rumble from it. Every request is recorded (newest last, bounded), so tests and
// headless runs can see what would have vibrated. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace eng {

// pad 0 is the phone's vibrator; pads 1..8 are gamepads, motor 0 the low-frequency (left)
// and motor 1 the high-frequency (right) one.
struct VibratorId {
  int pad = 0;
  int motor = 0;
  bool operator==(const VibratorId&) const = default;
};

// One input device as the platform lists it (the desktop: one per connected pad).
struct VibrationInputDevice {
  int id = 0;  // the pad number
  std::string name;
  bool gamepad = false;
  bool joystick = false;
  bool isVirtual = false;
  std::vector<VibratorId> vibrators;
};

struct VibrationRecord {
  enum class Kind { Waveform, Cancel, DefaultVibration };
  Kind kind = Kind::Waveform;
  VibratorId target;
  std::vector<int64_t> timings;
  std::vector<int> amplitudes;  // empty: the device's default strength
};

class Vibration {
 public:
  static constexpr size_t kMaxRecords = 256;
  static constexpr int kMaxSegments = 64;
  static constexpr int64_t kMaxSegmentMs = 10000;

  static bool HasPhoneVibrator();
  // Platforms that have one (and tests) say so; the desktop has none.
  static void SetPhoneVibrator(bool present);
  static bool HasVibrator(VibratorId v);
  static bool HasAmplitudeControl(VibratorId v);
  static std::vector<VibrationInputDevice> InputDevices();
  // Motors of a pad the SDL backend does not know (scripted pads; tests): 0, 1 or 2.
  static void SetPadMotors(int pad, int motors);

  // Plays a waveform once on one vibrator, replacing what it played. Amplitudes empty: the
  // default strength for the "on" segments. Over-long input is cut to the limits above.
  static void Vibrate(VibratorId v, const std::vector<int64_t>& timings, const std::vector<int>& amplitudes);
  static void Cancel(VibratorId v);
  // The platform's fixed default vibration (a device without a usable vibrator service).
  static void DefaultVibrate();

  // The amplitude (0..255) a vibrator plays now.
  static int CurrentAmplitude(VibratorId v);

  static const std::vector<VibrationRecord>& records();
  static void ClearRecords();
};

// Steps the pads' waveforms each frame and drives their rumble. Made on first use.
class VibrationSystem : public EngineSystem {
 public:
  static VibrationSystem& current();
  void BeginFrame() override;
  int SystemOrder() const override { return -90; }
};

}  // namespace eng
