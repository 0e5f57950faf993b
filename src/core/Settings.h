#pragma once
// The player's settings: 56 typed entries, loaded lazily from "settings.json"
// and written back whole. Each entry's apply action pushes its value into the
// option it governs; owners of those options register a target by name.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Setting.h"

class Settings {
 public:
  static constexpr const char* kFileName = "settings.json";
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  static void EnsureLoaded();
  static std::vector<std::unique_ptr<Setting>>& GetAllSettings();
  // Logs an error and returns null when the name is missing or of another kind.
  template <class T> static T* Get(const std::string& name) {
    EnsureLoaded();
    Setting* s = Find(name);
    if (!s) {
      LogMissing(name);
      return nullptr;
    }
    auto* t = dynamic_cast<T*>(s);
    if (!t) LogKindMismatch(name, s->KindName(), KindNameOf<T>());
    return t;
  }
  // Without loading and without messages.
  template <class T> static T* GetSetting(const std::string& name) {
    return dynamic_cast<T*>(Find(name));
  }
  static std::vector<std::unique_ptr<Setting>> DefaultSettings();
  static void LoadSettings();
  // Throws on a write failure.
  static void SaveSettings();
  static void ApplyAll();
  // Replaces the list by the defaults (the menu's reset).
  static void ResetToDefaults();
  static bool initialized();
  static std::string filePath();

  // A subsystem's option that an entry governs: called with the entry when it is applied.
  using Target = std::function<void(const Setting&)>;
  static void RegisterTarget(const std::string& name, Target t);

  // Vertical sync off and the target frame rate from the display's highest
  // refresh rate (120 when unknown): the frame-rate policy of phones.
  static void ApplyMobileFrameRatePolicy();

 private:
  static Setting* Find(const std::string& name);
  static void LogMissing(const std::string& name);
  static void LogKindMismatch(const std::string& name, const char* have, const char* want);
  template <class T> static const char* KindNameOf();
  static void PushTarget(const std::string& name);
};

template <> inline const char* Settings::KindNameOf<SettingBool>() { return "SettingBool"; }
template <> inline const char* Settings::KindNameOf<SettingInt>() { return "SettingInt"; }
template <> inline const char* Settings::KindNameOf<SettingFloat>() { return "SettingFloat"; }
template <> inline const char* Settings::KindNameOf<SettingDropdown>() { return "SettingDropdown"; }
template <> inline const char* Settings::KindNameOf<SettingKeybind>() { return "SettingKeybind"; }
template <> inline const char* Settings::KindNameOf<Setting>() { return "Setting"; }
