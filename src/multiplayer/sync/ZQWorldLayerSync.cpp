/*
 * Watches the depth of the local world at a fixed interval and turns a change into a broadcast
 * command on the authority or a request to it on a client. A request passes through
 * HandleServerExtension and BroadcastGo, comes back to the clients as a command in
 * HandleClientExtension, and ends in LocalTransition, which regenerates the world. The handlers
 * and Check share the target fields: a handler records the target before the depth moves, so Check
 * does not report a commanded move as a new one. Moves also pass through
 * ZQWorldStateSync::BeginLayerTransition, which drops the state held for the layer being left.
 */
#include "multiplayer/sync/ZQWorldLayerSync.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQSyncModule.h"
#include "multiplayer/sync/ZQWorldStateSync.h"
#include "world/WorldGeneration.h"

using S = ZQMultiplayerState;
using X = ZQMultiplayerExtensions;

ZQWorldLayerSync* ZQWorldLayerSync::instance = nullptr;

namespace {

using zq_sync::Runtime;
bool Authority() { return zq_sync::IsAuthority(); }

bool Ready(const WorldGeneration* w) { return w && w->worldExists() && !w->generatingWorld; }

}  // namespace

void ZQWorldLayerSync::Awake() { zq_sync::ClaimModule(instance, this); }

void ZQWorldLayerSync::OnDestroy() { eng::ReleaseSingleton(instance, this); }

ZQWorldLayerSync* ZQWorldLayerSync::EnsureInstance() { return zq_sync::EnsureModule(instance); }

bool ZQWorldLayerSync::ActiveAdventure() { return ZQWorldStateSync::IsAdventureGameplay(); }

int32_t ZQWorldLayerSync::NextDepth(const WorldGeneration* w, int32_t current) {
  if (!w) return current;
  // With amountOfLayers 6 the last depth is 5, so 4 leads to 5 and 5 wraps to 1, not to 0. With
  // fewer than two layers last is 0, and depth 0 leads to 1.
  const int32_t last = w->amountOfLayers < 2 ? 0 : w->amountOfLayers - 1;
  return current < last ? current + 1 : 1;
}

void ZQWorldLayerSync::RegisterWithRouters() {
  X::SetClientHandler(X::ClientSlot::LayerSync, [](const std::string& t) { return HandleClientExtension(t); });
  X::SetServerHandler(X::ServerSlot::LayerSync,
                      [](int32_t sender, const std::string& t) { return HandleServerExtension(sender, t); });
  X::services().sessionResets.push_back([] { ResetSession(); });
}

void ZQWorldLayerSync::ResetSession() {
  if (!instance) return;
  ZQWorldLayerSync& s = *instance;
  s.observedDepth = s.commandedTarget = s.lastBroadcastTarget = None;
  s.serial = 0;
  s.applyingRemote = s.wasReady = false;
  s.nextCheck = 0;
}

void ZQWorldLayerSync::Update() {
  if (instance != this) return;
  const float now = eng::Time::unscaledTime();
  if (now < nextCheck) return;
  nextCheck = now + CheckInterval;
  Check();
}

void ZQWorldLayerSync::Check() {
  WorldGeneration* w = WorldGeneration::world;
  if (!ActiveAdventure() || !w) {
    // Forgetting the depth here makes the next sighting a new starting point, so entering another
    // adventure is not taken for a layer change.
    observedDepth = commandedTarget = lastBroadcastTarget = None;
    wasReady = false;
    return;
  }
  ZQMultiplayerRuntime* rt = Runtime();
  if (!rt || !rt->IsRunning()) return;
  const bool ready = Ready(w);
  const int32_t current = w->biomeDepth;
  // The first sighting only sets the baseline; nothing is sent, because there is no earlier depth
  // to compare with.
  if (observedDepth == None) {
    observedDepth = current;
    wasReady = ready;
    return;
  }
  if (observedDepth != current) {
    const int32_t old = observedDepth;
    observedDepth = current;
    ZQWorldStateSync::BeginLayerTransition(current);
    if (Authority()) {
      // BroadcastGo has already stored the target when a request caused the move. After a request
      // for depth 3, the step from 2 to 3 is seen here with lastBroadcastTarget 3 and no second
      // command goes out.
      if (current != lastBroadcastTarget) {
        lastBroadcastTarget = current;
        ++serial;
        rt->BroadcastExtensionFromHost("LAYERGO|" + std::to_string(serial) + "|" + std::to_string(current) + "|1");
      }
    } else if (!applyingRemote && current != commandedTarget) {
      // Both depths are sent so that the authority can check the step against its own layer: a
      // client going alone from 2 to 3 sends "LAYERREQ|2|3".
      rt->SendExtensionToServer("LAYERREQ|" + std::to_string(old) + "|" + std::to_string(current));
    }
  }
  if (ready) {
    // Only the change from not ready to ready passes, so a finished layer is announced once and
    // the marks of the commanded move are cleared with it.
    if (wasReady) return;
    commandedTarget = None;
    applyingRemote = false;
    wasReady = true;
    ZQWorldStateSync::AnnounceLayerReady();
  } else {
    wasReady = false;
  }
}

bool ZQWorldLayerSync::HandleServerExtension(int32_t sender, const std::string& text) {
  if (!eng::StartsWith(text, "LAYERREQ|")) return false;
  ZQWorldLayerSync* s = EnsureInstance();
  std::vector<std::string> f = X::Split(text);
  int32_t left = 0, entered = 0;
  WorldGeneration* w = WorldGeneration::world;
  // A text with this prefix is consumed even when it is malformed or arrives in the wrong state;
  // true only says that it belonged here.
  if (!s || f.size() < 3 || !X::TryInt(f[1], left) || !X::TryInt(f[2], entered) || !Runtime() || !Authority() ||
      !ActiveAdventure() || !w)
    return true;
  const int32_t current = w->biomeDepth, next = NextDepth(w, current);
  // The requester has reached the layer the authority is on, so the command is repeated without
  // moving the authority's world.
  if (entered == current) {
    BroadcastGo(current, sender);
  } else if (entered == next && left == current) {
    // The command goes out before the routine starts, so lastBroadcastTarget is set by the time
    // Check sees the new depth.
    BroadcastGo(next, sender);
    if (!w->generatingWorld) s->StartRoutine(s->LocalTransition(next));
  }
  return true;
}

void ZQWorldLayerSync::BroadcastGo(int32_t target, int32_t requester) {
  ZQWorldLayerSync* s = EnsureInstance();
  ZQMultiplayerRuntime* rt = Runtime();
  if (!s || !rt || !Authority()) return;
  WorldGeneration* w = WorldGeneration::world;
  // That command is being carried out already.
  if (target == s->lastBroadcastTarget && w && (w->generatingWorld || w->doingRegen)) return;
  s->lastBroadcastTarget = target;
  ++s->serial;
  rt->BroadcastExtensionFromHost("LAYERGO|" + std::to_string(s->serial) + "|" + std::to_string(target) + "|" +
                                 std::to_string(requester));
  ZQWorldStateSync::BeginLayerTransition(target);
}

bool ZQWorldLayerSync::HandleClientExtension(const std::string& text) {
  if (!eng::StartsWith(text, "LAYERGO|")) return false;
  ZQWorldLayerSync* s = EnsureInstance();
  std::vector<std::string> f = X::Split(text);
  int32_t serial = 0, target = 0, requester = 0;
  WorldGeneration* w = WorldGeneration::world;
  if (!s || f.size() < 4 || !X::TryInt(f[1], serial) || !X::TryInt(f[2], target) || !X::TryInt(f[3], requester) ||
      !Runtime() || Authority() || !ActiveAdventure() || !w)
    return true;
  // A client that later takes over as authority numbers its commands on from here.
  s->serial = std::max(s->serial, serial);
  s->commandedTarget = target;
  ZQWorldStateSync::BeginLayerTransition(target);
  // The target is recorded above even when no move starts here, which keeps Check from sending a
  // request for a depth that was commanded.
  if (w->biomeDepth == target || w->generatingWorld) return true;
  if (NextDepth(w, w->biomeDepth) == target) {
    s->applyingRemote = true;
    s->StartRoutine(s->LocalTransition(target));
  }
  return true;
}

eng::Routine ZQWorldLayerSync::LocalTransition(int32_t target) {
  WorldGeneration* w = WorldGeneration::world;
  // The conditions are tested again because the world may have moved on, or begun to regenerate,
  // between the command and the routine's run.
  if (!w || w->biomeDepth == target || NextDepth(w, w->biomeDepth) != target || w->doingRegen) co_return;
  w->StartRoutine(w->RegenerateWorld(false));
  co_await eng::NextFrame();
  while (WorldGeneration::world == w && (w->doingRegen || w->generatingWorld)) co_await eng::NextFrame();
}
