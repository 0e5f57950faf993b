/*
 * Runs one room-list query at a time, driven by Update: Refresh opens the first candidate, Pump
 * passes the transport's events to their handlers, and a deadline moves the query on when nothing
 * answers. Until a response has been parsed, `received` is false and a failure steps to the next
 * key, port or host. An empty list sets `received` and tries the next host only, in case it has
 * rooms. EndQuery closes the connection and clears `refreshing`, while the last good list stays in
 * `rooms`.
 */
#include "multiplayer/session/relay/ZQInternetRoomBrowser.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQSessionWire.h"
#include "multiplayer/session/relay/ZQInternetP2P.h"
#include "port/frontend/ZQPortLocaleV106.h"

using S = ZQMultiplayerState;
using L = ZQPortLocaleV106;

ZQInternetRoomBrowser* ZQInternetRoomBrowser::Instance = nullptr;

namespace {

float Now() { return eng::Time::realtimeSinceStartup(); }

std::string Finding() {
  return L::L4("인터넷 방을 찾는 중…", "Finding Internet rooms…", "正在查找互联网房间…", "インターネットルームを検索中…");
}
std::string CouldNotLoad() {
  return L::L4("인터넷 방을 불러오지 못했습니다.", "Could not load Internet rooms.", "无法加载互联网房间。",
               "インターネットルームを読み込めませんでした。");
}
std::string NoRooms() {
  return L::L4("실행 중인 인터넷 방이 없습니다.", "No Internet rooms are running.", "没有正在运行的互联网房间。",
               "稼働中のインターネットルームはありません。");
}
std::string BrowserFailed() {
  return L::L4("방 목록 실패: ", "Room browser failed: ", "房间浏览器失败：", "ルームブラウザーの失敗: ");
}

// Counts come from the network, so they are forced into a displayable range: -5 becomes 0 and
// 20000 becomes 9999.
int ClampPlayers(int32_t v) { return std::clamp<int32_t>(v, 0, 9999); }

}  // namespace

void ZQInternetRoomBrowser::Awake() { eng::ClaimSingleton(Instance, this, false); }

void ZQInternetRoomBrowser::OnDestroy() {
  transport_.reset();
  eng::ReleaseSingleton(Instance, this);
}

void ZQInternetRoomBrowser::Update() {
  // Events are handled before the deadline is checked, so a response that is already waiting in
  // this frame still counts.
  Pump();
  if (!refreshing || Now() < deadline) return;
  // With no list yet, silence moves on to the next candidate. If an earlier host did answer with
  // an empty list, silence from a later one ends the query as "no rooms", not as a load failure.
  if (!received) {
    if (!NextCandidate()) {
      status = CouldNotLoad();
      EndQuery();
    }
  } else if (rooms.empty()) {
    status = NoRooms();
    EndQuery();
  }
}

// A call during a running query is ignored. The old rooms are not cleared here, so the page can go
// on showing them until a new response replaces them.
void ZQInternetRoomBrowser::Refresh() {
  if (refreshing) return;
  StopBrowserTransport();
  hostCandidate = portCandidate = keyCandidate = 0;
  refreshing = true;
  received = false;
  status = Finding();
  if (!BeginCandidate()) EndQuery();
}

bool ZQInternetRoomBrowser::Join(const std::string& roomName, const std::string& playerName) {
  if (eng::Trim(roomName).empty()) return false;
  // Going through ZQInternetP2P keeps its invite code and status in step and normalizes both
  // names; the direct start below is for when that component is absent.
  if (ZQInternetP2P* p2p = ZQInternetP2P::Instance) return p2p->JoinRoom(roomName, playerName);
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  return rt && rt->StartDedicatedInternetRoomClient(roomName, playerName);
}

void ZQInternetRoomBrowser::StopBrowserTransport() {
  if (transport_) transport_->Close();
  refreshing = false;
}

void ZQInternetRoomBrowser::EndQuery() {
  if (transport_) transport_->Close();
  refreshing = false;
}

bool ZQInternetRoomBrowser::BeginCandidate() {
  auto hosts = S::RelayCandidateHosts();
  const auto& ports = S::RelayCandidatePorts();
  const auto& keys = S::RelayConnectionKeys();
  if (hosts.empty() || ports.empty() || keys.empty()) {
    status = BrowserFailed() + "no relay endpoint is set";
    EndQuery();
    return false;
  }
  // The lists are fetched anew on each call, so an index chosen earlier is brought back into range
  // before it is used.
  hostCandidate = std::clamp(hostCandidate, 0, static_cast<int>(hosts.size()) - 1);
  portCandidate = std::clamp(portCandidate, 0, static_cast<int>(ports.size()) - 1);
  keyCandidate = std::clamp(keyCandidate, 0, static_cast<int>(keys.size()) - 1);
  // One worker serves all candidates: it is closed and opened again for each, and this setup runs
  // only the first time.
  if (!transport_) {
    eng::NetConfig cfg;
    cfg.disconnectTimeoutMs = DisconnectTimeoutMs;
    // The session's channel layout: the transport's admission runs on the channel after them.
    cfg.channels = 2;
    cfg.maxPeers = 1;
    cfg.unconnectedMessages = false;
    transport_ = std::make_unique<eng::NetWorker>(cfg, ZQMultiplayerRuntime::BindAddress(), 15);
  }
  // The time limit applies to each candidate, not to the whole query. With two hosts, two ports
  // and one key, all silent, that is 3.5 + 3.5 + 2 + 2, about 11 seconds.
  deadline = Now() + (hostCandidate == 0 ? FirstHostDeadline : LaterHostDeadline);
  changingCandidate = false;
  // Raising the serial makes Pump drop the rest of the batch it is working through, which came
  // from the previous candidate.
  ++candidateSerial_;
  transport_->Open(hosts[static_cast<size_t>(hostCandidate)], static_cast<uint16_t>(ports[static_cast<size_t>(portCandidate)]),
                   keys[static_cast<size_t>(keyCandidate)]);
  return true;
}

// The error text stays visible only when no candidate is left, because a further try overwrites it
// with its own status.
void ZQInternetRoomBrowser::Fail(const std::string& text) {
  status = BrowserFailed() + text;
  if (!NextCandidate()) EndQuery();
}

// Counts like an odometer with the key turning fastest. With two of each, host 0 port 0 key 1 is
// followed by host 0 port 1 key 0, and host 0 port 1 key 1 by host 1 port 0 key 0. False means the
// list is used up, a response has already arrived or no endpoint is set.
bool ZQInternetRoomBrowser::NextCandidate() {
  if (received) return false;
  changingCandidate = true;
  if (transport_) transport_->Close();
  const int hosts = static_cast<int>(S::RelayCandidateHosts().size());
  const int ports = static_cast<int>(S::RelayCandidatePorts().size());
  const int keys = static_cast<int>(S::RelayConnectionKeys().size());
  if (++keyCandidate >= keys) {
    keyCandidate = 0;
    if (++portCandidate >= ports) {
      portCandidate = 0;
      if (++hostCandidate >= hosts) {
        // BeginCandidate normally clears this flag, but it is not reached on this path.
        changingCandidate = false;
        return false;
      }
    }
  }
  status = L::L4("호환되는 인터넷 릴레이 경로를 시도하는 중…", "Trying compatible Internet relay route…",
                 "正在尝试兼容的互联网中继路线…", "互換性のあるインターネット中継経路を試しています…");
  return BeginCandidate();
}

// Used after an empty list. This host has answered, so its remaining ports and keys are skipped
// and the next host starts from its first pair.
bool ZQInternetRoomBrowser::NextHost() {
  if (hostCandidate + 1 >= static_cast<int>(S::RelayCandidateHosts().size())) return false;
  changingCandidate = true;
  if (transport_) transport_->Close();
  ++hostCandidate;
  portCandidate = keyCandidate = 0;
  return BeginCandidate();
}

void ZQInternetRoomBrowser::Pump() {
  const int64_t frame = eng::Time::frameCount();
  // The frame check makes a second call in the same frame harmless when both Update and a page
  // pump.
  if (frame == lastPumpFrame || !transport_) return;
  lastPumpFrame = frame;
  const int serial = candidateSerial_;
  for (const eng::NetWorker::Event& e : transport_->Drain()) {
    // Events after a candidate switch or the query's end belong to the old transport.
    if (!refreshing || serial != candidateSerial_) break;
    using K = eng::NetWorker::Event::Kind;
    switch (e.kind) {
      case K::StartFailed: Fail("room browser UDP socket start failed"); break;
      case K::ConnectFailed: Fail("room browser relay connect failed"); break;
      case K::Connected: OnConnected(); break;
      case K::SendFailed:
        status = L::L4("방 목록 요청 실패: ", "Room-list request failed: ", "房间列表请求失败：", "ルーム一覧の要求に失敗: ") +
                 e.text;
        if (!NextCandidate()) EndQuery();
        break;
      case K::Disconnected: OnDisconnected(); break;
      // This event changes only the text; the query runs on until a response, a disconnect or the
      // deadline.
      case K::NetworkError:
        status = L::L4("방 목록 네트워크 오류: ", "Room-list network error: ", "房间列表网络错误：",
                       "ルーム一覧のネットワークエラー: ") +
                 e.text;
        break;
      case K::Received: OnData(e.data); break;
    }
  }
}

void ZQInternetRoomBrowser::OnConnected() { transport_->Send(ZQSessionFrames::BuildRoomListRequest()); }

void ZQInternetRoomBrowser::OnDisconnected() {
  // A disconnect during our own switch is expected; treating it as a failure would skip a
  // candidate.
  if (changingCandidate) return;
  if (!received) {
    status = L::L4("방 목록 서버 연결이 끊어졌습니다.", "Room-list server disconnected.", "房间列表服务器已断开。",
                   "ルーム一覧サーバーとの接続が切れました。");
    if (!NextCandidate()) {
      status = CouldNotLoad();
      EndQuery();
    }
    return;
  }
  if (rooms.empty()) status = NoRooms();
  EndQuery();
}

bool ZQInternetRoomBrowser::ParseResponse(std::span<const uint8_t> data, std::vector<RoomEntry>& out, bool& hasPlaza,
                                          int& plaza, std::string& error) {
  ZQByteReader head(data);
  head.ReadByte("type");
  int32_t protocol = head.ReadInt32("protocol");
  // The version is checked with a separate reader so that the error can name both numbers. A
  // header too short to read falls through to the full reader, which starts again from the first
  // byte.
  if (head.ok() && protocol != ZQSessionFrames::Protocol) {
    error = "server protocol " + std::to_string(protocol) + " != " + std::to_string(ZQSessionFrames::Protocol);
    return false;
  }
  ZQRoomListFrame f;
  if (!ZQSessionFrames::ReadRoomListResponse(data, f, &error)) return false;
  out.clear();
  for (ZQRoomEntry& e : f.rooms) {
    // The cap applies in the order received, before sorting, so a busy room beyond the first 256
    // named ones is left out. Entries with blank names do not use up a place.
    if (static_cast<int>(out.size()) >= MaxEntries) break;
    if (eng::Trim(e.Name).empty()) continue;
    e.Players = ClampPlayers(e.Players);
    out.push_back(std::move(e));
  }
  SortRooms(out);
  hasPlaza = f.hasPlazaPlayers;
  // Without a plaza count in the response, the caller's value is left as it was.
  if (hasPlaza) plaza = ClampPlayers(f.plazaPlayers);
  return true;
}

// Busiest rooms come first and ties go by name without regard to case: b with 3, A with 3 and c
// with 9 become c, A, b. Names that differ only in case keep their received order.
void ZQInternetRoomBrowser::SortRooms(std::vector<RoomEntry>& list) {
  std::stable_sort(list.begin(), list.end(), [](const RoomEntry& a, const RoomEntry& b) {
    if (a.Players != b.Players) return a.Players > b.Players;
    return eng::ToLower(a.Name) < eng::ToLower(b.Name);
  });
}

void ZQInternetRoomBrowser::OnData(const std::vector<uint8_t>& data) {
  if (data.empty() || data[0] != static_cast<uint8_t>(BrowserMessageType::RoomListResponse)) return;
  std::vector<RoomEntry> list;
  bool hasPlaza = false;
  int plaza = plazaPlayers;
  std::string error;
  // Parsing fills locals, so a bad response leaves the shown rooms intact. It ends the query
  // without trying another candidate.
  if (!ParseResponse(data, list, hasPlaza, plaza, error)) {
    status = L::L4("방 목록 해석 실패: ", "Room-list parse failed: ", "房间列表解析失败：", "ルーム一覧の解析に失敗: ") + error;
    EndQuery();
    return;
  }
  rooms = std::move(list);
  if (hasPlaza) plazaPlayers = plaza;
  // From here NextCandidate refuses to step, so a later failure cannot restart the walk through
  // ports and keys.
  received = true;
  lastUpdatedRealtime = Now();
  if (!rooms.empty()) {
    status = std::to_string(rooms.size()) +
             L::L4("개의 인터넷 방", " Internet room(s)", " 个互联网房间", " 件のインターネットルーム");
    EndQuery();
    return;
  }
  status = L::L4("다른 인터넷 서버 경로를 확인하는 중…", "Checking another Internet server route…",
                 "正在检查另一条互联网服务器路线…", "別のインターネットサーバー経路を確認しています…");
  if (!NextHost()) {
    status = NoRooms();
    EndQuery();
  }
}
