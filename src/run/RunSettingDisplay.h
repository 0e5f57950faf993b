#pragma once
// One row of the run-settings list: binds a run setting to its control (a
// slider, a toggle or a choice list) and keeps the two in step. The menu's
// overlay draws the row from this state and reports the player's changes.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "run/RunSettings.h"

class RunSettingDisplay : public eng::Component {
 public:
  // Row templates, made under the list's content.
  static constexpr const char* kDividerTemplate = "ZQ101Original/RunSettingDivider";
  static constexpr const char* kBoolTemplate = "ZQ101Original/RunSettingBool";
  static constexpr const char* kFloatTemplate = "ZQ101Original/RunSettingFloat";
  static constexpr const char* kDropdownTemplate = "ZQ101Original/RunSettingDropdown";
  static constexpr float kRowHeight = 56;
  static constexpr float kDividerHeight = 46;

  const RunSetting* associated = nullptr;
  RunSettingKind settingType = RunSettingKind::Bool;
  bool didInitialize = false;

  bool isFloat() const { return associated && settingType == RunSettingKind::Float; }
  bool isBool() const { return associated && settingType == RunSettingKind::Bool; }
  bool isDropdown() const { return associated && settingType == RunSettingKind::Dropdown; }

  // What the row shows: label (child 0), control (child 1), value text (child 2, float rows).
  std::string label;
  std::string tooltipTitle;
  std::string tooltipText;
  std::string valueText;
  float sliderMin = 0, sliderMax = 1;
  bool sliderWhole = false;
  float sliderValue = 0;
  bool toggleOn = false;
  int dropdownIndex = 0;
  std::vector<std::string> options;
  // Where the row sits in the list (from the top) and its height.
  float anchoredY = 0;
  float height = kRowHeight;

  void SetAssociated(const RunSetting& setting);
  // The label, description and choices again in the current language.
  void Relocalize();
  // The control takes the map's value without firing its change hook.
  void UpdateSettingDisplay(RunSettingMap& map);
  // The control's value goes into the map; the selection becomes custom.
  void UpdateSetting(RunSettingMap& map);

  // The player changed the control (its value fields already hold the new value).
  void OnControlChanged();

  // A float value as the row writes it: one decimal at most when negative or 10 and
  // above, two otherwise, trailing zeros dropped, then the unit.
  static std::string FormatValue(float value, const std::string& postfix);

  // Registers the four row templates (once).
  static void RegisterTemplates();

 private:
  RunSettingMap* hookMap = nullptr;  // the map the change hook writes into
};

// Marks a divider row with its group id, so a language change can relabel it.
class ZQRunSettingDividerKey : public eng::Component {
 public:
  std::string key;
  float anchoredY = 0;
  float height = RunSettingDisplay::kDividerHeight;
};
