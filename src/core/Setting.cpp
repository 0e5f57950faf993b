#include "core/Setting.h"

#include "core/KeyBinds.h"
#include "core/Locale.h"
#include "engine/core/TextUtil.h"

std::string SettingFloat::GetDisplayString() const {
  return formatValue ? formatValue(value) : eng::FormatNumber(value, "0.##");
}

std::string SettingFloat::FormatPercent(float v) {
  return eng::FormatNumber(eng::RoundHalfEven(static_cast<double>(v) * 100.0), "0") + "%";
}

std::string SettingFloat::FormatSeconds(float v) {
  return eng::FormatNumber(eng::RoundHalfEven(static_cast<double>(v)), "0") + "s";
}

void SettingKeybind::Apply() {
  KeyBinds::CacheBind(this);
  Setting::Apply();
}

std::string SettingKeybind::GetDisplayString() const {
  return value.code == 0 ? Locale::GetOther("keybindnotset") : KeyBinds::KeyName(value.code);
}
