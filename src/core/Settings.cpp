#include "core/Settings.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

#include "core/ZQPrefs.h"
#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

namespace {

struct SettingsState {
  std::vector<std::unique_ptr<Setting>> settings;
  bool listed = false;
  bool initialized = false;
};

SettingsState& S() {
  static SettingsState* s = [] {
    auto* st = new SettingsState();
    eng::Statics::RegisterReset("Settings", [st] { *st = SettingsState(); });
    return st;
  }();
  return *s;
}

// Wiring and platform facts: set at start-up, kept across resets.
std::map<std::string, Settings::Target>& Targets() {
  static std::map<std::string, Settings::Target> t;
  return t;
}

[[noreturn]] void Fail(const std::string& m) { throw std::runtime_error(m); }

int32_t ToInt(const eng::json& v, const std::string& name) {
  double d;
  if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
  if (v.is_number_integer()) {
    auto i = v.get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max())
      Fail("Value for '" + name + "' is out of range for an integer");
    return static_cast<int32_t>(i);
  }
  if (v.is_number()) d = v.get<double>();
  else if (v.is_string()) {
    std::string t = eng::Trim(v.get<std::string>());
    size_t used = 0;
    try {
      long long i = std::stoll(t, &used);
      if (used != t.size()) throw std::invalid_argument(t);
      d = static_cast<double>(i);
    } catch (const std::exception&) {
      Fail("Could not convert string '" + v.get<std::string>() + "' to integer for '" + name + "'");
    }
  } else {
    Fail("Could not convert " + std::string(v.type_name()) + " to integer for '" + name + "'");
  }
  d = eng::RoundHalfEven(d);
  if (!std::isfinite(d) || d < std::numeric_limits<int32_t>::min() || d > std::numeric_limits<int32_t>::max())
    Fail("Value for '" + name + "' is out of range for an integer");
  return static_cast<int32_t>(d);
}

float ToFloat(const eng::json& v, const std::string& name) {
  double d;
  if (v.is_boolean()) d = v.get<bool>() ? 1 : 0;
  else if (v.is_number()) d = v.get<double>();
  else if (v.is_string()) {
    std::string t = eng::Trim(v.get<std::string>());
    size_t used = 0;
    try {
      d = std::stod(t, &used);
      if (used != t.size()) throw std::invalid_argument(t);
    } catch (const std::exception&) {
      Fail("Could not convert string '" + v.get<std::string>() + "' to float for '" + name + "'");
    }
  } else {
    Fail("Could not convert " + std::string(v.type_name()) + " to float for '" + name + "'");
  }
  auto f = static_cast<float>(d);
  if (!std::isfinite(f)) Fail("Value for '" + name + "' is not a finite float");
  return f;
}

bool ToBool(const eng::json& v, const std::string& name) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() != 0;
  if (v.is_string()) {
    std::string t = eng::ToLower(eng::Trim(v.get<std::string>()));
    if (t == "true") return true;
    if (t == "false") return false;
  }
  Fail("Could not convert value to bool for '" + name + "'");
}

// Out-of-range values would break the menu's sliders and the options they
// feed, so a loaded value is kept within the entry's limits.
void StoreConverted(Setting& s, const eng::json& v) {
  if (auto* f = dynamic_cast<SettingFloat*>(&s)) {
    float x = ToFloat(v, s.name);
    f->SetValue(std::min(std::max(x, f->min), f->max));
  } else if (auto* i = dynamic_cast<SettingInt*>(&s)) {
    i->SetValue(std::min(std::max(ToInt(v, s.name), i->min), i->max));
  } else if (auto* d = dynamic_cast<SettingDropdown*>(&s)) {
    int32_t x = ToInt(v, s.name);
    int32_t hi = static_cast<int32_t>(d->choices.size()) - 1;
    d->SetValue(std::min(std::max(x, 0), std::max(hi, 0)));
  } else if (auto* k = dynamic_cast<SettingKeybind*>(&s)) {
    k->SetValue(SettingKeyCode{ToInt(v, s.name)});
  } else if (auto* b = dynamic_cast<SettingBool*>(&s)) {
    b->SetValue(ToBool(v, s.name));
  }
}

eng::json ToJson(const SettingValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int32_t>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return eng::JsonFloat(*f);
  return std::get<SettingKeyCode>(v).code;
}

void EnsureListed() {
  if (!S().listed) {
    S().settings = Settings::DefaultSettings();
    S().listed = true;
  }
}

// The list is built once per process; later "fresh defaults" only reset the
// values, so an entry handed out earlier stays valid.
void ResetValuesInPlace() {
  if (!S().listed) {
    EnsureListed();
    return;
  }
  auto defaults = Settings::DefaultSettings();
  for (auto& s : S().settings)
    for (auto& d : defaults)
      if (d->name == s->name) {
        s->SetValue(d->GetValue());
        break;
      }
}

}  // namespace

std::string Settings::filePath() { return (eng::Files::DataDir() / kFileName).string(); }
bool Settings::initialized() { return S().initialized; }
void Settings::ApplyMobileFrameRatePolicy() {
  eng::Screen::SetVSyncCount(0);
  double best = eng::Screen::currentResolution().refreshRate;
  for (const auto& r : eng::Screen::resolutions()) best = std::max(best, r.refreshRate);
  int fps = static_cast<int>(eng::RoundHalfEven(best));
  eng::Application::SetTargetFrameRate(fps < 1 ? 120 : fps);
}

void Settings::RegisterTarget(const std::string& name, Target t) { Targets()[name] = std::move(t); }

void Settings::PushTarget(const std::string& name) {
  auto it = Targets().find(name);
  if (it == Targets().end() || !it->second) return;
  if (Setting* s = Find(name)) it->second(*s);
}

void Settings::EnsureLoaded() {
  if (!S().initialized) LoadSettings();
}

std::vector<std::unique_ptr<Setting>>& Settings::GetAllSettings() {
  EnsureLoaded();
  return S().settings;
}

Setting* Settings::Find(const std::string& name) {
  for (auto& s : S().settings)
    if (s->name == name) return s.get();
  return nullptr;
}

void Settings::LogMissing(const std::string& name) { eng::Log::Error("Setting '" + name + "' not found."); }

void Settings::LogKindMismatch(const std::string& name, const char* have, const char* want) {
  eng::Log::Error("Setting '" + name + "' is of type " + have + ", not " + want);
}

void Settings::ResetToDefaults() { ResetValuesInPlace(); }

void Settings::LoadSettings() {
  ResetValuesInPlace();
  bool unwritable = false;
  if (!eng::Files::Present(filePath())) {
    try {
      SaveSettings();
      return;  // the next EnsureLoaded reads the file just written
    } catch (const std::exception& e) {
      // Without a file the defaults hold for this process; trying again on
      // every call would only repeat the failure.
      eng::Log::Error(std::string("Failed to save settings! ") + e.what());
      unwritable = true;
    }
  } else try {
    auto text = eng::Files::ReadText(filePath(), kMaxFileBytes);
    if (!text) Fail("settings.json is unreadable or larger than " + std::to_string(kMaxFileBytes) + " bytes");
    std::string err;
    eng::json root = eng::ParseJson(*text, &err);
    if (root.is_discarded()) Fail(err);
    if (!root.is_array()) Fail("settings.json must hold an array of name and value pairs");
    for (const auto& e : root) {
      if (!e.is_object()) Fail("settings.json entry is not an object");
      auto n = e.find("name");
      if (n == e.end() || !n->is_string()) continue;  // no name: nothing to match, the rest still loads
      Setting* s = Find(n->get<std::string>());
      if (!s) continue;
      auto v = e.find("value");
      if (v == e.end()) Fail("settings.json entry '" + s->name + "' without a value");
      StoreConverted(*s, *v);
    }
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("Failed to load settings! ") + e.what());
    // The next save replaces the file; the player's version moves aside first.
    eng::Files::SetAside(filePath());
  }
  S().initialized = true;
  bool migrated = false;
  if (ZQPrefs::GetInt("zq13.autojump.defaulted") == 0) {
    if (auto* a = GetSetting<SettingBool>("autojump")) a->value = true;
    ZQPrefs::SetInt("zq13.autojump.defaulted", 1);
    migrated = true;
  }
  if (eng::Application::isMobilePlatform() && ZQPrefs::GetInt("zq13.los.defaulted") == 0) {
    if (auto* l = GetSetting<SettingInt>("lineofsightcount"); l && l->value == 512) l->value = 256;
    ZQPrefs::SetInt("zq13.los.defaulted", 1);
    migrated = true;
  }
  if (migrated) ZQPrefs::Save();
  ApplyAll();
  if (migrated && !unwritable) {
    try {
      SaveSettings();
    } catch (const std::exception& e) {
      eng::Log::Error(std::string("Failed to save settings! ") + e.what());
    }
  }
}

void Settings::SaveSettings() {
  EnsureListed();
  eng::json arr = eng::json::array();
  for (const auto& s : S().settings) {
    eng::json e = eng::json::object();
    e["name"] = s->name;
    e["value"] = ToJson(s->GetValue());
    arr.push_back(std::move(e));
  }
  if (!eng::Files::WriteAtomic(filePath(), eng::DumpJson(arr, 2)))
    throw std::runtime_error("Could not write " + filePath());
}

void Settings::ApplyAll() {
  for (auto& s : S().settings) s->Apply();
}
