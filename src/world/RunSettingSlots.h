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

float RunSettingFloatSlow(const char* name);
int RunSettingIntSlow(const char* name);
bool RunSettingBoolSlow(const char* name);

template <RunSettingName Name>
float RunSettingFloat() {
  static RunSettingSlot slot;
  const RunSettingValue* v = slot.Find(Name.text);
  const float* f = v ? std::get_if<float>(v) : nullptr;
  return f ? *f : RunSettingFloatSlow(Name.text);
}

template <RunSettingName Name>
int RunSettingInt() {
  static RunSettingSlot slot;
  const RunSettingValue* v = slot.Find(Name.text);
  const int* i = v ? std::get_if<int>(v) : nullptr;
  return i ? *i : RunSettingIntSlow(Name.text);
}

template <RunSettingName Name>
bool RunSettingBool() {
  static RunSettingSlot slot;
  const RunSettingValue* v = slot.Find(Name.text);
  const bool* b = v ? std::get_if<bool>(v) : nullptr;
  return b ? *b : RunSettingBoolSlow(Name.text);
}
