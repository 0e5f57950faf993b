#include "app/MultiplayerStart.h"

#include <cstdio>

#include "multiplayer/online/ZQExplorationClient.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"

namespace app {

bool StartMultiplayerFromOptions(const AppOptions& opts) {
  using S = ZQMultiplayerState;
  std::string host;
  int port = 0;
  if (!opts.relay.empty() && ParseEndpoint(opts.relay, host, port)) {
    S::SetRelayHosts(host, host);
    S::SetRelayPorts({port});
  }
  if (opts.hostPort == 0 && opts.join.empty() && opts.room.empty() && !opts.plaza && !opts.exploration) return true;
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
  } else if (!opts.join.empty() && ParseEndpoint(opts.join, host, port)) {
    ok = rt->StartClient(host, port, name);
  } else if (!opts.room.empty()) {
    ok = rt->StartDedicatedInternetRoomClient(opts.room, name);
  } else if (opts.exploration) {
    if (!opts.playerName.empty()) S::SetPlayerName(opts.playerName);
    ZQExplorationClient::BeginExploration();  // connects over the next frame
  } else if (opts.plaza) {
    ok = rt->StartDedicatedPlazaClient(S::PlazaServerHost(), S::RelayPort(), name);
  }
  if (!ok) std::fprintf(stderr, "vessrin: multiplayer did not start: %s\n", S::LastError.c_str());
  return ok;
}

}  // namespace app
