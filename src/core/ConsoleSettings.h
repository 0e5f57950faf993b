#pragma once
// The developer console's own settings file "console.json" in the data folder:
// height, the two colours (stored only as "#RRGGBB"), custom commands and
// command binds. The file is outside input: read with a size cap; one that
// cannot be used is set aside as "console.json.corrupt" (logged) and the
// defaults are used.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

struct ConsoleSettings {
  static constexpr const char* kFileName = "console.json";
  static constexpr size_t kMaxFileBytes = 1u << 20;

  float consoleHeight = 300;
  eng::Color backgroundColor{0, 0, 0, 1};
  eng::Color textColor{1, 1, 1, 1};
  std::string hexBackgroundColor;  // "#000000" from the first write on
  std::string hexTextColor;
  std::vector<std::string> customCommands;
  std::vector<std::pair<std::string, std::string>> customBinds;  // key-code name → command string, in creation order

  static ConsoleSettings defaultSettings() { return {}; }

  // The stored record; nothing when the file does not exist or could not be used.
  static std::optional<ConsoleSettings> Read();
  // Fills the hex texts from the colours and writes the file atomically.
  bool Write();
  static std::string ToHex(eng::Color c);
};
