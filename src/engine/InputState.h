#pragma once
// Engine-internal: the queued changes and the per-frame state of the input
// system, shared by its scripted and SDL backends.
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Input.h"

namespace eng {

struct InputSystem::Raw {
  enum class Kind {
    Key, Text, MousePos, MouseButton, Wheel, MousePresent, TouchBegin, TouchMove, TouchEnd,
    TouchCancel, PadConnect, PadDisconnect, PadButton, PadAxis, ReleaseAll
  };
  Raw() = default;
  explicit Raw(Kind k) : kind(k) {}
  Kind kind = Kind::Key;
  int code = 0;      // key code, mouse button, finger id, pad number
  int index = 0;     // pad button or axis
  bool down = false; // key/button state; PadConnect: standard mapping
  float value = 0;   // pad axis
  Vector2 v;         // positions, wheel steps
  unsigned mods = 0;
  std::string text;  // typed text, pad name
};

struct InputSystem::State {
  static constexpr int kPadAxes = 8;
  struct Pad {
    std::string name;
    bool connected = false;
    bool standard = true;
    std::array<bool, kJoystickButtonCount> buttons{};
    std::array<bool, kJoystickButtonCount> previous{};
    std::array<float, kPadAxes> axes{};
  };
  std::unordered_set<int> held;  // keyboard keys and mouse keys
  std::unordered_set<int> down, up;
  std::string typed;
  unsigned mods = 0;
  Vector2 mouse;
  Vector2 mouseDelta;
  Vector2 previousMouse;
  Vector2 wheel;
  bool mousePresent = false;
  bool touchSupported = false;
  bool simulateMouse = true;
  int simulatedFinger = -1;
  std::vector<Touch> touches;
  std::unordered_map<int, double> touchChanged;  // finger → unscaled time of its last change
  std::array<Pad, kMaxJoysticks> pads;
  std::vector<InputEvent> events;
  std::vector<float> axisValues;  // smoothed value per axis definition
  std::unordered_set<std::string> warnedNames;
  int64_t frame = -1;
};

// Forwards a rumble to the SDL pad behind a pad number (nothing headless).
void SdlRumble(const RumbleRecord& r);

}  // namespace eng
