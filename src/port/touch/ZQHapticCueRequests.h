#pragma once
// Haptic requests that reach the cues through the body's service doorway (body_services::Haptic),
// so that subsystems below the touch layer fire cues by name: "Name" or "Name:a:b:c", where the
// name is a cue operation of ZQHaptics and the numbers its arguments in order (flags 0 or 1).
// A few fixed names carry their argument in the name ("GunTriggerDry", "GunRackBack",
// "GunLoadMag", "GunshotRifle", ...). Unknown names and bad numbers are dropped.
#include <string>

class ZQHapticCueRequests {
 public:
  static constexpr int kMaxArgs = 5;
  static constexpr size_t kMaxLength = 128;
  // True when the request named a cue operation (whether or not the cue then played).
  static bool Handle(const std::string& request);
};
