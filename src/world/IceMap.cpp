/*
 * Turns a JSON drawing made of characters into a grid of colours with two curves, and samples that
 * grid with bilinear filtering. Shipped reads the asset once through Parse and falls back to Clear
 * when reading or parsing fails. Parse fills a local map and moves it to the caller only after its
 * checks have passed, so a failed parse leaves the output as it was.
 */
#include "world/IceMap.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace {
constexpr int kMaxSide = 1024;

// With three numbers alpha keeps its preset 1, so [1, 0, 0] gives opaque red. The output is
// written only on success.
bool ReadColour(const eng::json& j, eng::Color* out) {
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return false;
  float c[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    float v = j[i].get<float>();
    if (!std::isfinite(v) || v < 0 || v > 1) return false;
    c[i] = v;
  }
  *out = eng::Color{c[0], c[1], c[2], c[3]};
  return true;
}

// The size of 1 by 1 and the single black texel come from the member defaults, so only the curves
// need setting.
IceMap Clear() {
  IceMap m;
  m.iceGenCurve = eng::AnimationCurve::Constant(0, 1, 0.05f);
  m.iceMinGenCurve = eng::AnimationCurve::Constant(0, 1, 1);
  return m;
}
}  // namespace

bool IceMap::Parse(const std::string& text, IceMap* out, std::string* error) {
  std::string err;
  eng::json j = eng::ParseJson(text, &err);
  if (!j.is_object()) {
    *error = "not a JSON object " + err;
    return false;
  }
  if (!j.contains("legend") || !j["legend"].is_object() || !j.contains("rows") || !j["rows"].is_array() ||
      j["rows"].empty()) {
    *error = "needs a \"legend\" of colours and a list of \"rows\"";
    return false;
  }
  std::map<char, eng::Color> legend;
  for (auto& [k, v] : j["legend"].items()) {
    eng::Color c;
    // The size counts bytes, so a key outside ASCII is refused; rows are indexed by byte as well.
    if (k.size() != 1 || !ReadColour(v, &c)) {
      *error = "legend entry \"" + k + "\" is not one character with an RGB(A) colour 0..1";
      return false;
    }
    legend[k[0]] = c;
  }
  IceMap m;
  const auto& rows = j["rows"];
  m.height = static_cast<int>(rows.size());
  // A first row that is not a string gives width 0, which the range check below rejects together
  // with an empty string.
  m.width = rows[0].is_string() ? static_cast<int>(rows[0].get<std::string>().size()) : 0;
  if (m.width < 1 || m.width > kMaxSide || m.height > kMaxSide) {
    *error = "the map is 1 to 1024 texels on each side";
    return false;
  }
  m.texels.assign(static_cast<size_t>(m.width) * m.height, eng::Color{});
  for (int r = 0; r < m.height; ++r) {
    if (!rows[r].is_string() || static_cast<int>(rows[r].get<std::string>().size()) != m.width) {
      *error = "row " + std::to_string(r) + " is not a string as long as the first";
      return false;
    }
    const std::string s = rows[r].get<std::string>();
    const int y = m.height - 1 - r;  // rows are written top to bottom
    for (int x = 0; x < m.width; ++x) {
      auto it = legend.find(s[x]);
      if (it == legend.end()) {
        *error = std::string("character '") + s[x] + "' is not in the legend";
        return false;
      }
      // In a map 4 wide and 3 high, row 0 has y = 2, so its second character goes to index 2 * 4 +
      // 1 = 9.
      m.texels[static_cast<size_t>(y) * m.width + x] = it->second;
    }
  }
  for (const char* name : {"iceGenCurve", "iceMinGenCurve"}) {
    eng::AnimationCurve& c = std::string(name) == "iceGenCurve" ? m.iceGenCurve : m.iceMinGenCurve;
    if (!j.contains(name) || !eng::AnimationCurve::FromJson(j[name], &c, &err)) {
      *error = std::string("bad or missing curve \"") + name + "\" " + err;
      return false;
    }
  }
  *out = std::move(m);
  return true;
}

const IceMap& IceMap::Shipped() {
  static const IceMap map = [] {
    auto path = eng::Files::SafeJoin(eng::Files::AssetsDir(), kFile);
    auto text = path ? eng::Files::ReadText(*path, 1u << 20) : std::nullopt;
    IceMap m;
    // This text is logged when no file was read; otherwise Parse replaces it with its own reason.
    std::string err = "missing";
    if (!text || !Parse(*text, &m, &err)) {
      eng::Log::Warning(std::string("[World] ") + kFile + " could not be read: " + err);
      return Clear();
    }
    return m;
  }();
  return map;
}

eng::Color IceMap::Sample(float u, float v) const {
  // Texel centres sit at (i + 0.5) / size; outside them the edge texels hold.
  auto axis = [](float t, int size, int* i0, int* i1, float* f) {
    // With size 4, t = 0.5 gives p = 1.5, an even mix of texels 1 and 2. At t = 0, p is -0.5 and
    // its floor -1 clamps to 0, so both indices are 0 and the fraction has no effect.
    float p = t * static_cast<float>(size) - 0.5f;
    float fl = std::floor(p);
    *f = p - fl;
    *i0 = std::clamp(static_cast<int>(fl), 0, size - 1);
    *i1 = std::clamp(static_cast<int>(fl) + 1, 0, size - 1);
  };
  int x0, x1, y0, y1;
  float fx, fy;
  axis(u, width, &x0, &x1, &fx);
  axis(v, height, &y0, &y1, &fy);
  auto at = [&](int x, int y) { return texels[static_cast<size_t>(y) * width + x]; };
  eng::Color bottom = eng::Color::Lerp(at(x0, y0), at(x1, y0), fx);
  eng::Color top = eng::Color::Lerp(at(x0, y1), at(x1, y1), fx);
  return eng::Color::Lerp(bottom, top, fy);
}
