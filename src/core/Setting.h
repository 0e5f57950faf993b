#pragma once
// One entry of the settings registry and its five kinds.
#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

// A key code of the engine's key enumeration (0 is none), kept apart from
// plain integers so a key-bind value is never mistaken for one.
struct SettingKeyCode {
  int32_t code = 0;
  bool operator==(const SettingKeyCode&) const = default;
};

using SettingValue = std::variant<bool, int32_t, float, SettingKeyCode>;

class Setting {
 public:
  enum class SettingCategory : int32_t { Video = 0, Audio = 1, Game = 2, Input = 3, Language = 4 };

  Setting(std::string n, SettingCategory c, std::function<void()> a)
      : name(std::move(n)), apply(std::move(a)), category(c) {}
  virtual ~Setting() = default;

  std::string name;
  std::function<void()> apply;
  SettingCategory category;
  bool disabledOnMobile = false;

  virtual SettingValue GetValue() const = 0;
  // The value must already hold the kind's own type; another type is ignored.
  virtual void SetValue(const SettingValue& val) = 0;
  virtual void Apply() {
    if (apply) apply();
  }
  // The class name, used in the registry's messages.
  virtual const char* KindName() const = 0;
};

class SettingBool : public Setting {
 public:
  SettingBool(std::string n, SettingCategory c, bool def, std::function<void()> a = {})
      : Setting(std::move(n), c, std::move(a)), value(def) {}
  bool value;
  SettingValue GetValue() const override { return value; }
  void SetValue(const SettingValue& v) override {
    if (auto* b = std::get_if<bool>(&v)) value = *b;
  }
  const char* KindName() const override { return "SettingBool"; }
};

class SettingInt : public Setting {
 public:
  SettingInt(std::string n, SettingCategory c, int32_t def, int32_t lo, int32_t hi,
             std::function<void()> a = {})
      : Setting(std::move(n), c, std::move(a)), value(def), min(lo), max(hi) {}
  int32_t value, min, max;
  SettingValue GetValue() const override { return value; }
  void SetValue(const SettingValue& v) override {
    if (auto* i = std::get_if<int32_t>(&v)) value = *i;
  }
  const char* KindName() const override { return "SettingInt"; }
};

class SettingFloat : public Setting {
 public:
  SettingFloat(std::string n, SettingCategory c, float def, float lo, float hi,
               std::function<std::string(float)> fmt, std::function<void()> a = {})
      : Setting(std::move(n), c, std::move(a)), value(def), min(lo), max(hi), formatValue(std::move(fmt)) {}
  float value, min, max;
  std::function<std::string(float)> formatValue;
  SettingValue GetValue() const override { return value; }
  void SetValue(const SettingValue& v) override {
    if (auto* f = std::get_if<float>(&v)) value = *f;
  }
  const char* KindName() const override { return "SettingFloat"; }
  std::string GetDisplayString() const;
  // Display formats: 0.45 -> "45%", 170 -> "170s" (halves to even).
  static std::string FormatPercent(float v);
  static std::string FormatSeconds(float v);
};

class SettingDropdown : public Setting {
 public:
  SettingDropdown(std::string n, SettingCategory c, int32_t def, std::vector<std::string> ch,
                  std::function<void()> a = {})
      : Setting(std::move(n), c, std::move(a)), value(def), choices(std::move(ch)) {}
  int32_t value;
  std::vector<std::string> choices;
  SettingValue GetValue() const override { return value; }
  void SetValue(const SettingValue& v) override {
    if (auto* i = std::get_if<int32_t>(&v)) value = *i;
  }
  const char* KindName() const override { return "SettingDropdown"; }
};

class SettingKeybind : public Setting {
 public:
  SettingKeybind(std::string n, SettingCategory c, int32_t def, std::function<void()> a = {})
      : Setting(std::move(n), c, std::move(a)), value{def} {}
  SettingKeyCode value;
  SettingValue GetValue() const override { return value; }
  void SetValue(const SettingValue& v) override {
    if (auto* k = std::get_if<SettingKeyCode>(&v)) value = *k;
  }
  // Caches the bind in the key-bind table, then runs the apply action.
  void Apply() override;
  const char* KindName() const override { return "SettingKeybind"; }
  std::string GetDisplayString() const;
};
