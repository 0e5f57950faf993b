#pragma once
// A boxed run-setting value: the type is fixed per setting key.
#include <variant>

using RunSettingValue = std::variant<float, int, bool>;
