#pragma once
// Keyframed curves with tangents, evaluated as cubic Hermite segments and
// clamped to the first and last key outside the key range.
#include <string>
#include <vector>

#include "engine/core/Json.h"

namespace eng {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   // slope arriving at the key
  float outTangent = 0;  // slope leaving the key
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // A straight line from (t0, v0) to (t1, v1); a flat curve of v0 when t0 == t1.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float v);

  // Inserts a key in time order; a key at an existing time replaces it.
  // Returns its index.
  int AddKey(Keyframe k);
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  size_t length() const { return keys_.size(); }

  // No keys: 0. One key: its value. An infinite tangent on either side of a
  // segment holds the left key's value across it (a step).
  float Evaluate(float time) const;

  // {"keys": [{"time": t, "value": v, "inTangent": a, "outTangent": b}, ...]};
  // tangents may be left out (0). Also accepts a bare array of keys.
  // On bad input returns false, fills *error and leaves *out unchanged.
  static bool FromJson(const json& j, AnimationCurve* out, std::string* error = nullptr);
  json ToJson() const;

 private:
  std::vector<Keyframe> keys_;
};

}  // namespace eng
