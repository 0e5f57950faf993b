#pragma once
// The first module the client router offers every payload to: it takes the
// messages only the dedicated server sends and no sync module owns, the chat
// lines of an external chat service ("DCHAT") and trusted server commands
// ("DCMD"). Only a session on the relay can carry them: a player's host could
// forge either, so in a hosted session they are left to the router.
#include <string>
#include <string_view>

class ZQServerBridgeClient {
 public:
  static bool HandleClientExtension(const std::string& payload);
  // The extension format's unescaping; a value that cannot be unescaped comes back unchanged.
  static std::string D(std::string_view value);
  static void RegisterWithRouters();
};
