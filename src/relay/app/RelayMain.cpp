// vessrin-relay: the dedicated relay server for Internet rooms, the plaza and
// the exploration world. Runs until interrupted.
#include <cerrno>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include "multiplayer/session/ZQMultiplayerState.h"
#include "relay/RelayServer.h"

namespace {

// The handler does nothing but set this flag, since little else is allowed inside a signal
// handler; the service loop reads it between passes, so shutdown runs in ordinary code.
volatile std::sig_atomic_t gStop = 0;
void OnSignal(int) { gStop = 1; }

// What this binary is, for --version and the head of --help.
void Identify() {
  std::printf("vessrin-relay: the Vessrin Drift relay server (Internet rooms, the plaza, the exploration world),"
              " session protocol %d\n", ZQMultiplayerState::ProtocolVersion);
}

// $XDG_DATA_HOME/vessrin-relay, else ~/.local/share/vessrin-relay, else beside the working folder.
std::string DefaultDataFolder() {
  // Only an absolute path counts: with XDG_DATA_HOME unset, empty or "data", the check falls
  // through to HOME, which is held to the same rule.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return std::string(x) + "/vessrin-relay";
  if (const char* h = std::getenv("HOME"); h && *h == '/') return std::string(h) + "/.local/share/vessrin-relay";
  return "vessrin-relay-data";
}

// The exploration defaults and the client limit are read from the code, so they follow a change
// there; the defaults for port, clients, rooms and room players are plain text and must be edited
// together with RelayConfig.
void Usage() {
  Identify();
  std::printf(
      "usage: vessrin-relay [--bind ADDRESS] [--port N] [--max-clients N] [--max-rooms N]\n"
      "                     [--max-room-players N] [--keys KEY1,KEY2,...] [--data DIR]\n"
      "                     [--exploration-run-bytes N] [--exploration-runs-per-player N]\n"
      "                     [--exploration-runs N] [--exploration-store-bytes N] [--frames N] [--version]\n"
      "  --bind               address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)\n"
      "  --port               UDP port (default 19132)\n"
      "  --max-clients        connected players in all (default 256, at most %zu)\n"
      "  --max-rooms          Internet rooms open at once (default 64)\n"
      "  --max-room-players   players in one room (default 16)\n"
      "  --keys               accepted connection keys, comma-separated (default: the game's)\n"
      "  --data               folder of the relay's data; exploration runs are kept in its\n"
      "                       'exploration' folder (default %s)\n"
      "  --exploration-run-bytes         bytes one stored run may have (default %zu)\n"
      "  --exploration-runs-per-player   runs one player may hold (default %zu)\n"
      "  --exploration-runs              runs kept in all (default %zu)\n"
      "  --exploration-store-bytes       bytes of runs kept in all (default %llu)\n"
      "  --frames             stop after N service passes (tests)\n",
      RelayServer::MaxClients(), DefaultDataFolder().c_str(), RelayConfig{}.maxExplorationSaveBytes,
      RelayConfig{}.maxExplorationRunsPerPlayer, RelayConfig{}.maxExplorationRuns,
      static_cast<unsigned long long>(RelayConfig{}.maxExplorationStoreBytes));
}

// Writes `out` only on success, so a caller's value survives a bad argument.
bool ParseCount(const char* text, long lo, long hi, long& out) {
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so a stale ERANGE would reject a good
  // number.
  errno = 0;
  long v = std::strtol(text, &end, 10);
  // `end == text` catches text without digits, and `*end` catches leftovers: "80x" stops at the x
  // and is refused rather than read as 80.
  if (!end || end == text || *end || errno == ERANGE || v < lo || v > hi) return false;
  out = v;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  RelayConfig cfg;
  cfg.dataFolder = DefaultDataFolder();
  // Negative means no limit; --frames can only set 1 or more.
  long frames = -1;
  // A bound that cannot be read stops the start with what was wrong.
  auto bound = [](const char* option, const char* arg, long lo, long hi, long& out) {
    if (arg && ParseCount(arg, lo, hi, out)) return true;
    std::fprintf(stderr, "vessrin-relay: %s must be a whole number from %ld to %ld (got '%s')\n", option, lo, hi,
                 arg ? arg : "");
    return false;
  };
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the option's value and moves `i` past it, or gives null when the command line ends. In
    // the chain below, a missing or unreadable value makes the condition false, so control drops
    // to the last branch, which names the option and exits with 2.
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
      // The range check above makes this narrowing to 16 bits lossless.
      cfg.port = static_cast<uint16_t>(v);
    } else if (a == "--max-clients" && (arg = next())) {
      // The transport's peer slots bound it, spares for handshakes and refusals included.
      const long most = static_cast<long>(RelayServer::MaxClients());
      if (!ParseCount(arg, 1, most, v)) {
        std::fprintf(stderr, "vessrin-relay: --max-clients must be a whole number from 1 to %ld (got '%s')\n", most,
                     arg);
        return 2;
      }
      cfg.maxClients = static_cast<size_t>(v);
    } else if (a == "--max-rooms" && (arg = next()) && ParseCount(arg, 1, 4000, v)) {
      cfg.maxRooms = static_cast<size_t>(v);
    } else if (a == "--max-room-players" && (arg = next()) && ParseCount(arg, 1, 256, v)) {
      cfg.maxRoomPlayers = static_cast<size_t>(v);
    } else if (a == "--keys" && (arg = next())) {
      std::string keys = arg;
      // Splits at commas and skips empty pieces: "a,,b" adds "a" at s=0, nothing at s=2, then "b"
      // at s=3, where no comma is left and the loop ends. A second --keys adds to the list instead
      // of replacing it.
      for (size_t s = 0; s <= keys.size();) {
        size_t c = keys.find(',', s);
        std::string k = keys.substr(s, c == std::string::npos ? std::string::npos : c - s);
        if (!k.empty()) cfg.keys.push_back(k);
        if (c == std::string::npos) break;
        s = c + 1;
      }
    } else if (a == "--data" && (arg = next())) {
      if (!*arg) {
        std::fprintf(stderr, "vessrin-relay: --data needs a folder\n");
        return 2;
      }
      cfg.dataFolder = arg;
    } else if (a == "--exploration-run-bytes") {
      // The value is taken here rather than in the condition, so a missing one gets the message
      // with the range instead of "bad option".
      if (!bound("--exploration-run-bytes", next(), 1, 2048L * 2700, v)) return 2;
      cfg.maxExplorationSaveBytes = static_cast<size_t>(v);
    } else if (a == "--exploration-runs-per-player") {
      if (!bound("--exploration-runs-per-player", next(), 1, 1000, v)) return 2;
      cfg.maxExplorationRunsPerPlayer = static_cast<size_t>(v);
    } else if (a == "--exploration-runs") {
      if (!bound("--exploration-runs", next(), 1, 10000000, v)) return 2;
      cfg.maxExplorationRuns = static_cast<size_t>(v);
    } else if (a == "--exploration-store-bytes") {
      if (!bound("--exploration-store-bytes", next(), 1, std::numeric_limits<long>::max(), v)) return 2;
      cfg.maxExplorationStoreBytes = static_cast<uint64_t>(v);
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
    // Output to a pipe or file is block-buffered, so without the flush log lines would show up
    // late.
    std::fflush(stdout);
  };
  // The server takes its configuration by value, so `cfg` stays usable for the messages below.
  RelayServer server(cfg);
  std::string err;
  if (!server.Start(&err)) {
    std::fprintf(stderr, "vessrin-relay: cannot start on %s:%u: %s\n", cfg.bindAddress.c_str(), cfg.port,
                 err.c_str());
    // Exit code 1 means the server could not start; 2 is kept for bad options.
    return 1;
  }
  // Installed only once the server has started; until here an interrupt simply ends the process.
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::printf("vessrin-relay listening on %s:%u\n", cfg.bindAddress.c_str(), server.Port());
  std::fflush(stdout);
  // A steady clock keeps the server's timeouts unaffected when the system time is changed.
  const auto start = std::chrono::steady_clock::now();
  // With --frames 3 the count goes 3, 2, 1, 0 and the loop ends after three passes; -1 is never
  // decremented, so only a signal ends it.
  while (!gStop && frames != 0) {
    float now = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    server.Poll(now);
    if (frames > 0) --frames;
    // Keeps the loop from using a whole core, at the cost of up to about 2 ms or slightly more
    // before the next pass or a stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  server.Stop();
  std::printf("vessrin-relay stopped\n");
  return 0;
}
