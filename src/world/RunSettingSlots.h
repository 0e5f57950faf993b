#pragma once
// Run settings read every frame by name known when the code is built:
// `RunSettingFloat<"healingrate">()` finds the setting in the table once and
// keeps where it lives until the table's names change, instead of a lookup by
// name in every frame. A missing setting or one of another type goes the slow
// way (`WorldGeneration::GetRunSettingFloat`), which logs it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "world/RunSettingValue.h"

// Where one run setting's value lives while the table's names stand.
struct RunSettingSlot {
  const RunSettingValue* value = nullptr;
  uint64_t changes = 0;
  const RunSettingValue* Find(const char* name);  // null when the table has no such name
};

template <size_t N>
struct RunSettingName {
  char text[N];
  constexpr RunSettingName(const char (&name)[N]) { std::copy_n(name, N, text); }  // NOLINT: a literal
};

// The slow way, which logs a missing setting or one of another type: 0 or false then.
template <class T> T RunSettingSlow(const char* name);
template <> float RunSettingSlow<float>(const char* name);
template <> int RunSettingSlow<int>(const char* name);
template <> bool RunSettingSlow<bool>(const char* name);

template <class T, RunSettingName Name>
T RunSettingOf() {
  static RunSettingSlot slot;
  const RunSettingValue* v = slot.Find(Name.text);
  const T* value = v ? std::get_if<T>(v) : nullptr;
  return value ? *value : RunSettingSlow<T>(Name.text);
}
template <RunSettingName Name> float RunSettingFloat() { return RunSettingOf<float, Name>(); }
template <RunSettingName Name> int RunSettingInt() { return RunSettingOf<int, Name>(); }
template <RunSettingName Name> bool RunSettingBool() { return RunSettingOf<bool, Name>(); }
