#include "multiplayer/sync/ZQWorldStateSync.h"

#include "engine/core/Statics.h"

bool ZQWorldStateSync::suppressNotifications = false;

namespace {
ZQWorldStateSync::Runtime& R() {
  static ZQWorldStateSync::Runtime r;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Statics::RegisterReset("ZQWorldStateSync", [] {
      R() = {};
      ZQWorldStateSync::suppressNotifications = false;
    });
  }
  return r;
}
}  // namespace

void ZQWorldStateSync::InstallRuntime(Runtime r) { R() = std::move(r); }
void ZQWorldStateSync::ClearRuntime() { R() = {}; }
bool ZQWorldStateSync::hasRuntime() { return R().intercept || R().notify; }

bool ZQWorldStateSync::InterceptSetBlock(eng::Vector2Int cell, uint16_t id) {
  if (suppressNotifications || !R().intercept) return false;
  return R().intercept(cell, id);
}

void ZQWorldStateSync::NotifyBlockChanged(eng::Vector2Int cell, uint16_t id) {
  if (suppressNotifications || !R().notify) return;
  R().notify(cell, id);
}
