/*
 * Sends a pattern either to the phone's vibrator or to at most two controller motors, scaling its
 * amplitudes on the way. The phone is looked up once by Initialize, while the motor list is
 * rebuilt by each RefreshControllerDevices call. Play uses whatever list the last refresh left, so
 * a refresh has to come first for a controller to vibrate.
 */
#include "port/touch/ZQHapticsAndroidBackend.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

std::optional<eng::VibratorId> ZQHapticsAndroidBackend::phoneVibrator;
std::vector<eng::VibratorId> ZQHapticsAndroidBackend::ControllerVibrators;
bool ZQHapticsAndroidBackend::initialized = false;

namespace {
using Self = ZQHapticsAndroidBackend;
// Registers the reset during static initialization. Clearing the flag along with the ids lets the
// next Initialize look for the phone again.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQHapticsAndroidBackend", [] {
    Self::phoneVibrator.reset();
    Self::ControllerVibrators.clear();
    Self::initialized = false;
  });
  return true;
}();
}  // namespace

void ZQHapticsAndroidBackend::Initialize() {
  if (initialized) return;
  initialized = true;
  // The phone's vibrator is looked up once; a platform without one keeps none.
  if (eng::Vibration::HasPhoneVibrator()) phoneVibrator = eng::VibratorId{0, 0};
}

void ZQHapticsAndroidBackend::Play(const ZQHaptics::Pattern& pattern, float strength, bool controllerConnected) {
  Initialize();
  if (!controllerConnected) {
    if (phoneVibrator) Vibrate(phoneVibrator, pattern.timings, pattern.amplitudes, strength);
    else eng::Vibration::DefaultVibrate();
    return;
  }
  // The phone may still be running a pattern from before the controller was connected. It is
  // stopped even if the controller turns out to have no motors, in which case the cue is silent.
  Cancel(phoneVibrator);
  if (ControllerVibrators.empty()) return;
  if (ControllerVibrators.size() == 1) {
    Vibrate(ControllerVibrators[0], pattern.timings, pattern.amplitudes, pattern.controllerRightScale * strength);
    return;
  }
  Vibrate(ControllerVibrators[0], pattern.timings, pattern.amplitudes, pattern.controllerLeftScale * strength);
  Vibrate(ControllerVibrators[1], pattern.timings, pattern.amplitudes, pattern.controllerRightScale * strength);
}

void ZQHapticsAndroidBackend::CancelAll() {
  Cancel(phoneVibrator);
  for (const auto& v : ControllerVibrators) Cancel(v);
}

void ZQHapticsAndroidBackend::RefreshControllerDevices(bool& controllerConnected, bool& controllerHasRumble) {
  controllerConnected = false;
  controllerHasRumble = false;
  Initialize();
  // The list is emptied before the scan; otherwise the same motors would be added again at each
  // refresh and fill both places.
  DisposeControllerVibrators();
  for (const auto& device : eng::Vibration::InputDevices()) {
    if (!device.gamepad && !device.joystick) continue;
    if (device.isVirtual) continue;
    controllerConnected = true;
    AddControllerVibrators(device);
  }
  controllerHasRumble = !ControllerVibrators.empty();
}

void ZQHapticsAndroidBackend::DisposeControllerVibrators() { ControllerVibrators.clear(); }

void ZQHapticsAndroidBackend::AddControllerVibrators(const eng::VibrationInputDevice& device) {
  // Two motors at most over all controllers: the left and right factors of a pattern.
  for (const auto& v : device.vibrators) {
    // The limit counts over all devices in scan order. If the first controller has one motor and
    // the second has two, the list takes one from each.
    if (ControllerVibrators.size() >= 2) return;
    if (HasVibrator(v)) ControllerVibrators.push_back(v);
  }
}

bool ZQHapticsAndroidBackend::HasVibrator(const std::optional<eng::VibratorId>& vibrator) {
  return vibrator && eng::Vibration::HasVibrator(*vibrator);
}

void ZQHapticsAndroidBackend::Cancel(const std::optional<eng::VibratorId>& vibrator) {
  if (vibrator) eng::Vibration::Cancel(*vibrator);
}

void ZQHapticsAndroidBackend::Vibrate(const std::optional<eng::VibratorId>& vibrator, const std::vector<int64_t>& timings,
                                      const std::vector<int>& amplitudes, float scale) {
  if (!HasVibrator(vibrator)) return;
  // Only hardware with amplitude control gets the scaled strengths; elsewhere the rhythm of the
  // pattern is all that remains.
  if (eng::Vibration::HasAmplitudeControl(*vibrator)) eng::Vibration::Vibrate(*vibrator, timings, ScaleAmplitudes(amplitudes, scale));
  else eng::Vibration::Vibrate(*vibrator, timings, {});  // the default strength: the scale is lost
}

std::vector<int> ZQHapticsAndroidBackend::ScaleAmplitudes(const std::vector<int>& source, float scale) {
  std::vector<int> out(source.size(), 0);
  for (size_t i = 0; i < source.size(); ++i) {
    // Off segments keep the 0 the list was filled with; without this skip the clamp would raise
    // them to 1 and fill the pauses. At scale 1.5, {0, 120, 200} becomes {0, 180, 255}, as 300 is
    // cut to 255. At scale 0.001, 120 rounds to 0 and is raised to 1.
    if (source[i] < 1) continue;
    // A vibrating segment never falls silent and never passes the hardware maximum.
    double v = eng::RoundHalfEven(static_cast<double>(static_cast<float>(source[i]) * scale));
    out[i] = static_cast<int>(std::clamp(v, 1.0, 255.0));
  }
  return out;
}
