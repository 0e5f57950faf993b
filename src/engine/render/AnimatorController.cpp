/*
 * Builds clips and controllers from code or from JSON, and answers lookups by name or by hash on
 * the result. Both FromJson functions check as they read and give up at the first bad entry,
 * returning null with a message that names the clip, curve or state at fault where it can. A
 * controller is read in dependency order: parameters, named clips, states with their blends, then
 * transitions, because each step looks up names gathered by an earlier one. Clips are held by
 * shared pointer, so several states may play the same one. States, parameters and transitions sit
 * in plain vectors that are searched from the front, so the first of two equal names wins.
 */
#include "engine/render/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace eng {

// A negative length_ means "not set", so an explicit 0 is returned as 0. Otherwise the length is
// worked out afresh on each call: a last key at 1.2 and a last event at 1.5 give 1.5, and a clip
// with neither gives 0. Taking back() relies on each curve's keys being in time order.
float AnimationClip::length() const {
  if (length_ >= 0) return length_;
  float l = 0;
  for (auto& b : bindings)
    if (!b.curve.keys().empty()) l = std::max(l, b.curve.keys().back().time);
  for (auto& e : events) l = std::max(l, e.time);
  return l;
}

// Keeps one binding per path and property pair. A repeat replaces the curve in place, so the
// indices of the existing bindings don't move; a new pair goes at the end.
void AnimationClip::SetCurve(std::string path, std::string property, AnimationCurve curve) {
  for (auto& b : bindings)
    if (b.path == path && b.property == property) {
      b.curve = std::move(curve);
      return;
    }
  bindings.push_back({std::move(path), std::move(property), std::move(curve)});
}

// upper_bound finds the first event strictly later than the new one, so events with equal times
// stay in the order they were added. Adding 0.5 to 0.2, 0.5, 0.9 puts it third.
void AnimationClip::AddEvent(AnimationEvent e) {
  auto it = std::upper_bound(events.begin(), events.end(), e.time,
                             [](float t, const AnimationEvent& x) { return t < x.time; });
  events.insert(it, std::move(e));
}

namespace {

constexpr size_t kMaxSamples = 4096;
// The outermost blend is depth 0 and depth 8 still passes, so nine levels can be nested.
constexpr int kMaxBlendDepth = 8;

// Evenly spaced samples joined smoothly: each key's slope is the central
// difference of its neighbours (one-sided at the ends, or across the seam of a
// loop whose first and last samples agree).
bool SampledCurve(const json& c, bool loop, AnimationCurve* out, std::string* error) {
  const json& vals = c["values"];
  // The comma expression stores the message and then yields false. `error` must not be null here,
  // and `out` is written only on success.
  if (!vals.is_array() || vals.empty()) return *error = "values is not a non-empty array", false;
  if (vals.size() > kMaxSamples) return *error = "too many values", false;
  if (!c.contains("interval") || !c["interval"].is_number()) return *error = "values need an interval", false;
  const float dt = c["interval"].get<float>();
  if (!std::isfinite(dt) || dt <= 0) return *error = "interval out of range", false;
  std::vector<float> v;
  v.reserve(vals.size());
  for (const json& x : vals) {
    if (!x.is_number()) return *error = "a value is not a number", false;
    const float f = x.get<float>();
    // Tested after narrowing to float, since a number that JSON can hold may be too large for a
    // float.
    if (!std::isfinite(f)) return *error = "a value is not finite", false;
    v.push_back(f);
  }
  const size_t n = v.size();
  // The last sample of a loop repeats the first, so the sample before the first is v[n - 2]. For
  // 0, 1, 0, -1, 0 at interval 0.5, both ends get (1 - (-1)) / 1 = 2, and the motion passes the
  // wrap without a kink.
  const bool seam = loop && n > 2 && std::fabs(v.front() - v.back()) < 1e-4f;
  std::vector<Keyframe> keys(n);
  for (size_t i = 0; i < n; ++i) {
    float slope = 0;
    // A lone sample keeps slope 0. For 0, 1, 4 at interval 0.5 without a seam, the slopes are 2, 4
    // and 6.
    if (n > 1) {
      if (i > 0 && i + 1 < n) slope = (v[i + 1] - v[i - 1]) / (2 * dt);
      else if (seam) slope = (v[1] - v[n - 2]) / (2 * dt);
      else if (i == 0) slope = (v[1] - v[0]) / dt;
      else slope = (v[n - 1] - v[n - 2]) / dt;
    }
    // Using one slope for both sides of the key is what makes the joins smooth. Times are
    // multiplied out rather than summed, so rounding doesn't build up; n samples span (n - 1) * dt
    // seconds.
    keys[i] = Keyframe{float(i) * dt, v[i], slope, slope};
  }
  *out = AnimationCurve(std::move(keys));
  return true;
}

}  // namespace

// `error` may be null. A failure drops the half-built clip, so callers get a complete clip or
// nothing. The sprites list is not filled here.
AnimationClipPtr AnimationClip::FromJson(const json& j, std::string* error) {
  auto fail = [&](std::string m) -> AnimationClipPtr {
    if (error) *error = std::move(m);
    return nullptr;
  };
  if (!j.is_object()) return fail("clip is not an object");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = j.value("name", std::string());
  // Must be read before the curves, because sampled curves choose their end slopes by it.
  clip->loop = j.value("loop", true);
  // Without this field length_ stays negative and length() derives the value from keys and events.
  if (j.contains("length")) {
    if (!j["length"].is_number()) return fail("length is not a number");
    float l = j["length"].get<float>();
    if (!std::isfinite(l) || l < 0) return fail("length out of range");
    clip->length_ = l;
  }
  if (j.contains("curves")) {
    if (!j["curves"].is_array()) return fail("curves is not an array");
    for (auto& c : j["curves"]) {
      if (!c.is_object() || !c.contains("property") || !c["property"].is_string())
        return fail("curve without a property");
      AnimationCurve curve;
      std::string err;
      // "values" wins when a curve has both forms. A curve with neither is passed on as an empty
      // key list.
      if (c.contains("values")) {
        if (!SampledCurve(c, clip->loop, &curve, &err)) return fail("curve " + c["property"].get<std::string>() + ": " + err);
      } else if (!AnimationCurve::FromJson(c.contains("keys") ? c["keys"] : json::array(), &curve, &err)) {
        return fail("curve " + c["property"].get<std::string>() + ": " + err);
      }
      // A later entry with the same path and property replaces the earlier one. A missing path
      // becomes the empty path.
      clip->SetCurve(c.value("path", std::string()), c["property"].get<std::string>(), std::move(curve));
    }
  }
  if (j.contains("events")) {
    if (!j["events"].is_array()) return fail("events is not an array");
    for (auto& e : j["events"]) {
      if (!e.is_object() || !e.contains("function") || !e["function"].is_string() || !e.contains("time") ||
          !e["time"].is_number())
        return fail("event needs a time and a function");
      AnimationEvent ev;
      ev.time = e["time"].get<float>();
      if (!std::isfinite(ev.time)) return fail("event time is not finite");
      ev.functionName = e["function"].get<std::string>();
      // The first field with a fitting type wins, in this order, and fixes the type held in the
      // std::any: {"float": 2} stores a float, {"int": 2} an int. With no match the parameter
      // stays empty.
      if (e.contains("float") && e["float"].is_number()) ev.parameter = e["float"].get<float>();
      else if (e.contains("int") && e["int"].is_number_integer()) ev.parameter = e["int"].get<int>();
      else if (e.contains("string") && e["string"].is_string()) ev.parameter = e["string"].get<std::string>();
      else if (e.contains("bool") && e["bool"].is_boolean()) ev.parameter = e["bool"].get<bool>();
      // Going through AddEvent lets the JSON list its events in any order.
      clip->AddEvent(std::move(ev));
    }
  }
  return clip;
}

}  // namespace eng

namespace eng {

namespace {
// The usual reflected, table-driven CRC-32: start from all ones, fold in one byte at a time,
// invert at the end. "123456789" gives 0xCBF43926.
uint32_t Crc32(std::string_view s) {
  static uint32_t table[256] = {};
  // The table is filled by the initialiser of a function-local static, so it is built once, on the
  // first call, even when several threads arrive together.
  static bool init = [] {
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[i] = c;
    }
    return true;
  }();
  (void)init;
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : s) c = table[(c ^ ch) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Matches exact lower-case names; on false `out` is left as it was.
bool ParseParamType(const std::string& s, AnimatorParameterType& out) {
  if (s == "float") out = AnimatorParameterType::Float;
  else if (s == "int") out = AnimatorParameterType::Int;
  else if (s == "bool") out = AnimatorParameterType::Bool;
  else if (s == "trigger") out = AnimatorParameterType::Trigger;
  else return false;
  return true;
}

bool ParseMode(const std::string& s, AnimatorConditionMode& out) {
  if (s == "if") out = AnimatorConditionMode::If;
  else if (s == "ifnot") out = AnimatorConditionMode::IfNot;
  else if (s == "greater") out = AnimatorConditionMode::Greater;
  else if (s == "less") out = AnimatorConditionMode::Less;
  else if (s == "equals") out = AnimatorConditionMode::Equals;
  else if (s == "notequal") out = AnimatorConditionMode::NotEqual;
  else return false;
  return true;
}
}  // namespace

// Values with the top bit set come out negative: 0xCBF43926 becomes -873187034. Compare them as
// int.
int AnimatorStringToHash(std::string_view name) { return static_cast<int>(Crc32(name)); }
std::string AnimatorFullPath(std::string_view stateName) { return "Base Layer." + std::string(stateName); }

// The returned reference lasts only until `states` grows again, as do pointers from FindState.
// Finish setting up one state before adding the next.
AnimatorState& AnimatorController::AddState(std::string stateName, AnimationClipPtr clip) {
  AnimatorState st;
  st.name = std::move(stateName);
  st.clip = std::move(clip);
  states.push_back(std::move(st));
  return states.back();
}

void AnimatorController::AddParameter(std::string paramName, AnimatorParameterType type) {
  AnimatorParameter p;
  p.name = std::move(paramName);
  p.type = type;
  parameters.push_back(std::move(p));
}

// Names are stored without a lookup, so a transition may be added before its states. The reference
// is good until the next transition is added.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
  AnimatorTransition t;
  t.from = std::move(from);
  t.to = std::move(to);
  transitions.push_back(std::move(t));
  return transitions.back();
}

const AnimatorState* AnimatorController::FindState(std::string_view n) const {
  for (auto& s : states)
    if (s.name == n) return &s;
  return nullptr;
}

// Hashes both names of each state on every call, so the cost grows with the number of states.
const AnimatorState* AnimatorController::FindStateByHash(int hash) const {
  for (auto& s : states)
    if (AnimatorStringToHash(s.name) == hash || AnimatorStringToHash(AnimatorFullPath(s.name)) == hash) return &s;
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view n) const {
  for (auto& p : parameters)
    if (p.name == n) return &p;
  return nullptr;
}

AnimatorControllerPtr AnimatorController::FromJson(const json& j, std::string* error) {
  auto fail = [&](std::string m) -> AnimatorControllerPtr {
    if (error) *error = std::move(m);
    return nullptr;
  };
  if (!j.is_object()) return fail("controller is not an object");
  auto c = std::make_shared<AnimatorController>();
  c->name = j.value("name", std::string());
  c->defaultState = j.value("default", std::string());
  if (j.contains("parameters")) {
    if (!j["parameters"].is_array()) return fail("parameters is not an array");
    for (auto& p : j["parameters"]) {
      if (!p.is_object() || !p.contains("name") || !p["name"].is_string()) return fail("parameter without a name");
      AnimatorParameter ap;
      ap.name = p["name"].get<std::string>();
      if (!ParseParamType(p.value("type", std::string("float")), ap.type)) return fail("bad type of " + ap.name);
      if (p.contains("default")) {
        const json& d = p["default"];
        // The JSON value's own type decides which defaults are set, not the declared type. A whole
        // number fills both int and float, so a float parameter may be written with default 1; 0.5
        // fills only the float.
        if (d.is_boolean()) ap.defaultBool = d.get<bool>();
        else if (d.is_number_integer()) ap.defaultInt = d.get<int>(), ap.defaultFloat = float(ap.defaultInt);
        else if (d.is_number()) ap.defaultFloat = d.get<float>();
      }
      c->parameters.push_back(std::move(ap));
    }
  }
  // Lives only for this call. A named clip that no state or blend uses is released on return.
  std::map<std::string, AnimationClipPtr, std::less<>> named;
  if (j.contains("clips")) {
    if (!j["clips"].is_object()) return fail("clips is not an object");
    for (auto& [key, cj] : j["clips"].items()) {
      std::string err;
      AnimationClipPtr clip = AnimationClip::FromJson(cj, &err);
      if (!clip) return fail("clip " + key + ": " + err);
      if (clip->name.empty()) clip->name = key;
      named[key] = std::move(clip);
    }
  }
  // A clip given inline or by the name of one in "clips".
  auto readClip = [&](const json& cj, std::string* err) -> AnimationClipPtr {
    // States that give the same name share one clip object, while each inline clip is a separate
    // one.
    if (cj.is_string()) {
      auto it = named.find(cj.get<std::string>());
      if (it == named.end()) *err = "unknown clip " + cj.get<std::string>();
      return it == named.end() ? nullptr : it->second;
    }
    return AnimationClip::FromJson(cj, err);
  };
  // A std::function, because the lambda has to call itself for nested blends.
  std::function<AnimatorBlendTreePtr(const json&, int, std::string*)> readBlend =
      [&](const json& bj, int depth, std::string* err) -> AnimatorBlendTreePtr {
    if (depth > kMaxBlendDepth) return *err = "blends nested too deep", nullptr;
    if (!bj.is_object() || !bj.contains("parameter") || !bj["parameter"].is_string())
      return *err = "blend without a parameter", nullptr;
    if (!bj.contains("children") || !bj["children"].is_array() || bj["children"].empty())
      return *err = "blend without children", nullptr;
    auto tree = std::make_shared<AnimatorBlendTree>();
    tree->parameter = bj["parameter"].get<std::string>();
    // Needs the parameters to be loaded already.
    if (!c->FindParameter(tree->parameter)) return *err = "blend on unknown parameter " + tree->parameter, nullptr;
    for (const json& ch : bj["children"]) {
      if (!ch.is_object() || !ch.contains("threshold") || !ch["threshold"].is_number())
        return *err = "blend child without a threshold", nullptr;
      AnimatorBlendChild child;
      child.threshold = ch["threshold"].get<float>();
      // The sort below needs this: NaN has no consistent order.
      if (!std::isfinite(child.threshold)) return *err = "blend threshold is not finite", nullptr;
      // A nested blend wins over a clip when a child has both.
      if (ch.contains("blend")) child.tree = readBlend(ch["blend"], depth + 1, err);
      else if (ch.contains("clip")) child.clip = readClip(ch["clip"], err);
      else *err = "blend child without a clip or blend";
      // Catches all three branches; `err` already holds the reason.
      if (!child.tree && !child.clip) return nullptr;
      tree->children.push_back(std::move(child));
    }
    // Puts the children in the threshold order that blending expects, whatever order the file
    // used: 1, 0, 0.5 becomes 0, 0.5, 1. Equal thresholds keep their file order.
    std::stable_sort(tree->children.begin(), tree->children.end(),
                     [](const AnimatorBlendChild& a, const AnimatorBlendChild& b) { return a.threshold < b.threshold; });
    return tree;
  };
  if (!j.contains("states") || !j["states"].is_array()) return fail("states missing");
  for (auto& s : j["states"]) {
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return fail("state without a name");
    AnimatorState st;
    st.name = s["name"].get<std::string>();
    // A state with neither clip nor blend is accepted as one that only waits.
    if (s.contains("clip")) {
      std::string err;
      st.clip = readClip(s["clip"], &err);
      if (!st.clip) return fail("state " + st.name + ": " + err);
    }
    if (s.contains("blend")) {
      std::string err;
      st.blend = readBlend(s["blend"], 0, &err);
      if (!st.blend) return fail("state " + st.name + ": " + err);
    }
    st.speed = s.value("speed", 1.0f);
    st.speedParameter = s.value("speedParameter", std::string());
    c->states.push_back(std::move(st));
  }
  if (j.contains("transitions")) {
    if (!j["transitions"].is_array()) return fail("transitions is not an array");
    for (auto& t : j["transitions"]) {
      if (!t.is_object() || !t.contains("to") || !t["to"].is_string()) return fail("transition without a target");
      AnimatorTransition tr;
      tr.from = t.value("from", std::string());
      tr.to = t["to"].get<std::string>();
      // Checked after all states are read, so a transition may lead to a state listed anywhere in
      // the file.
      if (!c->FindState(tr.to)) return fail("transition to unknown state " + tr.to);
      // The presence of a number is what turns exit time on; otherwise the flag stays false and
      // the 1 in exitTime is just its default.
      if (t.contains("exitTime") && t["exitTime"].is_number()) {
        tr.hasExitTime = true;
        tr.exitTime = t["exitTime"].get<float>();
      }
      if (t.contains("conditions") && t["conditions"].is_array())
        for (auto& cj : t["conditions"]) {
          AnimatorCondition cond;
          // A missing mode reads as "if", while an unknown one rejects the whole controller.
          if (!cj.is_object() || !ParseMode(cj.value("mode", std::string("if")), cond.mode))
            return fail("bad condition mode");
          cond.parameter = cj.value("parameter", std::string());
          cond.threshold = cj.value("threshold", 0.0f);
          tr.conditions.push_back(std::move(cond));
        }
      c->transitions.push_back(std::move(tr));
    }
  }
  return c;
}

}  // namespace eng
