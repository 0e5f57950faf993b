#include "app/MultiplayerStart.h"

#include <cstdio>

#include "engine/net/NetManager.h"
#include "multiplayer/online/ZQExplorationClient.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/relay/ZQInternetP2P.h"

namespace app {

namespace {

struct NoPeers : eng::NetListener {
  bool OnConnectionRequest(const eng::NetEndpoint&, std::string_view) override { return false; }
};

int FreeUdpPort() {
  NoPeers none;
  eng::NetManager probe(none);
  if (!probe.Start(0, ZQMultiplayerRuntime::BindAddress())) return 0;
  const int port = probe.LocalPort();
  probe.Stop();
  return port;
}

}  // namespace

bool StartMultiplayerFromOptions(const AppOptions& opts) {
  using S = ZQMultiplayerState;
  std::string host;
  int port = 0;
  if (!opts.relay.empty() && ParseEndpoint(opts.relay, host, port)) {
    S::SetRelayHosts(host, host);
    S::SetRelayPorts({port});
  }
  // The player's name holds for every session, the direct device link's too, whose
  // hello and poses carry the stored name.
  if (!opts.playerName.empty()) S::SetPlayerName(opts.playerName);
  if (opts.hostPort < 0 && opts.join.empty() && opts.room.empty() && !opts.plaza && !opts.exploration) return true;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt) {
    std::fprintf(stderr, "vessrin: the multiplayer runtime is missing\n");
    return false;
  }
  // Hosting or joining from the command line is the menu's multiplayer choice:
  // an adventure session, whose world the sync modules keep in step.
  S::SelectMultiplayer();
  const std::string name = opts.playerName.empty() ? S::PlayerName() : opts.playerName;
  bool ok = true;
  if (opts.hostPort > 0) {
    ok = rt->StartHost(opts.hostPort, name);
  } else if (opts.hostPort == 0) {
    // A port the system found free a moment ago; another process may take it
    // before the host binds it, and then the next one is tried.
    for (int attempt = 0; attempt < 8; ++attempt) {
      const int port = FreeUdpPort();
      ok = port > 0 && rt->StartHost(port, name);
      if (ok) {
        std::printf("vessrin: hosting on UDP port %d\n", port);
        std::fflush(stdout);
        break;
      }
    }
  } else if (!opts.join.empty() && ParseEndpoint(opts.join, host, port)) {
    // A direct join by address goes through the Internet facade, which probes the host's path first.
    if (ZQInternetP2P* p2p = ZQInternetP2P::Instance) ok = p2p->Join(host, port, name);
    else ok = rt->StartClient(host, port, name);
  } else if (!opts.room.empty()) {
    ok = rt->StartDedicatedInternetRoomClient(opts.room, name);
  } else if (opts.exploration) {
    ZQExplorationClient::BeginExploration();  // connects over the next frame
  } else if (opts.plaza) {
    ok = rt->StartDedicatedPlazaClient(S::PlazaServerHost(), S::RelayPort(), name);
  }
  if (!ok) std::fprintf(stderr, "vessrin: multiplayer did not start: %s\n", S::LastError.c_str());
  return ok;
}

}  // namespace app
