// Key names as the key-bind file stores them: the engine's key enumeration.
#include "core/KeyBinds.h"
#include "engine/input/KeyCode.h"

std::string KeyBinds::KeyName(int code) {
  std::string n = eng::KeyCodeName(code);
  return n.empty() ? std::to_string(code) : n;
}

std::optional<int> KeyBinds::ParseKey(const std::string& name) { return eng::KeyCodeFromName(name); }
