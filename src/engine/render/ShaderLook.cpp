/*
 * Reads the shader looks from shaders.json once, on first demand, and computes their colours for a
 * given time and phase. Lookups go by shader name, and each Shader keeps its answer after the
 * first call. Values are clamped on reading, so the drawing side can rely on their ranges.
 */
#include "engine/render/ShaderLook.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace eng {

namespace {

float Finite(const json& v, float def) {
  if (!v.is_number()) return def;
  const float f = v.get<float>();
  return std::isfinite(f) ? f : def;
}

// Fewer than three entries give the whole default; a single bad channel falls back alone. [2, 0.5,
// 9] becomes 2, 0.5, 4 with the default alpha. For a glow that alpha is 0, so it needs a fourth
// number to show.
Color ReadColor(const json& j, Color def) {
  if (!j.is_array() || j.size() < 3) return def;
  return {std::clamp(Finite(j[0], def.r), 0.0f, 4.0f), std::clamp(Finite(j[1], def.g), 0.0f, 4.0f),
          std::clamp(Finite(j[2], def.b), 0.0f, 4.0f), j.size() > 3 ? std::clamp(Finite(j[3], def.a), 0.0f, 1.0f) : def.a};
}

ShaderLook ReadLook(const json& j) {
  ShaderLook l;
  if (j.contains("multiply")) l.multiply = ReadColor(j["multiply"], l.multiply);
  if (j.contains("glow")) l.glow = ReadColor(j["glow"], l.glow);
  if (j.contains("pulse")) l.pulse = std::clamp(Finite(j["pulse"], 0), 0.0f, 1.0f);
  if (j.contains("pulseSpeed")) l.pulseSpeed = std::clamp(Finite(j["pulseSpeed"], 0), 0.0f, 60.0f);
  if (j.contains("unlit") && j["unlit"].is_boolean()) l.unlit = j["unlit"].get<bool>();
  return l;
}

// Read once: the looks are part of the shipped shader set, like the shaders themselves.
const std::map<std::string, ShaderLook, std::less<>>& Looks() {
  // A missing or unreadable file leaves the map empty for the rest of the run; it is not tried
  // again.
  static const std::map<std::string, ShaderLook, std::less<>> looks = [] {
    std::map<std::string, ShaderLook, std::less<>> m;
    auto p = Files::SafeJoin(Files::AssetsDir(), "shaders.json");
    if (!p || !Files::Exists(*p)) return m;
    std::string err;
    json j = ParseJson(Files::ReadText(*p).value_or(""), &err);
    if (!err.empty() || !j.is_object() || !j.contains("looks")) return m;
    if (!j["looks"].is_object()) {
      Log::Warning("shaders.json: \"looks\" is not an object");
      return m;
    }
    for (auto& [name, look] : j["looks"].items()) {
      if (name.empty() || name[0] == '_') continue;  // comments
      if (!look.is_object() || !Shader::Find(name)) {
        Log::Warning("shaders.json: the look of \"" + name + "\" names no known shader or is not an object");
        continue;
      }
      m[name] = ReadLook(look);
    }
    return m;
  }();
  return looks;
}

// Brightness factor between 1 - pulse and 1 + pulse; with pulse at most 1 it does not go below
// zero. Pulse 0.2 at speed 2, time 0.125 and phase 0 is a quarter cycle in, giving 1.2.
float Swing(const ShaderLook& l, float time, float phase) {
  if (l.pulse == 0) return 1;
  constexpr float kTau = 6.2831853f;
  return 1 + l.pulse * std::sin((time * l.pulseSpeed + phase) * kTau);
}

}  // namespace

const ShaderLook* ShaderLook::Of(std::string_view shaderName) {
  const auto& m = Looks();
  if (m.empty()) return nullptr;
  auto it = m.find(shaderName);
  return it == m.end() ? nullptr : &it->second;
}

const ShaderLook* ShaderLook::Of(const Shader* shader) { return shader ? shader->look() : nullptr; }

// The looks never change after they are read, so the answer can be kept on the shader.
const ShaderLook* Shader::look() const {
  // Null is a valid answer, so a separate flag records that the lookup was done. The pointer stays
  // good because the map is static and unchanged.
  if (!lookResolved_) {
    look_ = ShaderLook::Of(std::string_view(name_));
    lookResolved_ = true;
  }
  return look_;
}

Color ShaderLook::MultiplyAt(float time, float phase) const {
  const float k = Swing(*this, time, phase);
  return {multiply.r * k, multiply.g * k, multiply.b * k, multiply.a};
}

// The strength is folded into the channels and alpha set to 1: glow (1, 0.5, 0, 0.5) at swing 1
// gives (0.5, 0.25, 0, 1).
Color ShaderLook::GlowAt(float time, float phase) const {
  const float k = Swing(*this, time, phase) * glow.a;
  return {glow.r * k, glow.g * k, glow.b * k, 1};
}

// Subtracting the floor keeps negative positions in range too: x = -1, y = 0 gives 0.863.
float ShaderLook::Phase(Vector3 p) {
  const float v = p.x * 0.137f + p.y * 0.071f;
  return v - std::floor(v);
}

Color MultiplyClamped(Color c, Color k) {
  return {std::clamp(c.r * k.r, 0.0f, 1.0f), std::clamp(c.g * k.g, 0.0f, 1.0f), std::clamp(c.b * k.b, 0.0f, 1.0f),
          std::clamp(c.a * k.a, 0.0f, 1.0f)};
}

}  // namespace eng
