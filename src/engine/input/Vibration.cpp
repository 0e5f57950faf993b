/*
 * Plays timed amplitude patterns on gamepad motors and keeps a log of the requests. Vibrate and
 * Cancel change one shared state, and DrivePad turns a pad's two waveforms into a single rumble
 * call, both right after a request and once per frame from BeginFrame. The phone vibrator is only
 * simulated here: its amplitude is computed from the clock when asked for. Waveform starts are in
 * seconds, segment lengths in milliseconds.
 */
#include "engine/input/Vibration.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/core/Statics.h"
#include "engine/input/Input.h"
#include "engine/input/InputState.h"

namespace eng {

namespace {

struct Waveform {
  std::vector<int64_t> timings;
  // Either empty or exactly as long as timings, since AmplitudeAt indexes both with the same
  // position.
  std::vector<int> amplitudes;
  double start = 0;
};

struct PadDrive {
  std::array<Waveform, 2> motors;
  std::array<bool, 2> playing{};
  // Last amplitudes sent; -1 matches no real amplitude, so the first DrivePad call for a pad
  // always sends.
  int sentLow = -1, sentHigh = -1;
};

struct VibrationState {
  bool phoneVibrator = false;
  std::map<int, int> padMotors;  // scripted pads
  Waveform phone;
  bool phonePlaying = false;
  std::map<int, PadDrive> pads;
  std::vector<VibrationRecord> records;
};

VibrationState& S() {
  static VibrationState s;
  return s;
}

// The initialiser exists for its side effect: it registers a callback that replaces the whole
// state, including motor counts and records.
const bool kRegistered = [] {
  Statics::RegisterReset("eng::Vibration", [] { S() = VibrationState{}; });
  return true;
}();

double Now() {
  auto* e = Engine::currentOrNull();
  return e ? e->clock().unscaledTime : 0.0;
}

// Once kMaxRecords is reached, the oldest entry makes room for the new one.
void Record(VibrationRecord r) {
  auto& rec = S().records;
  if (rec.size() >= Vibration::kMaxRecords) rec.erase(rec.begin());
  rec.push_back(std::move(r));
}

// The amplitude of a waveform `elapsed` ms after its start; -1 once it has ended.
int AmplitudeAt(const Waveform& w, double elapsedMs, double* remainingMs = nullptr) {
  double at = 0;
  for (size_t i = 0; i < w.timings.size(); ++i) {
    // Running end time of segment i. With timings {100, 200} and no amplitudes, 150 ms falls in
    // segment 1, giving 255 with 150 ms remaining. A zero-length segment is never selected.
    at += static_cast<double>(w.timings[i]);
    if (elapsedMs < at) {
      if (remainingMs) *remainingMs = at - elapsedMs;
      if (!w.amplitudes.empty()) return w.amplitudes[i];
      return (i % 2 == 1) ? 255 : 0;  // the default strength: odd segments on
    }
  }
  return -1;
}

// An answer from SDL wins, even 0; the scripted count is used only when SDL does not know the pad.
int PadMotors(int pad) {
  if (pad < 1) return 0;
  int sdl = SdlPadMotors(pad);
  if (sdl >= 0) return sdl;
  auto it = S().padMotors.find(pad);
  return it == S().padMotors.end() ? 0 : it->second;
}

bool PadConnected(int pad) {
  auto* in = InputSystem::currentOrNull();
  if (!in || pad < 1 || pad > kMaxJoysticks) return false;
  return in->state().pads[pad - 1].connected;
}

void DrivePad(int pad, PadDrive& d, double now) {
  int amp[2] = {0, 0};
  double untilChangeMs = 0;
  for (int m = 0; m < 2; ++m) {
    if (!d.playing[m]) continue;
    double elapsed = (now - d.motors[m].start) * 1000.0;
    double remaining = 0;
    int a = AmplitudeAt(d.motors[m], elapsed, &remaining);
    untilChangeMs = std::max(untilChangeMs, remaining);
    // The motor's amplitude stays 0 here, so the end of a waveform reaches the pad as a changed
    // value.
    if (a < 0) {
      d.playing[m] = false;
      continue;
    }
    amp[m] = a;
  }
  if (amp[0] == d.sentLow && amp[1] == d.sentHigh) return;
  d.sentLow = amp[0];
  d.sentHigh = amp[1];
  // The rumble lasts to the end of the segment (plus a frame's slack); the next change replaces it.
  float seconds = amp[0] || amp[1] ? static_cast<float>(untilChangeMs / 1000.0 + 0.05) : 0.0f;
  InputSystem::current().Rumble(pad, amp[0] / 255.0f, amp[1] / 255.0f, seconds);
}

}  // namespace

bool Vibration::HasPhoneVibrator() { return S().phoneVibrator; }
void Vibration::SetPhoneVibrator(bool present) { S().phoneVibrator = present; }

// PadMotors is at most 2, so a pad motor accepted here is a valid index into PadDrive's arrays.
bool Vibration::HasVibrator(VibratorId v) {
  if (v.pad == 0) return S().phoneVibrator;
  return PadConnected(v.pad) && v.motor >= 0 && v.motor < PadMotors(v.pad);
}

// SDL rumble takes a strength per motor, and the phone vibrator of the platforms we target does.
bool Vibration::HasAmplitudeControl(VibratorId v) { return HasVibrator(v); }

std::vector<VibrationInputDevice> Vibration::InputDevices() {
  std::vector<VibrationInputDevice> out;
  auto* in = InputSystem::currentOrNull();
  if (!in) return out;
  for (int i = 0; i < kMaxJoysticks; ++i) {
    const auto& p = in->state().pads[i];
    if (!p.connected) continue;
    VibrationInputDevice d;
    d.id = i + 1;
    d.name = p.name;
    d.gamepad = p.standard;
    d.joystick = true;
    for (int m = 0; m < PadMotors(i + 1); ++m) d.vibrators.push_back({i + 1, m});
    out.push_back(std::move(d));
  }
  return out;
}

void Vibration::SetPadMotors(int pad, int motors) { S().padMotors[pad] = std::clamp(motors, 0, 2); }

void Vibration::Vibrate(VibratorId v, const std::vector<int64_t>& timings, const std::vector<int>& amplitudes) {
  Waveform w;
  size_t n = std::min<size_t>(timings.size(), kMaxSegments);
  for (size_t i = 0; i < n; ++i) w.timings.push_back(std::clamp<int64_t>(timings[i], 0, kMaxSegmentMs));
  if (!amplitudes.empty()) {
    // Missing amplitudes become 0 and surplus ones are dropped: three timings with {50, 400} give
    // {50, 255, 0}.
    for (size_t i = 0; i < n; ++i) w.amplitudes.push_back(i < amplitudes.size() ? std::clamp(amplitudes[i], 0, 255) : 0);
  }
  w.start = Now();
  // Recorded before the vibrator check, so requests without a device are logged too, with the
  // limits already applied. The lists are copied because w is moved from below.
  Record({VibrationRecord::Kind::Waveform, v, w.timings, w.amplitudes});
  if (!HasVibrator(v)) return;
  if (v.pad == 0) {
    S().phone = std::move(w);
    S().phonePlaying = true;
    return;
  }
  auto& d = S().pads[v.pad];
  d.motors[v.motor] = std::move(w);
  d.playing[v.motor] = true;
  // Called only to create the system if needed; its BeginFrame steps the waveform in later frames.
  VibrationSystem::current();
  DrivePad(v.pad, d, Now());
}

void Vibration::Cancel(VibratorId v) {
  Record({VibrationRecord::Kind::Cancel, v, {}, {}});
  if (v.pad == 0) {
    S().phonePlaying = false;
    return;
  }
  // Uses find so that cancelling an idle pad creates no entry. The other motor keeps playing, as
  // DrivePad works out both again.
  auto it = S().pads.find(v.pad);
  if (it == S().pads.end() || v.motor < 0 || v.motor > 1) return;
  it->second.playing[v.motor] = false;
  if (PadConnected(v.pad)) DrivePad(v.pad, it->second, Now());
}

void Vibration::DefaultVibrate() { Record({VibrationRecord::Kind::DefaultVibration, {}, {}, {}}); }

int Vibration::CurrentAmplitude(VibratorId v) {
  double now = Now();
  if (v.pad == 0) {
    if (!S().phonePlaying) return 0;
    // An ended waveform yields -1, reported as 0 even if BeginFrame has not yet cleared the
    // playing flag.
    return std::max(0, AmplitudeAt(S().phone, (now - S().phone.start) * 1000.0));
  }
  auto it = S().pads.find(v.pad);
  if (it == S().pads.end() || v.motor < 0 || v.motor > 1 || !it->second.playing[v.motor]) return 0;
  const auto& w = it->second.motors[v.motor];
  return std::max(0, AmplitudeAt(w, (now - w.start) * 1000.0));
}

const std::vector<VibrationRecord>& Vibration::records() { return S().records; }
void Vibration::ClearRecords() { S().records.clear(); }

VibrationSystem& VibrationSystem::current() {
  auto& e = Engine::current();
  if (auto* s = e.GetSystem<VibrationSystem>()) return *s;
  return *e.AddOwnedSystem<VibrationSystem>();
}

void VibrationSystem::BeginFrame() {
  double now = Now();
  if (S().phonePlaying && AmplitudeAt(S().phone, (now - S().phone.start) * 1000.0) < 0) S().phonePlaying = false;
  for (auto it = S().pads.begin(); it != S().pads.end();) {
    // A disconnected pad loses its waveforms, so they do not resume on reconnection. Continuing
    // from the iterator erase returns keeps the loop valid.
    if (!PadConnected(it->first)) {
      it = S().pads.erase(it);
      continue;
    }
    DrivePad(it->first, it->second, now);
    ++it;
  }
}

}  // namespace eng
