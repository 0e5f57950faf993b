/*
 * Sorts payloads that reach the client from the server. The background session gets the first
 * look, then chat lines and commands are handled here on a relay session, and types starting with
 * EXP go on to the exploration client. Returning true claims the payload; false leaves it to
 * others.
 */
#include "multiplayer/online/ZQServerBridgeClient.h"

#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/online/ZQExplorationClient.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/relay/ZQMultiplayerBackgroundSession.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

using X = ZQMultiplayerExtensions;

std::string ZQServerBridgeClient::D(std::string_view value) { return X::D(value); }

void ZQServerBridgeClient::RegisterWithRouters() {
  X::SetClientHandler(X::ClientSlot::ServerBridge, [](const std::string& p) { return HandleClientExtension(p); });
}

bool ZQServerBridgeClient::HandleClientExtension(const std::string& payload) {
  if (payload.empty()) return false;
  if (ZQMultiplayerBackgroundSession::HandleServerExtension(payload)) return true;
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->usingRelayTransport) return false;
  const std::vector<std::string> f = X::Split(payload);
  if (f.empty()) return false;
  if (f[0] == "DCHAT" && f.size() >= 3) {
    try {
      X::AppendExternalChat("[Discord] " + D(f[1]), D(f[2]));
    } catch (const std::exception& e) {
      eng::Log::Warning(std::string("[Multiplayer] External chat line failed: ") + e.what());
    }
    // Claimed even if showing the line threw, so a bad line is logged and goes no further.
    return true;
  }
  if (f[0] == "DCMD" && f.size() >= 2) {
    std::string command = eng::Trim(D(f[1]));
    // Strips all leading slashes: "//say hi" becomes "say hi". For slashes alone the search finds
    // nothing, erase clears the whole string, and no command runs.
    command.erase(0, command.find_first_not_of('/'));
    command = eng::Trim(command);
    if (!command.empty()) {
      try {
        X::ExecuteTrustedServerCommand(command);
      } catch (const std::exception& e) {
        eng::Log::Warning(std::string("[Multiplayer] Server command failed: ") + e.what());
      }
    }
    return true;
  }
  if (eng::StartsWith(f[0], "EXP")) return ZQExplorationClient::HandleClientExtension(payload);
  return false;
}
