// Requests that reach the simulation authority: the modules' order, then the
// extension layer's own tags. Every request is checked (rights, ids,
// distances, bounds) before anything changes; a failed check drops it.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "world/WorldGeneration.h"

using X = ZQMultiplayerExtensions;
using S = ZQMultiplayerState;

namespace {

// Gives the player's position without z, so the distance checks below are flat. When the player
// has no position, out is left untouched.
bool Position(ZQMultiplayerRuntime* rt, int32_t id, eng::Vector2& out) {
  eng::Vector3 p;
  if (!rt->TryGetPlayerWorldPosition(id, p)) return false;
  out = eng::Vector2(p.x, p.y);
  return true;
}

float Distance(eng::Vector2 a, eng::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool Connected(ZQMultiplayerRuntime* rt, int32_t id) {
  auto ids = rt->GetConnectedPlayerIds();
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A vector of length 0.00001 or less becomes zero.
void Normalize(float& dx, float& dy) {
  // Callers replace or refuse short directions beforehand, by a squared length under 0.0001, that
  // is a length under 0.01. The zero case here is only the guard against dividing by zero.
  float len = std::hypot(dx, dy);
  if (len <= 0.00001f) {
    dx = dy = 0;
    return;
  }
  dx /= len;
  dy /= len;
}

// The target rule shared by the hits between players; also reads the sender's
// and the target's positions.
bool HitTarget(ZQMultiplayerRuntime* rt, int32_t sender, const std::string& field, int32_t& target,
               eng::Vector2& from, eng::Vector2& to) {
  // Refuses a target that is unreadable, below 1 or the sender itself before any lookup. On false
  // the output values may be partly filled and must not be used.
  if (!X::TryInt(field, target) || target < 1 || target == sender) return false;
  return Connected(rt, target) && Position(rt, sender, from) && Position(rt, target, to);
}

// Joins the values with commas into one argument, because "|" already separates the fields of a
// payload.
void SendHit(int32_t target, const char* action, std::initializer_list<float> values) {
  std::string arg;
  for (float v : values) arg += (arg.empty() ? "" : ",") + X::F(v);
  X::SendAction(target, action, arg, 1);
}

// Does not check the bounds: the caller must have made sure that from + count fields exist. RBXHIT
// does so with n >= 4, which covers fields 2 to 4.
bool AllFloats(const std::vector<std::string>& f, size_t from, size_t count, float* out) {
  for (size_t i = 0; i < count; ++i)
    if (!X::TryFloat(f[from + i], out[i])) return false;
  return true;
}

}  // namespace

void ZQMultiplayerExtensions::HandleServerMessage(int32_t sender, const std::string& payload) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  // Other players drop these messages, so that only one side decides about each request.
  if (!rt || !rt->IsSimulationAuthority()) return;
  // Only the start of the payload is compared; handleWorldReady receives all of it, including what
  // follows the word.
  if (eng::StartsWith(payload, "WORLDREADY")) {
    rt->SendCurrentPlayerSnapshotToPlayer(sender);
    if (services().sendBuilderSnapshotToPlayer) services().sendBuilderSnapshotToPlayer(sender);
    if (services().handleWorldReady) services().handleWorldReady(sender, payload);
    if (services().sendLiquidSnapshotToPlayer) services().sendLiquidSnapshotToPlayer(sender);
    SendAdminAndDeadListsTo(sender, true);
    return;
  }
  // The first module to accept the payload ends the walk. The tags of HandleOwnServerTag are
  // reached only when no module has claimed them, so the order of this list matters.
  for (ServerSlot s : {ServerSlot::ActionSync, ServerSlot::ItemActionSync, ServerSlot::FullState,
                       ServerSlot::LayerSync, ServerSlot::WorldState, ServerSlot::PlayerCondition,
                       ServerSlot::Environment, ServerSlot::Liquid, ServerSlot::Skin}) {
    if (OfferServer(s, sender, payload)) return;
  }
  std::vector<std::string> f = Split(payload);
  if (f.empty()) return;
  HandleOwnServerTag(sender, payload, f);
}

// True means the tag was recognised, also when a check failed and the request was dropped. False
// means an unknown tag or one with too few fields. f must hold at least the tag.
bool ZQMultiplayerExtensions::HandleOwnServerTag(int32_t sender, const std::string&, const std::vector<std::string>& f) {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  const std::string& tag = f[0];
  // Counts the arguments without the tag, so n >= 1 makes f[1] readable.
  size_t n = f.size() - 1;
  if (tag == "SYNC") {
    // Player 1 is put on the admin list at each sync, and in the Plaza so is the player who asks.
    // The reply then lists every admin to that player alone.
    admins.insert(1);
    if (S::IsPlaza()) admins.insert(sender);
    for (int32_t a : admins) rt->SendExtensionToPlayer(sender, "ADM|" + std::to_string(a) + "|1");
    return true;
  }
  if (tag == "LEAVE") {
    std::string name = n >= 1 ? D(f[1]) : std::string();
    // A blank name in the message falls back to the one the runtime knows for this player.
    if (eng::Trim(name).empty()) name = rt->GetPlayerNamePublic(sender);
    OnHostPlayerLeft(sender, name);
    return true;
  }
  if (tag == "PDEAD" && n >= 1) {
    // Players report only their own state, since the id comes from the sender and not from the
    // fields. Any text other than "1" counts as alive.
    bool dead = f[1] == "1";
    SetDeadState(sender, dead);
    ApplyAndBroadcast("PDEAD|" + std::to_string(sender) + "|" + (dead ? "1" : "0"));
    return true;
  }
  if (tag == "RREV" && n >= 1) {
    int32_t target = 0;
    if (!TryInt(f[1], target) || target < 1 || target == sender) return true;
    // The target must be dead and still connected, and the sender alive, so the dead cannot revive
    // each other.
    if (!deadPlayers.count(target) || deadPlayers.count(sender) || !Connected(rt, target)) return true;
    eng::Vector2 a, b;
    // Measured between the positions known here, not ones sent by the client. Offsets of 3 and 3.5
    // give about 4.61 and pass; 3 and 4 give 5 and are dropped.
    if (!Position(rt, sender, a) || !Position(rt, target, b) || Distance(a, b) > 4.75f) return true;
    SendAction(target, "REVIVE", "", 1);
    // The shared dead list is changed together with the broadcast; if it were not, a second RREV
    // for the same player would pass the check above.
    SetDeadState(target, false);
    ApplyAndBroadcast("PDEAD|" + std::to_string(target) + "|0");
    std::string reviver = rt->GetPlayerNamePublic(sender), revived = rt->GetPlayerNamePublic(target);
    BroadcastSystem(ZQPortLocaleV106::Fill(L("{0} revived {1}.", "{0} 님이 {1} 님을 살렸어."), {reviver, revived}));
    return true;
  }
  // A line goes on as a player could have typed it: cut to the input's limit and
  // without control characters, whatever a modified client sent.
  if (tag == "CHAT" && n >= 1) {
    const std::string text = CleanLine(D(f[1]), ChatLimit);
    if (text.empty()) return true;
    // Id and name come from the sender and the runtime, so the payload cannot make a line appear
    // under another player's name.
    ApplyAndBroadcast("CHAT|" + std::to_string(sender) + "|" + E(rt->GetPlayerNamePublic(sender)) + "|" + E(text));
    return true;
  }
  if (tag == "SPEECH" && n >= 1) {
    const std::string text = CleanLine(D(f[1]), SpeechLimit);
    if (text.empty()) return true;
    ApplyAndBroadcast("SPEECH|" + std::to_string(sender) + "|" + E(text));
    return true;
  }
  if (tag == "CMD" && n >= 1) {
    ExecuteHostCommand(sender, D(f[1]));
    return true;
  }
  if (tag == "RBXHIT" && n >= 4) {
    int32_t target = 0;
    eng::Vector2 from, to;
    float v[3];
    if (!AllFloats(f, 2, 3, v) || !HitTarget(rt, sender, f[1], target, from, to)) return true;
    if (Distance(from, to) > 7.25f) return true;
    float dx = v[0], dy = v[1];
    // Too short a direction is replaced by (1, 0), so the hit still lands. PIPEK below drops the
    // request in the same case.
    if (dx * dx + dy * dy < 0.0001f) { dx = 1; dy = 0; }
    Normalize(dx, dy);
    // The third value is limited whatever was sent: 100 becomes 40 and 0 becomes 0.5.
    SendHit(target, "DUMMYHIT", {dx, dy, std::clamp(v[2], 0.5f, 40.0f)});
    return true;
  }
  if (tag == "PIPEK" && n >= 3) {
    int32_t target = 0;
    eng::Vector2 from, to;
    float v[2];
    if (!AllFloats(f, 2, 2, v) || !HitTarget(rt, sender, f[1], target, from, to)) return true;
    if (Distance(from, to) > 7.25f || v[0] * v[0] + v[1] * v[1] < 0.0001f) return true;
    Normalize(v[0], v[1]);
    SendHit(target, "PIPEKNOCK", {v[0], v[1]});
    return true;
  }
  if (tag == "TEALMARKFX" && n >= 2) {
    float v[2];
    eng::Vector2 from;
    // The effect has no target, so only its distance from the sender is checked before it is
    // broadcast.
    if (!AllFloats(f, 1, 2, v) || !Position(rt, sender, from) || Distance(from, {v[0], v[1]}) > 45) return true;
    ApplyAndBroadcast("TEALMARKFX|" + std::to_string(sender) + "|" + F(v[0]) + "|" + F(v[1]));
    return true;
  }
  if (tag == "TEALMARK" && n >= 5) {
    int32_t target = 0;
    eng::Vector2 from, to;
    float v[4];
    if (!AllFloats(f, 2, 4, v) || !HitTarget(rt, sender, f[1], target, from, to)) return true;
    eng::Vector2 origin(v[0], v[1]);
    // The blast point must be within 45 of the sender and the target within 11.5 of that point.
    // With the sender at (0, 0), the point at (40, 0) and the target at (50, 0) both hold,
    // although the players are 50 apart.
    if (Distance(from, origin) > 45 || Distance(to, origin) > 11.5f) return true;
    float dx = v[2], dy = v[3];
    if (dx * dx + dy * dy < 0.0001f) { dx = 0; dy = 1; }
    Normalize(dx, dy);
    SendHit(target, "TEALMARKBLAST", {dx, dy});
    return true;
  }
  // Builder edits need admin rights.
  bool builderTag = (tag == "BSET" && n >= 3) || (tag == "BSP" && n >= 4) || (tag == "BDEL" && n >= 1) || tag == "BCLR";
  // A builder tag with too few fields ends here as well and is reported as unknown.
  if (!builderTag) return false;
  // Dropped without an answer to the sender; true still marks the tag as handled.
  if (!IsAdmin(sender)) return true;
  if (tag == "BSET") {
    int32_t x = 0, y = 0, b = 0;
    if (!TryInt(f[1], x) || !TryInt(f[2], y) || !TryInt(f[3], b)) return true;
    WorldGeneration* w = WorldGeneration::world;
    if (!w || w->tiles.empty() || w->width == 0 || w->height == 0) return true;
    // The upper limit protects the cast to uint16_t further down, where 70000 would otherwise wrap
    // to 4464 and set a different block.
    if (x < 0 || y < 0 || x >= static_cast<int32_t>(w->width) || y >= static_cast<int32_t>(w->height) || b < 0 ||
        b > 65535)
      return true;
    // The block number must also be an index into tiles: with 300 entries, 299 is accepted and 300
    // is refused.
    if (b >= static_cast<int32_t>(w->tiles.size())) return true;
    // In the Plaza, block 0 needs the consent of canEraseCellInPlaza. If that service is not set,
    // the edit is refused rather than allowed.
    if (S::IsPlaza() && b == 0 && !(services().canEraseCellInPlaza && services().canEraseCellInPlaza(x, y)))
      return true;
    if (services().applyAuthoritativeBlock) services().applyAuthoritativeBlock(x, y, static_cast<uint16_t>(b));
    rt->BroadcastExtensionFromHost("BSET|" + std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(b));
    return true;
  }
  if (tag == "BSP") {
    float v[3];
    if (!AllFloats(f, 2, 3, v)) return true;
    std::string key = D(f[1]);
    // Limits the position before anything uses it; the rotation in v[2] goes on as it was sent.
    float x = std::clamp(v[0], -5000.0f, 5000.0f), y = std::clamp(v[1], -5000.0f, 5000.0f);
    if (services().resolveSpawnPosition) services().resolveSpawnPosition(key, x, y);
    // The id is made here, not by the requester, and goes out in the broadcast. A later BDEL names
    // the object by such an id.
    std::string id = services().newNetworkId ? services().newNetworkId() : std::string();
    if (services().spawnFromNetwork) services().spawnFromNetwork(key, x, y, v[2], id);
    rt->BroadcastExtensionFromHost("BSP|" + E(key) + "|" + F(x) + "|" + F(y) + "|" + F(v[2]) + "|" + E(id));
    return true;
  }
  if (tag == "BDEL") {
    std::string id = D(f[1]);
    // A blank id names no object, so it is dropped before the removal and the broadcast.
    if (eng::Trim(id).empty()) return true;
    if (services().removeLocalById) services().removeLocalById(id);
    rt->BroadcastExtensionFromHost("BDEL|" + E(id));
    return true;
  }
  // BCLR
  if (services().builderClearLocalOnly) services().builderClearLocalOnly();
  rt->BroadcastExtensionFromHost("BCLR");
  BroadcastSystem(L("Removed everything created in Builder Mode.", "빌더 모드로 만든 것을 모두 지웠어."));
  return true;
}

// ---------------------------------------------------------------------------
// Player-side senders

namespace {
ZQMultiplayerRuntime* Running() {
  // Null without a runtime or while it is not running, which turns the senders below into silent
  // no-ops.
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return rt && rt->IsRunning() ? rt : nullptr;
}
}  // namespace

// Only the id is checked here. Whether the target is dead, connected and near enough is decided by
// the RREV branch on the authority.
void ZQMultiplayerExtensions::RequestReviveInteraction(int32_t targetId) {
  ZQMultiplayerRuntime* rt = Running();
  if (!rt || targetId <= 0 || targetId == rt->LocalNetworkPlayerId()) return;
  rt->SendExtensionToServer("RREV|" + std::to_string(targetId));
}

void ZQMultiplayerExtensions::NotifyLocalLeaving() {
  ZQMultiplayerRuntime* rt = Running();
  if (!rt || localLeaveSent || !S::Enabled) return;
  // Set before sending, so a further call on the way out does not announce the leave twice.
  localLeaveSent = true;
  rt->SendExtensionToServer("LEAVE|" + E(S::PlayerName()));
}

void ZQMultiplayerExtensions::RequestMetalPipeKnock(int32_t targetId, float dx, float dy) {
  ZQMultiplayerRuntime* rt = Running();
  // Uses the same length limit as the PIPEK handler, so a direction it would drop is not sent at
  // all.
  if (!rt || targetId < 1 || targetId == rt->LocalNetworkPlayerId() || dx * dx + dy * dy < 0.0001f) return;
  Normalize(dx, dy);
  rt->SendExtensionToServer("PIPEK|" + std::to_string(targetId) + "|" + F(dx) + "|" + F(dy));
}

void ZQMultiplayerExtensions::RequestTealmarkBlast(int32_t targetId, float ox, float oy, float dx, float dy) {
  ZQMultiplayerRuntime* rt = Running();
  if (!rt || targetId < 1 || targetId == rt->LocalNetworkPlayerId()) return;
  // Same replacement as in the TEALMARK handler; a blast without a clear direction is still sent,
  // with (0, 1).
  if (dx * dx + dy * dy < 0.0001f) { dx = 0; dy = 1; }
  Normalize(dx, dy);
  rt->SendExtensionToServer("TEALMARK|" + std::to_string(targetId) + "|" + F(ox) + "|" + F(oy) + "|" + F(dx) + "|" +
                            F(dy));
}

void ZQMultiplayerExtensions::RequestTealmarkExplosionFx(float ox, float oy) {
  if (ZQMultiplayerRuntime* rt = Running()) rt->SendExtensionToServer("TEALMARKFX|" + F(ox) + "|" + F(oy));
}

// Creates nothing locally. The authority checks the rights, may move the position and broadcasts
// the spawn with its new id.
void ZQMultiplayerExtensions::RequestBuilderSpawn(const std::string& key, float x, float y, float rotation) {
  if (ZQMultiplayerRuntime* rt = Running())
    rt->SendExtensionToServer("BSP|" + E(key) + "|" + F(x) + "|" + F(y) + "|" + F(rotation));
}

// Bounds and rights are left to the BSET branch; the parameter type already keeps the block within
// 0 to 65535.
void ZQMultiplayerExtensions::RequestBuilderBlockSet(int x, int y, uint16_t block) {
  if (ZQMultiplayerRuntime* rt = Running())
    rt->SendExtensionToServer("BSET|" + std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(block));
}

void ZQMultiplayerExtensions::RequestBuilderClear() {
  if (ZQMultiplayerRuntime* rt = Running()) rt->SendExtensionToServer("BCLR");
}

void ZQMultiplayerExtensions::RequestBuilderDelete(const std::string& networkId) {
  ZQMultiplayerRuntime* rt = Running();
  if (!rt || eng::Trim(networkId).empty()) return;
  rt->SendExtensionToServer("BDEL|" + E(networkId));
}

void ZQMultiplayerExtensions::SendDummyHitToPlayer(int32_t targetId, float dx, float dy, float) {
  ZQMultiplayerRuntime* rt = Running();
  // Meant for the authority, which sends the hit straight to the target without going through
  // HandleServerMessage. No distance or connection check is made here, so the caller must have
  // settled both.
  if (!rt || !rt->IsSimulationAuthority() || targetId <= 0) return;
  if (dx * dx + dy * dy < 0.0001f) { dx = 1; dy = 0; }
  Normalize(dx, dy);
  // Only the direction is sent; the last parameter of this method is unnamed and has no effect on
  // the hit.
  SendHit(targetId, "PIPEKNOCK", {dx, dy});
}
