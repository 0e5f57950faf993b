/*
 * Builds, samples and serialises curves whose keys sit in one vector sorted by time. The
 * constructor, both factories and the JSON reader insert through AddKey, which keeps that order,
 * so Evaluate can find a segment by binary search. Infinite tangents mark steps, and the JSON code
 * carries them as strings because JSON numbers cannot be infinite.
 */
#include "engine/core/Curve.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr size_t kMaxKeys = 4096;

// An absent optional field counts as success and leaves *out untouched, so the caller's default
// stands. Unlike in FromJson, err must not be null here.
bool ReadFloat(const json& o, const char* name, float* out, bool required, std::string* err) {
  auto it = o.find(name);
  if (it == o.end()) {
    if (required) *err = std::string("missing \"") + name + "\"";
    return !required;
  }
  if (!it->is_number()) {
    *err = std::string("\"") + name + "\" is not a number";
    return false;
  }
  float v = it->get<float>();
  // Tangents may be infinite (steps); times and values must be finite.
  bool tangent = std::string(name).find("Tangent") != std::string::npos;
  if (std::isnan(v) || (!tangent && !std::isfinite(v))) {
    *err = std::string("\"") + name + "\" is not finite";
    return false;
  }
  *out = v;
  return true;
}

json TangentJson(float t) {
  if (std::isinf(t)) return t > 0 ? "Infinity" : "-Infinity";
  return JsonFloat(t);
}

// Only the two exact strings stand for infinities; other text is an error. Numbers and absent
// fields go on to ReadFloat as optional.
bool ReadTangent(const json& o, const char* name, float* out, std::string* err) {
  auto it = o.find(name);
  if (it != o.end() && it->is_string()) {
    const auto& s = it->get_ref<const std::string&>();
    if (s == "Infinity") { *out = INFINITY; return true; }
    if (s == "-Infinity") { *out = -INFINITY; return true; }
    *err = std::string("\"") + name + "\" is not a number";
    return false;
  }
  return ReadFloat(o, name, out, false, err);
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
  for (const auto& k : keys) AddKey(k);
}

// With both inner tangents equal to the slope, the cubic reduces to the straight line: (0, 0) to
// (2, 10) gives s = 5 and the value 5 at time 1. The outer zeros go unread, as Evaluate clamps
// there.
AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe{t0, v0, 0, 0}});
  float s = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe{t0, v0, 0, s}, Keyframe{t1, v1, s, 0}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
  return AnimationCurve({Keyframe{t0, v, 0, 0}, Keyframe{t1, v, 0, 0}});
}

int AnimationCurve::AddKey(Keyframe k) {
  // Finds the first key not earlier than k.time, which is either the key to replace or the place
  // to insert before.
  auto it = std::lower_bound(keys_.begin(), keys_.end(), k.time,
                             [](const Keyframe& a, float t) { return a.time < t; });
  if (it != keys_.end() && it->time == k.time) {
    *it = k;
  } else {
    it = keys_.insert(it, k);
  }
  return static_cast<int>(it - keys_.begin());
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  if (keys_.size() == 1 || std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // The clamps above leave time strictly inside the key range, so both neighbours exist. A time
  // exactly on an inner key makes that key k0.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                             [](float t, const Keyframe& a) { return t < a.time; });
  const Keyframe& k1 = *it;
  const Keyframe& k0 = *(it - 1);
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  // Tangents are slopes per unit of time while t runs from 0 to 1, so dt rescales them below.
  float dt = k1.time - k0.time;
  float t = (time - k0.time) / dt;
  float t2 = t * t, t3 = t2 * t;
  float h00 = 2 * t3 - 3 * t2 + 1;
  float h10 = t3 - 2 * t2 + t;
  float h01 = -2 * t3 + 3 * t2;
  float h11 = t3 - t2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

bool AnimationCurve::FromJson(const json& j, AnimationCurve* out, std::string* error) {
  std::string err;
  const json* arr = nullptr;
  if (j.is_array()) arr = &j;
  else if (j.is_object() && j.contains("keys") && j["keys"].is_array()) arr = &j["keys"];
  if (!arr) err = "a curve needs a \"keys\" array";
  else if (arr->size() > kMaxKeys) err = "too many keys";
  AnimationCurve c;
  if (err.empty()) {
    for (const auto& k : *arr) {
      Keyframe kf;
      if (!k.is_object()) { err = "a key is not an object"; break; }
      if (!ReadFloat(k, "time", &kf.time, true, &err) || !ReadFloat(k, "value", &kf.value, true, &err) ||
          !ReadTangent(k, "inTangent", &kf.inTangent, &err) || !ReadTangent(k, "outTangent", &kf.outTangent, &err))
        break;
      c.AddKey(kf);
    }
  }
  if (!err.empty()) {
    if (error) *error = "curve: " + err;
    return false;
  }
  *out = std::move(c);
  return true;
}

json AnimationCurve::ToJson() const {
  json keys = json::array();
  for (const auto& k : keys_)
    keys.push_back({{"time", JsonFloat(k.time)}, {"value", JsonFloat(k.value)},
                    {"inTangent", TangentJson(k.inTangent)}, {"outTangent", TangentJson(k.outTangent)}});
  return json{{"keys", keys}};
}

}  // namespace eng
