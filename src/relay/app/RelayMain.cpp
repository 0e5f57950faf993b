// vessrin-relay: the dedicated relay server for Internet rooms, the plaza and
// the exploration world. Runs until interrupted.
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "multiplayer/session/ZQMultiplayerState.h"
#include "relay/RelayServer.h"

namespace {

volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

// What this binary is, for --version and the head of --help.
void Identify() {
  std::printf("vessrin-relay: the Vessrin Drift relay server (Internet rooms, the plaza, the exploration world),"
              " session protocol %d\n", ZQMultiplayerState::ProtocolVersion);
}

void Usage() {
  Identify();
  std::puts(
      "usage: vessrin-relay [--bind ADDRESS] [--port N] [--max-clients N] [--max-rooms N]\n"
      "                     [--max-room-players N] [--keys KEY1,KEY2,...] [--frames N] [--version]\n"
      "  --bind               address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)\n"
      "  --port               UDP port (default 19132)\n"
      "  --max-clients        connected players in all (default 256)\n"
      "  --max-rooms          Internet rooms open at once (default 64)\n"
      "  --max-room-players   players in one room (default 16)\n"
      "  --keys               accepted connection keys, comma-separated (default: the game's)\n"
      "  --frames             stop after N service passes (tests)");
}

bool ParseCount(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (!end || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  RelayConfig cfg;
  long frames = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    long v = 0;
    const char* arg = nullptr;
    if (a == "--help" || a == "-h") {
      Usage();
      return 0;
    } else if (a == "--version") {
      Identify();
      return 0;
    } else if (a == "--bind" && (arg = next())) {
      cfg.bindAddress = arg;
    } else if (a == "--port" && (arg = next()) && ParseCount(arg, 0, 65535, v)) {
      cfg.port = static_cast<uint16_t>(v);
    } else if (a == "--max-clients" && (arg = next()) && ParseCount(arg, 1, 4000, v)) {
      cfg.maxClients = static_cast<size_t>(v);
    } else if (a == "--max-rooms" && (arg = next()) && ParseCount(arg, 1, 4000, v)) {
      cfg.maxRooms = static_cast<size_t>(v);
    } else if (a == "--max-room-players" && (arg = next()) && ParseCount(arg, 1, 256, v)) {
      cfg.maxRoomPlayers = static_cast<size_t>(v);
    } else if (a == "--keys" && (arg = next())) {
      std::string keys = arg;
      for (size_t s = 0; s <= keys.size();) {
        size_t c = keys.find(',', s);
        std::string k = keys.substr(s, c == std::string::npos ? std::string::npos : c - s);
        if (!k.empty()) cfg.keys.push_back(k);
        if (c == std::string::npos) break;
        s = c + 1;
      }
    } else if (a == "--frames" && (arg = next()) && ParseCount(arg, 1, 100000000, v)) {
      frames = v;
    } else {
      std::fprintf(stderr, "vessrin-relay: bad option '%s'\n", a.c_str());
      Usage();
      return 2;
    }
  }
  cfg.log = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  RelayServer server(cfg);
  std::string err;
  if (!server.Start(&err)) {
    std::fprintf(stderr, "vessrin-relay: cannot listen on %s:%u: %s\n", cfg.bindAddress.c_str(), cfg.port,
                 err.c_str());
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("vessrin-relay listening on %s:%u\n", cfg.bindAddress.c_str(), server.Port());
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  while (!gStop && frames != 0) {
    float now = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    server.Poll(now);
    if (frames > 0) --frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  server.Stop();
  std::printf("vessrin-relay stopped\n");
  return 0;
}
