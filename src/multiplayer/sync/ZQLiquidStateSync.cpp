/*
 * Mirrors the authority's fluid cells on the other players by polling, without hooks in the liquid
 * code. Update drives ScanAndSend, which compares the grid with a stored copy, records each
 * difference by cell index and broadcasts from a queue; HandleClientExtension writes a received
 * cell into the local grid. The record outlives the queue, so SendSnapshotToPlayer can replay it
 * to one player. Copy, record, queue and cursor belong to the single instance, and ResetSession
 * drops them together.
 */
#include "multiplayer/sync/ZQLiquidStateSync.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "multiplayer/sync/ZQSyncModule.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"

using X = ZQMultiplayerExtensions;

ZQLiquidStateSync* ZQLiquidStateSync::instance = nullptr;

namespace {

using zq_sync::Runtime;
bool Authority() { return zq_sync::IsAuthority(); }

FluidManager* Grid() {
  FluidManager* f = FluidManager::main;
  return f && f->gridExists() ? f : nullptr;
}

std::string Packet(int32_t x, int32_t y, uint8_t v) {
  return "LIQ|" + std::to_string(x) + "|" + std::to_string(y) + "|" + std::to_string(v);
}

}  // namespace

void ZQLiquidStateSync::Awake() { zq_sync::ClaimModule(instance, this); }

void ZQLiquidStateSync::OnDestroy() { eng::ReleaseSingleton(instance, this); }

ZQLiquidStateSync* ZQLiquidStateSync::Ensure() { return zq_sync::EnsureModule(instance); }

void ZQLiquidStateSync::RegisterWithRouters() {
  X::SetClientHandler(X::ClientSlot::Liquid, [](const std::string& t) { return HandleClientExtension(t); });
  X::SetServerHandler(X::ServerSlot::Liquid,
                      [](int32_t sender, const std::string& t) { return HandleServerExtension(sender, t); });
  X::services().sendLiquidSnapshotToPlayer = [](int32_t player) { SendSnapshotToPlayer(player); };
  X::services().sessionResets.push_back([] { ResetSession(); });
}

// Without a baseline the next scan copies the grid afresh, so differences from the last session's
// world are not reported as changes.
void ZQLiquidStateSync::ResetSession() {
  if (!instance) return;
  ZQLiquidStateSync& s = *instance;
  s.previous.reset();
  s.previousWidth = s.previousHeight = 0;
  s.changed.clear();
  s.pending.clear();
  s.queued.clear();
  s.cursor = 0;
  s.applying = false;
}

void ZQLiquidStateSync::Update() {
  if (instance != this) return;
  ZQMultiplayerRuntime* rt = Runtime();
  eng::Engine* e = eng::Engine::currentOrNull();
  if (!rt || !rt->IsRunning() || !Authority() || !e || !e->activeScene() || e->activeScene()->name() != "SampleScene")
    return;
  ScanAndSend();
}

void ZQLiquidStateSync::ScanAndSend() {
  FluidManager* f = Grid();
  if (!f) return;
  const int w = f->width(), h = f->height();
  const int32_t cells = w * h;
  // The first scan, and the first after a change of extent, only takes the copy and sends nothing.
  // Just the cells that change afterwards are broadcast.
  if (!previous || previousWidth != w || previousHeight != h) {
    previous = f->fluid;
    previousWidth = w;
    previousHeight = h;
    cursor = 0;
    return;
  }
  std::vector<uint8_t>& prev = *previous;
  const int32_t n = std::max(1, std::min(cells, ScanPerFrame));
  for (int32_t k = 0; k < n; ++k) {
    if (cursor < 0 || cursor >= cells) cursor = 0;
    const int32_t index = cursor++;
    // The cursor counts row by row, but the grid is stored column by column. With a width of 100
    // and a height of 50, index 205 is x 5, y 2 and lies at 5 * 50 + 2 = 252.
    const size_t at = static_cast<size_t>(index % w) * static_cast<size_t>(h) + static_cast<size_t>(index / w);
    const uint8_t v = f->fluid[at];
    if (v == prev[at]) continue;
    prev[at] = v;
    changed[index] = v;
    // A cell already waiting is not queued twice. If it goes from 3 to 5 and then to 7 before its
    // turn, one message leaves with 7, because the value is read from the record when sent.
    if (queued.insert(index).second) pending.push_back(index);
  }
  if (cursor >= cells) cursor = 0;
  ZQMultiplayerRuntime* rt = Runtime();
  for (int i = 0; i < SendPerFrame && !pending.empty(); ++i) {
    const int32_t index = pending.front();
    pending.pop_front();
    queued.erase(index);
    rt->BroadcastExtensionFromHost(Packet(index % w, index / w, changed[index]));
  }
}

// Replays the whole record at once, without the per-frame limit. Cells outside the record are not
// sent and stay as the player's own grid has them.
void ZQLiquidStateSync::SendSnapshotToPlayer(int32_t player) {
  ZQLiquidStateSync* s = Ensure();
  ZQMultiplayerRuntime* rt = Runtime();
  FluidManager* f = Grid();
  if (!s || !rt || !Authority() || !f) return;
  const int w = f->width();
  for (const auto& [index, v] : s->changed) rt->SendExtensionToPlayer(player, Packet(index % w, index / w, v));
}

bool ZQLiquidStateSync::HandleServerExtension(int32_t, const std::string& text) {
  return eng::StartsWith(text, "LIQ|");  // clients never drive the liquids
}

bool ZQLiquidStateSync::HandleClientExtension(const std::string& text) {
  if (!eng::StartsWith(text, "LIQ|")) return false;
  ZQLiquidStateSync* s = Ensure();
  std::vector<std::string> f = X::Split(text);
  int32_t x = 0, y = 0, v = 0;
  FluidManager* grid = Grid();
  if (!s || !grid) return true;
  const int w = grid->width(), h = grid->height();
  // Coordinates are refused rather than clamped, because a moved cell would be a wrong cell and
  // they also index the stored copy below. The value is clamped instead: 300 is written as 255.
  if (f.size() != 4 || !X::TryInt(f[1], x) || !X::TryInt(f[2], y) || !X::TryInt(f[3], v) || x < 0 || y < 0 ||
      x >= w || y >= h) {
    eng::Log::Warning("Liquid sync refused: " + text.substr(0, 64));
    return true;
  }
  const uint8_t value = static_cast<uint8_t>(std::clamp(v, 0, 255));
  s->applying = true;
  grid->SetLiquid(x, y, value);
  s->applying = false;
  // A former authority keeps its copy in step so the write is not taken for a local change.
  if (s->previous && s->previousWidth == w && s->previousHeight == h)
    (*s->previous)[static_cast<size_t>(x) * static_cast<size_t>(h) + static_cast<size_t>(y)] = value;
  return true;
}
