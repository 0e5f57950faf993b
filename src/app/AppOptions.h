#pragma once
// Command-line options of the vessrin executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  bool headless = false;
  int frames = -1;              // stop after N frames (-1: run until quit)
  std::string screenshot;       // PNG written from the last frame
  std::string dataDir;          // persistent data folder
  std::optional<uint32_t> seed; // global random seed
  std::string scene;            // first scene (default: the game's first scene)
  std::string inputScript;      // timed input to play (app/InputScript.h)
  std::string scriptLog;        // the played script's log (stdout when empty)
  float frameTime = 1.0f / 60.0f;  // headless: real seconds per frame
  bool help = false;
};

// Parses argv; on error returns nullopt and sets *error.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string* error);
std::string UsageText();

}  // namespace app
