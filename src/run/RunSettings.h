#pragma once
// The static table of run settings (kinds, limits, units, groups) and the
// presets. A run map is the name -> value map of one run; the world keeps the
// current one in WorldGeneration::runSettings.
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "world/RunSettingValue.h"

enum class RunSettingKind { Bool, Float, Dropdown };

// Minimum and maximum of a float setting's slider.
struct RunSettingRange {
  float min = 0;
  float max = 0;
};

class RunSetting {
 public:
  RunSetting(std::string n, std::string div) : name(std::move(n)), divider(std::move(div)) {}
  virtual ~RunSetting() = default;
  virtual RunSettingKind kind() const = 0;
  // Whether a boxed value has the type this kind stores in a run map.
  bool Accepts(const RunSettingValue& v) const;

  std::string name;     // key: lower case, no separators
  std::string divider;  // non-empty: opens a new group named by it
};

class RunSettingBool : public RunSetting {
 public:
  using RunSetting::RunSetting;
  RunSettingKind kind() const override { return RunSettingKind::Bool; }
};

class RunSettingFloat : public RunSetting {
 public:
  RunSettingFloat(std::string n, std::string div, RunSettingRange lim, bool whole, std::string post)
      : RunSetting(std::move(n), std::move(div)), limits(lim), wholeNum(whole), postfix(std::move(post)) {}
  RunSettingKind kind() const override { return RunSettingKind::Float; }
  RunSettingRange limits;
  bool wholeNum = false;
  std::string postfix;  // unit shown after the value; empty for none
};

class RunSettingDropdown : public RunSetting {
 public:
  RunSettingDropdown(std::string n, std::string div, std::vector<std::string> c)
      : RunSetting(std::move(n), std::move(div)), choices(std::move(c)) {}
  RunSettingKind kind() const override { return RunSettingKind::Dropdown; }
  std::vector<std::string> choices;  // choice ids in display order; the value is an index
};

// A run map in the order of the "normal" preset's entries.
using RunSettingMap = std::vector<std::pair<std::string, RunSettingValue>>;

struct RunSettingsPreset {
  std::string presetName;
  RunSettingMap presetValues;  // "normal" holds every setting, the others their overrides
  const RunSettingValue* Find(const std::string& name) const;
};

class RunSettings {
 public:
  static constexpr int kCustomPreset = 6;  // a selection that matches no preset

  static const std::vector<std::unique_ptr<RunSetting>>& settingTypes();
  static const std::vector<RunSettingsPreset>& presets();

  // The first entry with exactly this name (case-sensitive); throws
  // std::invalid_argument("Sequence contains no matching element") otherwise.
  static const RunSetting& GetSetting(const std::string& name);
  // Throws std::invalid_argument, naming the setting, for a value that is not
  // of its kind, a float that is not finite or lies outside the limits, or a
  // choice that the setting does not have (names unknown throw as GetSetting).
  static void CheckValue(const std::string& name, const RunSettingValue& value);
  static const RunSettingsPreset& GetPreset(const std::string& name);

  // The group id of a setting: the divider of the nearest setting at or above it.
  static std::string GroupOf(const std::string& name);

  // A complete run map: the normal values, then the preset's values on top.
  static RunSettingMap Apply(const std::string& presetName);
  // Overwrites `map` with the normal values and then those of the preset.
  static void ApplyPreset(RunSettingMap& map, const std::string& presetName);
  // The keyed form the world reads (WorldGeneration::runSettings).
  static std::map<std::string, RunSettingValue> ToLookup(const RunSettingMap& map);
};
