#pragma once
// Engine-internal: the queued changes and the per-frame state of the input
// system, shared by its scripted and SDL backends.
#include <array>
#include <bitset>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/input/Input.h"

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

// Key codes as bits (every key code is below 512): a query is one bit test.
class KeySet {
 public:
  static constexpr int kSize = 512;
  bool insert(int c) {
    if (c < 0 || c >= kSize || bits_[c]) return false;
    bits_[c] = true;
    ++count_;
    return true;
  }
  bool erase(int c) {
    if (c < 0 || c >= kSize || !bits_[c]) return false;
    bits_[c] = false;
    --count_;
    return true;
  }
  size_t count(int c) const { return c >= 0 && c < kSize && bits_[c] ? 1 : 0; }
  bool empty() const { return count_ == 0; }
  void clear() {
    bits_.reset();
    count_ = 0;
  }
  std::vector<int> codes() const {
    std::vector<int> out;
    for (int c = 0; c < kSize && static_cast<int>(out.size()) < count_; ++c)
      if (bits_[c]) out.push_back(c);
    return out;
  }

 private:
  std::bitset<kSize> bits_;
  int count_ = 0;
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
  KeySet held;  // keyboard keys and mouse keys
  KeySet down, up;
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
// Rumble motors of a pad the SDL backend opened (0 or 2), or -1 when SDL does not know the pad.
int SdlPadMotors(int pad);

}  // namespace eng
