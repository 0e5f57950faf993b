/*
 * Evaluates a gradient from two separate key lists, one for colour and one for alpha, and converts
 * it to and from JSON. SetKeys clamps and sorts both lists, and EvalKeys relies on that order for
 * its binary search. Evaluate runs the same search on each list and joins the two results into one
 * colour. FromJson checks its input, fills a local gradient through SetKeys and hands it over once
 * everything has passed.
 */
#include "engine/core/Gradient.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
constexpr size_t kMaxKeys = 256;

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

bool Finite(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Accepts "#RRGGBB" or an array of three or four finite numbers, and leaves *out alone on failure.
// A fourth number is checked but dropped: alpha is set to 1 here because the alpha keys supply it.
// Array components are not clamped, so values above 1 pass through.
bool ReadColor(const json& v, Color* out) {
  if (v.is_string()) {
    const auto& s = v.get_ref<const std::string&>();
    if (s.size() != 7 || s[0] != '#') return false;
    float ch[3];
    for (int i = 0; i < 3; ++i) {
      // The digit pairs start at 1, 3 and 5, past the '#'. In "#FF8000" the second pair gives 8 *
      // 16 + 0 = 128, so green is 128 / 255, about 0.502.
      int hi = HexDigit(s[1 + 2 * i]), lo = HexDigit(s[2 + 2 * i]);
      if (hi < 0 || lo < 0) return false;
      ch[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    *out = Color(ch[0], ch[1], ch[2], 1);
    return true;
  }
  if (!v.is_array() || v.size() < 3 || v.size() > 4) return false;
  for (const auto& c : v)
    if (!Finite(c)) return false;
  *out = Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), 1);
  return true;
}

// Index of the first key with time >= t, or size() when none.
template <typename K>
size_t FirstAtOrAfter(const std::vector<K>& keys, float t) {
  return static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), t,
                                              [](const K& k, float x) { return k.time < x; }) -
                             keys.begin());
}

template <typename K, typename V, typename Get, typename Mix>
V EvalKeys(const std::vector<K>& keys, float t, GradientMode mode, V fallback, Get get, Mix mix) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  // Both ends are handled above, so i is at least 1 and keys[i - 1] lies strictly before t; the
  // division below can't be by zero. Of keys sharing a time, the first answers at exactly that
  // time and the last starts the blend after it, which makes a hard step.
  size_t i = FirstAtOrAfter(keys, t);
  // Fixed mode takes the later key of the pair: with keys at 0.2 and 0.6, t = 0.3 gives the key at
  // 0.6. Blend mode gives f = 0.1 / 0.4 = 0.25 instead.
  if (mode == GradientMode::Fixed || keys[i].time == t) return get(keys[i]);
  const K& a = keys[i - 1];
  const K& b = keys[i];
  float f = (t - a.time) / (b.time - a.time);
  return mix(get(a), get(b), f);
}
}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  for (auto& k : colorKeys) k.time = Clamp01(k.time);
  for (auto& k : alphaKeys) k.time = Clamp01(k.time);
  // The sort is stable so that keys with equal times, including those clamped to 0 or 1, keep the
  // caller's order, which decides the two sides of a step.
  std::stable_sort(colorKeys.begin(), colorKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphaKeys.begin(), alphaKeys.end(), [](auto& a, auto& b) { return a.time < b.time; });
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float time) const {
  // NaN fails both end checks in EvalKeys and the search then yields index 0, so a blend would
  // read keys[-1].
  if (std::isnan(time)) time = 0;
  Color c = EvalKeys(
      colorKeys_, time, mode, Color(1, 1, 1, 1), [](const GradientColorKey& k) { return k.color; },
      [](Color a, Color b, float f) { return Color::Lerp(a, b, f); });
  float alpha = EvalKeys(
      alphaKeys_, time, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; },
      [](float a, float b, float f) { return a + (b - a) * f; });
  c.a = alpha;
  return c;
}

bool Gradient::FromJson(const json& j, Gradient* out, std::string* error) {
  std::string err;
  Gradient g;
  std::vector<GradientColorKey> ck;
  std::vector<GradientAlphaKey> ak;
  if (!j.is_object()) {
    err = "a gradient is an object";
  } else {
    if (j.contains("mode")) {
      const auto& m = j["mode"];
      if (m == "Blend") g.mode = GradientMode::Blend;
      else if (m == "Fixed") g.mode = GradientMode::Fixed;
      else err = "unknown mode";
    }
    if (err.empty() && j.contains("colorKeys")) {
      const auto& a = j["colorKeys"];
      if (!a.is_array() || a.size() > kMaxKeys) err = "\"colorKeys\" must be an array of at most 256 keys";
      else
        for (const auto& k : a) {
          GradientColorKey key;
          // The order of the tests matters: k is const, and operator[] on a const object requires
          // the member to exist, so contains comes first.
          if (!k.is_object() || !k.contains("time") || !Finite(k["time"]) || !k.contains("color") ||
              !ReadColor(k["color"], &key.color)) {
            err = "bad colour key";
            break;
          }
          key.time = k["time"].get<float>();
          ck.push_back(key);
        }
    }
    if (err.empty() && j.contains("alphaKeys")) {
      const auto& a = j["alphaKeys"];
      if (!a.is_array() || a.size() > kMaxKeys) err = "\"alphaKeys\" must be an array of at most 256 keys";
      else
        for (const auto& k : a) {
          if (!k.is_object() || !k.contains("time") || !Finite(k["time"]) || !k.contains("alpha") ||
              !Finite(k["alpha"])) {
            err = "bad alpha key";
            break;
          }
          ak.push_back({k["alpha"].get<float>(), k["time"].get<float>()});
        }
    }
  }
  if (!err.empty()) {
    if (error) *error = "gradient: " + err;
    return false;
  }
  // An absent list stays empty here, so it evaluates to white or to alpha 1.
  g.SetKeys(std::move(ck), std::move(ak));
  *out = std::move(g);
  return true;
}

// The colour keys' own alpha is not written, since Evaluate replaces it with the alpha keys'
// result.
json Gradient::ToJson() const {
  json ck = json::array(), ak = json::array();
  for (const auto& k : colorKeys_)
    ck.push_back({{"time", JsonFloat(k.time)},
                  {"color", json::array({JsonFloat(k.color.r), JsonFloat(k.color.g), JsonFloat(k.color.b)})}});
  for (const auto& k : alphaKeys_) ak.push_back({{"time", JsonFloat(k.time)}, {"alpha", JsonFloat(k.alpha)}});
  return json{{"mode", mode == GradientMode::Fixed ? "Fixed" : "Blend"}, {"colorKeys", ck}, {"alphaKeys", ak}};
}

}  // namespace eng
