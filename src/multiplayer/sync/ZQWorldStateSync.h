#pragma once
// Where block writes meet the multiplayer world sync. Outside a multiplayer
// game (no runtime installed) nothing is intercepted and nothing is sent.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

// A module on the multiplayer runtime object (attached by the bootstrap); its
// hooks are static, since the world's tile setter calls them.
class ZQWorldStateSync : public eng::Component {
 public:
  // The session's side, installed while a multiplayer game runs.
  struct Runtime {
    // True when this peer must not write the cell itself (the edit travels to
    // the host as a request instead).
    std::function<bool(eng::Vector2Int, uint16_t)> intercept;
    std::function<void(eng::Vector2Int, uint16_t)> notify;
  };
  static void InstallRuntime(Runtime r);
  static void ClearRuntime();
  static bool hasRuntime();

  // Block notifications are suppressed (bulk writes that travel otherwise).
  static bool suppressNotifications;

  static bool InterceptSetBlock(eng::Vector2Int cell, uint16_t id);
  static void NotifyBlockChanged(eng::Vector2Int cell, uint16_t id);
};
