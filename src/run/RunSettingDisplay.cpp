/*
 * Holds the shown state of one run-setting row and carries values between it and the run-setting
 * map. SetAssociated must come first; the first UpdateSettingDisplay then takes limits or options
 * from the setting and remembers the map. A changed control goes through OnControlChanged, which
 * corrects the value, stores it in that map and refreshes the row. The map is held by pointer, so
 * it must outlive the row.
 */
#include "run/RunSettingDisplay.h"

#include <cmath>
#include <cstdio>

#include "core/Locale.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "run/PreRunScript.h"

namespace {

// The result points into the map and is good only until an entry is added or removed.
const RunSettingValue* ValueIn(const RunSettingMap& map, const std::string& name) {
  for (const auto& [n, v] : map)
    if (n == name) return &v;
  return nullptr;
}

void Store(RunSettingMap& map, const std::string& name, RunSettingValue v) {
  for (auto& [n, old] : map)
    if (n == name) {
      old = v;
      return;
    }
  map.emplace_back(name, v);
}

}  // namespace

void RunSettingDisplay::SetAssociated(const RunSetting& setting) {
  associated = &setting;
  settingType = setting.kind();
  label = Locale::GetOther("runset" + setting.name);
  tooltipTitle = label;
  tooltipText = Locale::GetOther("runset" + setting.name + "dsc");
}

void RunSettingDisplay::Relocalize() {
  if (!associated) return;
  SetAssociated(*associated);
  // Options are replaced in place, so the selected index still fits. Before the first display
  // update the list is empty and nothing happens here.
  if (auto* d = dynamic_cast<const RunSettingDropdown*>(associated))
    for (size_t i = 0; i < options.size() && i < d->choices.size(); ++i)
      options[i] = Locale::GetOther("runset" + associated->name + d->choices[i]);
}

void RunSettingDisplay::UpdateSettingDisplay(RunSettingMap& map) {
  if (!associated) return;
  if (!didInitialize) {
    didInitialize = true;
    if (auto* f = dynamic_cast<const RunSettingFloat*>(associated)) {
      sliderMin = f->limits.min;
      sliderMax = f->limits.max;
      sliderWhole = f->wholeNum;
    } else if (auto* d = dynamic_cast<const RunSettingDropdown*>(associated)) {
      for (const std::string& c : d->choices) options.push_back(Locale::GetOther("runset" + associated->name + c));
    }
    hookMap = &map;
  }
  const RunSettingValue* v = ValueIn(map, associated->name);
  // A setting missing from the map, or stored with another type than the row's kind, leaves the
  // shown value as it was.
  if (!v) return;
  switch (settingType) {
    case RunSettingKind::Float:
      if (auto* f = std::get_if<float>(v)) {
        sliderValue = *f;
        auto* s = dynamic_cast<const RunSettingFloat*>(associated);
        valueText = FormatValue(*f, s ? s->postfix : std::string());
      }
      break;
    case RunSettingKind::Bool:
      if (auto* b = std::get_if<bool>(v)) toggleOn = *b;
      break;
    case RunSettingKind::Dropdown:
      if (auto* i = std::get_if<int>(v)) dropdownIndex = *i;
      break;
  }
}

void RunSettingDisplay::UpdateSetting(RunSettingMap& map) {
  if (!associated) return;
  switch (settingType) {
    case RunSettingKind::Float: Store(map, associated->name, sliderValue); break;
    case RunSettingKind::Bool: Store(map, associated->name, toggleOn); break;
    case RunSettingKind::Dropdown: Store(map, associated->name, dropdownIndex); break;
  }
  // A value changed by hand no longer matches a named preset.
  if (PreRunScript::instance) PreRunScript::instance->currentPreset = RunSettings::kCustomPreset;
  UpdateSettingDisplay(map);
}

void RunSettingDisplay::OnControlChanged() {
  if (!hookMap) return;
  if (settingType == RunSettingKind::Float) {
    // Rounding comes before the limits, so it cannot push the value back outside them. NaN ends up
    // as sliderMin, because fmax returns its other argument.
    if (sliderWhole) sliderValue = std::round(sliderValue);
    sliderValue = std::fmin(std::fmax(sliderValue, sliderMin), sliderMax);
  }
  UpdateSetting(*hookMap);
}

std::string RunSettingDisplay::FormatValue(float value, const std::string& postfix) {
  // With trailing zeros cut below, 0.25 stays 0.25, 1.5 loses the zero of 1.50, 3 is shown without
  // decimals and 12.34 becomes 12.3.
  const int decimals = (value < 0 || value >= 10) ? 1 : 2;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, static_cast<double>(value));
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  // A small negative such as -0.04 is printed as -0.0 and cut to -0, which would look odd in the
  // row.
  if (s == "-0") s = "0";
  return s + postfix;
}

void RunSettingDisplay::RegisterTemplates() {
  auto row = [](const char* name, float h, bool divider) {
    // Each new menu registers again, and names already known are kept.
    if (eng::Templates::Exists(name)) return;
    // The stored lambda keeps name as a bare pointer, so callers must pass strings that live as
    // long as the templates.
    eng::Templates::Register(name, [name, h, divider](const eng::TemplateContext&) {
      eng::GameObject* go = eng::GameObject::Create(name);
      if (divider) {
        go->AddComponent<ZQRunSettingDividerKey>()->height = h;
      }
      return go;
    });
  };
  // Only the divider template brings its component along; the other three are bare objects to
  // which the menu adds the display.
  row(kDividerTemplate, kDividerHeight, true);
  row(kBoolTemplate, kRowHeight, false);
  row(kFloatTemplate, kRowHeight, false);
  row(kDropdownTemplate, kRowHeight, false);
}
