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
  std::string audioCapture;     // headless: WAV of everything the mixer played
  std::string dataDir;          // persistent data folder
  std::optional<uint32_t> seed; // global random seed
  std::string scene;            // first scene (default: the game's first scene)
  std::string inputScript;      // timed input to play (app/InputScript.h)
  std::string scriptLog;        // the played script's log (stdout when empty)
  float frameTime = 1.0f / 60.0f;  // headless: real seconds per frame
  int width = 1280, height = 720;  // the screen's (or window's) pixel size at start
  // Multiplayer from the command line: host on a port, join a host, or join an
  // Internet room through the relay (whose address is a setting).
  int hostPort = -1;  // -1: not hosting; 0: a free port of the system's choosing
  std::string join;             // HOST:PORT of a host
  std::string relay;            // HOST:PORT of the relay server
  std::string room;             // Internet room to join through the relay
  bool plaza = false;           // join the shared plaza through the relay
  bool exploration = false;     // join the exploration world through the relay
  std::string playerName;
  bool help = false;
};

// Parses argv; on error returns nullopt and sets *error.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string* error);
std::string UsageText();
// "host:port" with a port of 1..65535; false for anything else.
bool ParseEndpoint(const std::string& text, std::string& host, int& port);

}  // namespace app
