/*
 * Asks the relay for its room list while the menu scene is active and keeps the two player counts
 * from the answer in statics for display. Request opens a connection, the Connected event sends
 * the question, and a readable answer stores the counts, ends the wait and disconnects. Update
 * drives all of this: it drains the worker's events first, then checks the scene, the deadline and
 * the next refresh time. One worker is kept and reused between requests.
 */
#include "multiplayer/online/ZQExplorationPopulationProbe.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/net/NetWorker.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQSessionFrames.h"

using S = ZQMultiplayerState;

ZQExplorationPopulationProbe* ZQExplorationPopulationProbe::instance = nullptr;
int32_t ZQExplorationPopulationProbe::DisplayPlayerCount = 0;
int32_t ZQExplorationPopulationProbe::DisplayPlazaPlayerCount = 0;

namespace {
float Now() { return eng::Time::unscaledTime(); }

// The copy allows a read at an unaligned offset such as 1. Nothing is checked here, so the caller
// must make sure that four bytes exist from that offset.
int32_t Int32At(std::span<const uint8_t> d, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, d.data() + at, 4);  // little-endian on every platform the game runs on
  return static_cast<int32_t>(v);
}
}  // namespace

void ZQExplorationPopulationProbe::RegisterInstallers() {
  eng::Engine::AddInstaller(eng::InstallerPhase::AfterFirstScene, "ZQExplorationPopulationProbe.Install", [] {
    if (instance) return;
    // The probe lives on the runtime's object; when there is no runtime at this point, the
    // installer adds nothing.
    ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
    if (rt) rt->gameObject()->AddComponent<ZQExplorationPopulationProbe>();
  });
}

bool ZQExplorationPopulationProbe::ReadAnswer(std::span<const uint8_t> data) {
  // Nine bytes are the smallest header read here: the type at 0, the protocol at 1 to 4 and the
  // room count at 5 to 8. The size test has to come first, because the later reads rely on it.
  if (data.size() < 9 || data[0] != RoomListResponse || Int32At(data, 1) != Protocol) return false;
  const int32_t rooms = Int32At(data, 5);
  if (rooms < 0 || rooms > MaxRooms) return false;
  ZQRoomListFrame list;
  if (!ZQSessionFrames::ReadRoomListResponse(data, list)) return false;
  // An answer that lacks a count leaves the previous one on display, and a negative count becomes
  // 0.
  if (list.hasPlazaPlayers) DisplayPlazaPlayerCount = std::max(0, list.plazaPlayers);
  if (list.hasExplorationPlayers) DisplayPlayerCount = std::max(0, list.explorationPlayers);
  return true;
}

void ZQExplorationPopulationProbe::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  static bool registered = false;
  if (!registered) {
    registered = true;
    eng::Statics::RegisterReset("ZQExplorationPopulationProbe", [] {
      instance = nullptr;
      DisplayPlayerCount = DisplayPlazaPlayerCount = 0;
    });
  }
}

void ZQExplorationPopulationProbe::OnDestroy() {
  Drop();
  if (worker_) worker_->Close();
  worker_.reset();
  if (instance == this) instance = nullptr;
}

void ZQExplorationPopulationProbe::Drop() {
  if (worker_) worker_->Disconnect();
}

void ZQExplorationPopulationProbe::Request() {
  // The built-in placeholder address (a reserved name that never resolves) is not asked.
  if (eng::EndsWith(eng::ToLower(S::PlazaServerHost()), ".invalid")) return;
  if (!worker_) {
    eng::NetConfig cfg;
    cfg.disconnectTimeoutMs = 3500;
    cfg.channels = 2;
    cfg.maxPeers = 1;
    cfg.unconnectedMessages = false;
    cfg.broadcast = false;
    worker_ = std::make_unique<eng::NetWorker>(cfg, ZQMultiplayerRuntime::BindAddress(), 15);
  }
  awaiting = true;
  requestDeadline = Now() + RequestSeconds;
  worker_->Open(S::PlazaServerHost(), static_cast<uint16_t>(S::RelayPort()), S::ConnectionKey());
}

void ZQExplorationPopulationProbe::Update() {
  using K = eng::NetWorker::Event::Kind;
  if (worker_) {
    for (const eng::NetWorker::Event& e : worker_->Drain()) {
      // Events still queued after a wait has ended are drained and discarded, so a late answer
      // cannot change the counts.
      if (!awaiting) continue;
      if (e.kind == K::Connected) {
        worker_->Send(ZQSessionFrames::BuildRoomListRequest());
      } else if (e.kind == K::Received) {
        // An answer that is not one stays unread; the deadline ends the wait.
        if (ReadAnswer(e.data)) {
          awaiting = false;
          nextRefresh = Now() + RefreshSeconds;
          Drop();
        }
      } else if (e.kind != K::Disconnected) {
        awaiting = false;  // a failed start, connect or send: the next refresh asks again
        Drop();
      }
    }
  }
  eng::Scene* scene = eng::Engine::current().activeScene();
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  const bool online = S::IsPlaza() || (rt && rt->IsDedicatedExplorationServer());
  // Outside the menu scene, or when online, no request starts and a running wait is given up;
  // events that arrive later are discarded above.
  if (!scene || !eng::EqualsIgnoreCase(scene->name(), "PreGen") || online) {
    awaiting = false;
    return;
  }
  const float now = Now();
  if (awaiting) {
    if (now >= requestDeadline) {
      awaiting = false;
      Drop();
      // A timeout uses its own delay, replacing the refresh time that was set when the request
      // began.
      nextRefresh = now + RetrySeconds;
    }
    return;
  }
  if (now >= nextRefresh) {
    // The time is moved on before the call because Request can return without asking; otherwise it
    // would be called again on every update.
    nextRefresh = now + RefreshSeconds;
    Request();
  }
}
