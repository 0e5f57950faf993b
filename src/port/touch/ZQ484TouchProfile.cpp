/*
 * Reads the layout asset on the first lookup and answers every later one from memory. TryElement
 * and TryDpad both go through EnsureLoaded, and both report a missing profile, a bad index or an
 * empty slot in the same way, as a result whose found is false. Callers therefore need no separate
 * check that a profile exists.
 */
#include "port/touch/ZQ484TouchProfile.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Statics.h"

bool ZQ484TouchProfile::loaded = false;
bool ZQ484TouchProfile::hasProfile = false;
ZQ484TouchProfile::Profile ZQ484TouchProfile::profile;

namespace {
const bool kRegistered = [] {
  // Clearing loaded as well lets the first lookup after an engine reset read the asset again.
  eng::Statics::RegisterReset("ZQ484TouchProfile", [] {
    ZQ484TouchProfile::loaded = ZQ484TouchProfile::hasProfile = false;
    ZQ484TouchProfile::profile = {};
  });
  return true;
}();

bool IEquals(const std::string& a, const std::string& b) {
  // The sizes are compared first because std::equal takes its length from a alone. The unsigned
  // char parameters keep bytes above 127 valid for tolower.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}
}  // namespace

bool ZQ484TouchProfile::Parse(const std::string& text, Profile& out) {
  out = {};
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line turns into false.
  auto j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  auto it = j.find("elements");
  // An object without "elements" still counts as a profile; it has no entries, so every lookup in
  // it finds nothing.
  if (it == j.end()) return true;
  if (!it->is_array()) return false;
  for (const auto& e : *it) {
    Element el;
    // An entry that is {} or not an object stays marked empty but is still added below, so later
    // entries keep their index. For [{}, {"x": 5}], TryElement(0) finds nothing and TryElement(1)
    // gives x = 5. A field of the wrong type just keeps its default.
    if (e.is_object() && !e.empty()) {
      el.empty = false;
      auto str = [&](const char* k, std::string& v) {
        if (e.contains(k) && e[k].is_string()) v = e[k].get<std::string>();
      };
      auto num = [&](const char* k, float& v) {
        if (e.contains(k) && e[k].is_number()) v = e[k].get<float>();
      };
      str("type", el.type);
      str("shape", el.shape);
      str("text", el.text);
      num("scale", el.scale);
      num("x", el.x);
      num("y", el.y);
      if (e.contains("toggleSwitch") && e["toggleSwitch"].is_boolean()) el.toggleSwitch = e["toggleSwitch"].get<bool>();
      if (e.contains("iconId") && e["iconId"].is_number_integer()) el.iconId = e["iconId"].get<int>();
      if (e.contains("bindings") && e["bindings"].is_array())
        for (const auto& b : e["bindings"])
          if (b.is_string()) el.bindings.push_back(b.get<std::string>());
    }
    out.elements.push_back(std::move(el));
  }
  return true;
}

void ZQ484TouchProfile::EnsureLoaded() {
  if (loaded) return;
  loaded = true;  // a missing or broken profile is never retried
  auto path = eng::Files::SafeJoin(eng::Files::AssetsDir(), kResource);
  if (!path) return;
  auto text = eng::Files::ReadText(*path, 1u << 20);
  if (!text) return;
  hasProfile = Parse(*text, profile);
}

ZQ484TouchProfile::Found ZQ484TouchProfile::TryElement(int index) {
  EnsureLoaded();
  if (!hasProfile || index < 0 || index >= static_cast<int>(profile.elements.size())) return {};
  const Element& e = profile.elements[index];
  if (e.empty) return {};
  return {true, e.x, e.y, e.scale};
}

ZQ484TouchProfile::Found ZQ484TouchProfile::TryDpad() {
  EnsureLoaded();
  if (!hasProfile) return {};
  for (const Element& e : profile.elements)
    if (IEquals(e.type, "D_PAD")) return {true, e.x, e.y, e.scale};
  return {};
}
