#pragma once
// The table from action names to keys. Loaded lazily from "keybinds.json"
// (key names); the settings registry's key-bind entries overwrite it in memory.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class SettingKeybind;

class KeyBinds {
 public:
  struct Binds {
    // action -> key name, in file order (the file's content)
    std::vector<std::pair<std::string, std::string>> binds;
    std::map<std::string, int> codeBinds;  // action -> key code, derived from binds
    void SetBind(const std::string& action, const std::string& key);
  };
  static constexpr const char* kFileName = "keybinds.json";
  static constexpr std::size_t kMaxFileBytes = 1u << 20;

  // Key code of an action, 0 when unbound. Loads the table on first use.
  static int GetBind(const std::string& action);
  // "keybindnotset" text for 0, else the key's enumeration name.
  static std::string GetBindName(const std::string& action);
  static void CacheBind(const SettingKeybind* setting);
  static void LoadBindsFromFile();
  static void GenerateDefaultBinds();
  // Derives codeBinds from binds; throws on a name that is no key name.
  static void UpdateCodes(Binds& b);
  // The 22 defaults, in file order (codeBinds empty).
  static Binds DefaultBinds();
  static std::string bindFilePath();
  static bool Loaded();

  // Key enumeration names and numbers ("Space" 32, "Mouse0" 323).
  static std::string KeyName(int code);
  // An exact enumeration name or a decimal number.
  static std::optional<int> ParseKey(const std::string& name);
};
