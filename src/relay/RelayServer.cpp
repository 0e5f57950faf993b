#include "relay/RelayServer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <random>

#include "engine/core/TextUtil.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/session/ZQPlayerPose.h"
#include "multiplayer/session/ZQResendLog.h"
#include "multiplayer/session/ZQSessionFrames.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

using X = ZQMultiplayerExtensions;

struct RelayServer::Client {
  eng::NetPeerId peer = 0;
  int32_t id = 0;
  std::string name;
  std::string room;  // empty until the Hello was accepted
  float connectedAt = 0;
  uint64_t joinOrder = 0;
  bool hasPose = false;
  ZQPlayerPose pose;
  // Exploration: the persistent player id and the hash of the key that owns it,
  // an upload being received (or the one refused, whose rest is let pass), the respawn time.
  std::string uuid;
  ExplorationStore::OwnerHash owner{};
  bool uploading = false, uploadRefused = false;
  int32_t uploadRevision = 0, uploadChunks = 0, uploadNext = 0;
  int64_t respawnAt = 0;
  // A player that can resume: its session's token, what was sent to it and
  // not yet acknowledged, the count of its reliable frames taken, and whether
  // it said it quits (then a lost connection ends its place at once).
  bool resumable = false, quitting = false;
  std::string token;
  ZQResendLog log;
  float detachedAt = 0;
  Client(size_t maxFrames, size_t maxBytes) : log(maxFrames, maxBytes) {}
};

struct RelayServer::Room {
  std::string key;
  uint8_t mode = 1;
  int32_t seed = 0;
  int32_t authority = -1;
  std::vector<Client*> members;  // in order of joining
};

namespace {

// Tags only the server may originate: never forwarded from a client's body.
bool ServerOnly(const std::string& body) {
  for (const char* t : {"DAUTH|", "DSREQ|", "DSJOIN|", "DSROSTER|", "DSLEFT|"})
    if (eng::StartsWith(body, t)) return true;
  std::string tag = body.substr(0, body.find('|'));
  return tag == "DAUTH" || tag == "DSREQ" || tag == "DSJOIN" || tag == "DSROSTER" || tag == "DSLEFT" ||
         tag == "DCMD" || tag == "DCHAT" || eng::StartsWith(tag, "EXP");
}

// Payloads addressed to the server itself (it records nothing of them).
bool ServerConsumed(const std::string& payload) {
  std::string tag = payload.substr(0, payload.find('|'));
  static const char* kTags[] = {"CAP", "MAPCAPREADY", "APPSUSPEND", "APPRESUME", "APPQUIT", "MAPIMG_BEGIN",
                                "MAPIMG_CHUNK", "MAPIMG_END", "DEATHREPORT"};
  for (const char* t : kTags)
    if (tag == t) return true;
  return eng::StartsWith(tag, "EXP");
}

int64_t UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The owner key a game makes is 64 hexadecimal digits; any 32 to 64 of these characters are let in.
bool ValidOwnerKey(const std::string& key) {
  if (key.size() < 32 || key.size() > ZQFieldMax::ExplorationOwnerKey) return false;
  for (char ch : key)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '-' && ch != '_') return false;
  return true;
}

constexpr size_t kChunkBytes = 2700;

int32_t NewSeed() {
  static std::mt19937 gen{std::random_device{}()};
  return std::uniform_int_distribution<int32_t>(100000, 2147483646)(gen);
}

// 128 bits from the system's entropy: a token names a session to whoever holds it.
std::string NewToken() {
  static std::mt19937_64 gen{(static_cast<uint64_t>(std::random_device{}()) << 32) ^ std::random_device{}()};
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(gen()),
                static_cast<unsigned long long>(gen()));
  return text;
}

}  // namespace

RelayServer::RelayServer(RelayConfig cfg) : cfg_(std::move(cfg)) {
  if (cfg_.keys.empty()) cfg_.keys = ZQMultiplayerState::DefaultConnectionKeys();
}

RelayServer::~RelayServer() { Stop(); }

namespace {
constexpr size_t kRefusalSlots = 8;  // room for refusals to be answered
}

size_t RelayServer::MaxClients() { return eng::NetManager::MaxPeers() - kRefusalSlots; }

bool RelayServer::Start(std::string* error) {
  if (cfg_.maxClients < 1 || cfg_.maxClients > MaxClients()) {
    if (error) *error = "the client cap must be 1 to " + std::to_string(MaxClients());
    return false;
  }
  eng::NetConfig nc;
  nc.disconnectTimeoutMs = 4500;
  nc.handshakeTimeoutMs = static_cast<int>(cfg_.helloTimeoutSeconds * 1000);
  nc.channels = 2;
  nc.maxPeers = cfg_.maxClients + kRefusalSlots;
  nc.maxMessageBytes = ZQMaxFrameBytes;
  nc.unconnectedMessages = false;
  for (const std::string& key : cfg_.keys) nc.keyTags.push_back(eng::NetManager::KeyTag(key));
  ExplorationLimits limits;
  limits.maxRunBytes = cfg_.maxExplorationSaveBytes;
  limits.maxRunsPerOwner = cfg_.maxExplorationRunsPerPlayer;
  limits.maxRuns = cfg_.maxExplorationRuns;
  limits.maxStoreBytes = cfg_.maxExplorationStoreBytes;
  const std::filesystem::path folder =
      cfg_.dataFolder.empty() ? std::filesystem::path() : std::filesystem::path(cfg_.dataFolder) / "exploration";
  store_ = std::make_unique<ExplorationStore>(folder, limits, cfg_.log);
  std::string why;
  if (!store_->Open(&why)) {
    // A folder that was asked for and cannot be used stops the start: runs would be lost unseen.
    if (!cfg_.dataFolder.empty()) {
      if (error) *error = "the exploration store cannot be used: " + why;
      store_.reset();
      return false;
    }
    if (cfg_.log) cfg_.log("no data folder: exploration runs are not kept");
  }
  net_ = std::make_unique<eng::NetManager>(static_cast<eng::NetListener&>(*this), nc);
  if (!net_->Start(cfg_.port, cfg_.bindAddress, error)) {
    net_.reset();
    store_.reset();
    return false;
  }
  return true;
}

void RelayServer::Stop() {
  if (net_) net_->Stop();
  net_.reset();
  rooms_.clear();
  clients_.clear();
  detached_.clear();
  store_.reset();  // uploads under way are dropped; stored runs stay on disk
}

bool RelayServer::IsRunning() const { return net_ && net_->IsRunning(); }
uint16_t RelayServer::Port() const { return net_ ? net_->LocalPort() : 0; }

void RelayServer::Poll(float nowSeconds) {
  if (!net_) return;
  now_ = nowSeconds;
  net_->PollEvents();
  for (auto& [peer, c] : clients_) {
    if (c->room.empty() && now_ - c->connectedAt > cfg_.helloTimeoutSeconds) net_->Disconnect(peer);
    else if (c->resumable && c->log.AckDue(now_))
      net_->Send(peer, ZQSessionFrames::BuildAck(c->log.received()), 0, eng::NetDelivery::Unreliable);
  }
  ExpireDetached();
  net_->Flush();
}

std::map<std::string, std::vector<int32_t>> RelayServer::Rooms() const {
  std::map<std::string, std::vector<int32_t>> out;
  for (const auto& [key, room] : rooms_)
    for (Client* c : room->members) out[key].push_back(c->id);
  return out;
}

int32_t RelayServer::AuthorityOf(const std::string& room) const {
  auto it = rooms_.find(room);
  return it == rooms_.end() ? -1 : it->second->authority;
}

// ---------------------------------------------------------------------------
// Transport events

bool RelayServer::OnConnectionRequest(const eng::NetEndpoint&, std::string_view key) {
  if (clients_.size() >= cfg_.maxClients) return false;
  return std::find(cfg_.keys.begin(), cfg_.keys.end(), key) != cfg_.keys.end();
}

void RelayServer::OnPeerConnected(eng::NetPeerId peer) {
  auto c = std::make_unique<Client>(cfg_.resumeMaxFrames, cfg_.resumeMaxBytes);
  c->peer = peer;
  c->connectedAt = now_;
  clients_[peer] = std::move(c);
}

void RelayServer::OnPeerDisconnected(eng::NetPeerId peer, eng::NetDisconnectReason reason) {
  auto it = clients_.find(peer);
  if (it == clients_.end()) return;
  std::unique_ptr<Client> c = std::move(it->second);
  clients_.erase(it);
  // A player that did not say it quits may be back: a loaded game can fall
  // silent past the time-out, or close an attempt whose answer came late.
  if (c->resumable && !c->quitting && !c->room.empty() && !c->log.overflowed() &&
      reason != eng::NetDisconnectReason::DisconnectPeerCalled && detached_.size() < cfg_.maxClients) {
    Detach(std::move(c));
    return;
  }
  Leave(*c);
}

void RelayServer::Detach(std::unique_ptr<Client> c) {
  if (store_) store_->DropUpload(static_cast<uint64_t>(c->id));  // the player sends its run again
  c->uploading = c->uploadRefused = false;
  c->peer = 0;
  c->detachedAt = now_;
  if (cfg_.log)
    cfg_.log("player " + std::to_string(c->id) + " lost its connection to " + c->room + "; its place is kept");
  std::string token = c->token;
  detached_[token] = std::move(c);
}

void RelayServer::ExpireDetached() {
  for (auto it = detached_.begin(); it != detached_.end();) {
    if (now_ - it->second->detachedAt <= cfg_.resumeGraceSeconds) {
      ++it;
      continue;
    }
    std::unique_ptr<Client> c = std::move(it->second);
    it = detached_.erase(it);
    Leave(*c);
  }
}

void RelayServer::OnReceive(eng::NetPeerId peer, std::span<const uint8_t> data, int channel, eng::NetDelivery d) {
  auto it = clients_.find(peer);
  if (it == clients_.end() || channel != 0 || data.empty()) return;
  Client& c = *it->second;
  uint8_t type = 0;
  if (!ZQSessionFrames::PeekType(data, type)) {
    ++stats_.refusedFrames;
    return;
  }
  if (c.room.empty()) {
    if (type == static_cast<uint8_t>(ZQMessageType::Hello)) HandleHello(c, data);  // may replace c
    else if (type == static_cast<uint8_t>(ZQMessageType::RoomListRequest)) AnswerRoomList(c, data);
    else ++stats_.refusedFrames;  // nothing counts before the Hello
    return;
  }
  if (type == static_cast<uint8_t>(ZQMessageType::Ack)) {
    uint32_t n = 0;
    if (c.resumable && ZQSessionFrames::ReadAck(data, n)) c.log.Acknowledge(n);
    else ++stats_.refusedFrames;
    return;
  }
  // Every reliable frame counts, even one refused below: the player counted it as sent.
  if (c.resumable && d == eng::NetDelivery::ReliableOrdered) c.log.CountReceived();
  switch (static_cast<ZQMessageType>(type)) {
    case ZQMessageType::PlayerState: {
      ZQPlayerPose pose;
      if (!ZQSessionFrames::ReadPlayerState(data, pose)) {
        ++stats_.refusedFrames;
        return;
      }
      c.pose = pose;
      c.hasPose = true;
      auto relay = ZQSessionFrames::BuildStateRelay(c.id, c.name, pose);
      for (Client* m : rooms_[c.room]->members)
        if (m != &c) SendFrame(*m, relay, eng::NetDelivery::Unreliable);
      ++stats_.relayedPoses;
      return;
    }
    case ZQMessageType::Extension: {
      std::string payload;
      if (!ZQSessionFrames::ReadExtension(data, payload)) {
        ++stats_.refusedFrames;
        return;
      }
      HandleExtension(c, payload);
      return;
    }
    default:
      ++stats_.refusedFrames;  // a second Hello, or a frame only servers send
      return;
  }
}

// ---------------------------------------------------------------------------
// The room list (asked for on a connection of its own, before any Hello)

void RelayServer::AnswerRoomList(Client& c, std::span<const uint8_t> frame) {
  int32_t protocol = 0;
  if (!ZQSessionFrames::ReadRoomListRequest(frame, protocol) || protocol != ZQSessionFrames::Protocol) {
    ++stats_.refusedFrames;
    return;
  }
  ZQRoomListFrame list;
  list.protocol = ZQSessionFrames::Protocol;
  list.hasPlazaPlayers = list.hasExplorationPlayers = true;
  for (const auto& [key, room] : rooms_) {
    const auto players = static_cast<int32_t>(room->members.size());
    if (key == "plaza") list.plazaPlayers = players;
    else if (key == "exploration") list.explorationPlayers = players;
    else if (eng::StartsWith(key, "room:") && static_cast<int>(list.rooms.size()) < ZQMaxRoomEntries)
      list.rooms.push_back({key.substr(5), players, cfg_.adventureScene});
  }
  SendFrame(c, ZQSessionFrames::BuildRoomListResponse(list));
}

// ---------------------------------------------------------------------------
// Joining and leaving

void RelayServer::Refuse(Client& c, const std::string& text) {
  SendFrame(c, ZQSessionFrames::BuildError(text));
  net_->Disconnect(c.peer);
}

void RelayServer::HandleHello(Client& c, std::span<const uint8_t> frame) {
  ZQHelloFrame hello;
  if (!ZQSessionFrames::ReadHello(frame, hello)) {
    ++stats_.refusedFrames;
    Refuse(c, "Malformed Hello.");
    return;
  }
  if (hello.protocol != ZQSessionFrames::Protocol) {
    Refuse(c, "This relay speaks another protocol version.");
    return;
  }
  std::string key;
  uint8_t mode = hello.gameMode;
  if (mode == 2) {
    key = "plaza";
  } else if (mode == 3) {
    key = "exploration";
  } else if (mode == 1) {
    std::string name = eng::Trim(hello.roomName);
    if (name.empty()) name = ZQMultiplayerState::DefaultRoomName;
    key = "room:" + eng::TruncateUtf16(name, 40);
  } else {
    Refuse(c, "Unknown game mode.");
    return;
  }
  if (mode == 3) {
    // The id names a file of the store and the key proves it is this player's.
    const std::string id = eng::Trim(hello.explorationId);
    if (id.empty() || hello.explorationMarker != ZQSessionFrames::ExplorationMarker) {
      Refuse(c, "Exploration needs a player id.");
      return;
    }
    if (!ExplorationStore::ValidId(id)) {
      Refuse(c, "Exploration needs a valid player id.");
      return;
    }
    if (!ValidOwnerKey(hello.ownerKey)) {
      Refuse(c, hello.ownerKey.empty() ? "Exploration on this relay needs a newer game."
                                       : "Exploration needs a valid owner key.");
      return;
    }
    c.uuid = id;
    c.owner = ExplorationStore::HashOwner(hello.ownerKey);
    if (store_ && store_->CheckOwner(id, c.owner) != ExplorationStore::Refusal::None) {
      if (cfg_.log) cfg_.log("refused an exploration Hello for an id another player holds");
      Refuse(c, "This exploration id belongs to another player.");
      return;
    }
  }
  auto it = rooms_.find(key);
  if (it == rooms_.end()) {
    size_t named = std::count_if(rooms_.begin(), rooms_.end(),
                                 [](const auto& r) { return eng::StartsWith(r.first, "room:"); });
    if (mode == 1 && named >= cfg_.maxRooms) {
      Refuse(c, "The relay has no room for another room.");
      return;
    }
    auto room = std::make_unique<Room>();
    room->key = key;
    room->mode = mode;
    room->seed = NewSeed();
    it = rooms_.emplace(key, std::move(room)).first;
  }
  Room& room = *it->second;
  if (hello.resumable && !hello.resumeToken.empty() && Resume(c, hello, key)) return;
  if (room.members.size() >= cfg_.maxRoomPlayers) {
    Refuse(c, "The room is full.");
    return;
  }
  static uint64_t order = 0;
  c.id = nextId_++;
  c.name = ZQMultiplayerState::NormalizePlayerName(hello.playerName);
  c.room = key;
  c.joinOrder = ++order;
  c.resumable = hello.resumable;
  if (c.resumable) c.token = NewToken();
  room.members.push_back(&c);
  if (cfg_.log)
    cfg_.log("player " + std::to_string(c.id) + " joined " + key + " (" + std::to_string(room.members.size()) +
             " there)");
  // Welcome first: no extension traffic may reach a client before it. It is
  // outside the kept frames (each connection has its own).
  ZQWelcomeFrame welcome;
  welcome.playerId = c.id;
  welcome.sessionSeed = room.seed;
  welcome.gameMode = mode == 2 ? 2 : 1;
  welcome.sceneName = mode == 2 ? cfg_.plazaScene : cfg_.adventureScene;
  welcome.resumable = c.resumable;
  welcome.resumeToken = c.token;
  net_->Send(c.peer, ZQSessionFrames::BuildWelcome(welcome), 0, eng::NetDelivery::ReliableOrdered);
  for (Client* m : room.members)
    if (m != &c && m->hasPose) SendFrame(c, ZQSessionFrames::BuildStateRelay(m->id, m->name, m->pose));
  if (room.authority < 0) {
    NameAuthority(room, c.id);
  } else {
    SendExtension(c, "DAUTH|" + std::to_string(room.authority));
    if (Client* auth = ClientById(room, room.authority))
      SendExtension(*auth, "DSJOIN|" + std::to_string(c.id) + "|" + X::E(c.name));
  }
  // The exploration world's layer: the client prepares it and answers "EXPMETAREADY".
  if (mode == 3) SendExtension(c, "EXPMETA|" + std::to_string(cfg_.explorationLayer));
}

bool RelayServer::Resume(Client& c, const ZQHelloFrame& hello, const std::string& roomKey) {
  // The place: kept after a lost connection, or still held by a connection the
  // relay has not yet seen fail (the player's side gave up on it first).
  std::unique_ptr<Client> place;
  eng::NetPeerId oldPeer = 0;
  if (auto it = detached_.find(hello.resumeToken); it != detached_.end()) {
    place = std::move(it->second);
    detached_.erase(it);
  } else {
    for (auto it = clients_.begin(); it != clients_.end(); ++it) {
      if (it->second.get() == &c || !it->second->resumable || it->second->token != hello.resumeToken) continue;
      oldPeer = it->first;
      place = std::move(it->second);
      clients_.erase(it);
      break;
    }
  }
  if (!place) return false;
  if (oldPeer) net_->Disconnect(oldPeer);  // its events no longer find a client
  const std::string key = place->room;
  if (key != roomKey || place->quitting || !place->log.CanResendAfter(hello.resumeReceived)) {
    // What it lacks cannot be given to it: the old place ends, the Hello joins anew.
    if (cfg_.log) cfg_.log("player " + std::to_string(place->id) + " could not resume " + key);
    Leave(*place);
    return false;
  }
  const eng::NetPeerId peer = c.peer;
  place->peer = peer;
  place->connectedAt = now_;
  clients_[peer] = std::move(place);  // c, the placeholder of this connection, is gone
  Client& p = *clients_[peer];
  Room& room = *rooms_[key];
  ZQWelcomeFrame welcome;
  welcome.playerId = p.id;
  welcome.sessionSeed = room.seed;
  welcome.gameMode = room.mode == 2 ? 2 : 1;
  welcome.sceneName = room.mode == 2 ? cfg_.plazaScene : cfg_.adventureScene;
  welcome.resumable = welcome.resumed = true;
  welcome.resumeToken = p.token;
  welcome.resumeReceived = p.log.received();
  net_->Send(peer, ZQSessionFrames::BuildWelcome(welcome), 0, eng::NetDelivery::ReliableOrdered);
  // Then, in their order, the frames it had not taken; they keep their numbers.
  const auto again = p.log.After(hello.resumeReceived);
  for (const auto& f : again) net_->Send(peer, f, 0, eng::NetDelivery::ReliableOrdered);
  ++stats_.resumed;
  if (cfg_.log)
    cfg_.log("player " + std::to_string(p.id) + " resumed " + key + " (" + std::to_string(again.size()) +
             " sent again)");
  return true;
}

void RelayServer::NameAuthority(Room& room, int32_t id) {
  room.authority = id;
  if (cfg_.log) cfg_.log("player " + std::to_string(id) + " simulates " + room.key);
  for (Client* m : room.members) SendExtension(*m, "DAUTH|" + std::to_string(id));
  Client* auth = ClientById(room, id);
  if (!auth) return;
  for (Client* m : room.members)
    if (m != auth) SendExtension(*auth, "DSROSTER|" + std::to_string(m->id) + "|" + X::E(m->name));
}

void RelayServer::Leave(Client& c) {
  if (c.room.empty()) return;
  if (store_) store_->DropUpload(static_cast<uint64_t>(c.id));
  auto it = rooms_.find(c.room);
  if (it == rooms_.end()) return;
  Room& room = *it->second;
  room.members.erase(std::remove(room.members.begin(), room.members.end(), &c), room.members.end());
  if (cfg_.log) cfg_.log("player " + std::to_string(c.id) + " left " + room.key);
  if (room.members.empty()) {
    rooms_.erase(it);
    return;
  }
  auto left = ZQSessionFrames::BuildPlayerLeft(c.id);
  for (Client* m : room.members) SendFrame(*m, left);
  if (room.authority == c.id) {
    // One that is connected simulates, where there is one.
    Client* next = room.members.front();
    for (Client* m : room.members)
      if (m->peer) { next = m; break; }
    NameAuthority(room, next->id);
  }
  if (Client* auth = ClientById(room, room.authority))
    SendExtension(*auth, "DSLEFT|" + std::to_string(c.id) + "|" + X::E(c.name));
}

// ---------------------------------------------------------------------------
// Extension traffic

void RelayServer::HandleExtension(Client& c, const std::string& payload) {
  Room& room = *rooms_[c.room];
  const bool fromAuthority = c.id == room.authority;
  auto splitId = [&](size_t from, int32_t& id, std::string& body) {
    size_t bar = payload.find('|', from);
    if (bar == std::string::npos || bar == from || !X::TryInt(std::string_view(payload).substr(from, bar - from), id))
      return false;
    body = payload.substr(bar + 1);
    return true;
  };
  auto deliver = [&](const std::string& body, auto&& accept) {
    if (ServerOnly(body)) {
      ++stats_.droppedServerTags;
      return;
    }
    for (Client* m : room.members)
      if (accept(*m)) SendExtension(*m, body);
    ++stats_.relayedExtensions;
  };
  if (eng::StartsWith(payload, "DHOSTBCAST|") || eng::StartsWith(payload, "DHOSTTO|") ||
      eng::StartsWith(payload, "DHOSTBCASTEX|")) {
    if (!fromAuthority) {
      ++stats_.refusedFrames;
      return;
    }
    int32_t id = 0;
    std::string body;
    if (eng::StartsWith(payload, "DHOSTBCAST|")) {
      deliver(payload.substr(11), [&](const Client& m) { return m.id != c.id; });
    } else if (eng::StartsWith(payload, "DHOSTTO|")) {
      if (splitId(8, id, body)) deliver(body, [&](const Client& m) { return m.id == id; });
      else ++stats_.refusedFrames;
    } else {
      if (splitId(13, id, body)) deliver(body, [&](const Client& m) { return m.id != id && m.id != c.id; });
      else ++stats_.refusedFrames;
    }
    return;
  }
  if (!c.uuid.empty() && HandleExploration(c, payload)) return;
  const std::string tag = payload.substr(0, payload.find('|'));
  if (tag == "APPQUIT") c.quitting = true;
  // The others hear who went to the background and came back.
  if (tag == "APPSUSPEND" || tag == "APPRESUME")
    for (Client* m : room.members)
      if (m != &c) SendExtension(*m, tag + "|" + std::to_string(c.id));
  if (ServerConsumed(payload)) return;
  Client* auth = ClientById(room, room.authority);
  if (!auth) return;
  // A request that would not fit the frame with its wrapper is refused whole:
  // cut, it would reach the authority as another message.
  std::string wrapped = ZQFieldMax::RelayRequestWrapper(c.id) + payload;
  if (eng::Utf16Length(wrapped) > ZQFieldMax::ExtensionPayload) {
    ++stats_.refusedFrames;
    if (cfg_.log)
      cfg_.log("refused a request of player " + std::to_string(c.id) + " too long to wrap (" +
               std::to_string(eng::Utf16Length(payload)) + " units)");
    return;
  }
  SendExtension(*auth, wrapped);
  ++stats_.relayedExtensions;
}

RelayServer::Client* RelayServer::ClientById(Room& room, int32_t id) {
  for (Client* m : room.members)
    if (m->id == id) return m;
  return nullptr;
}

void RelayServer::SendExtension(Client& c, const std::string& payload) {
  SendFrame(c, ZQSessionFrames::BuildExtension(payload));
}

void RelayServer::SendFrame(Client& c, const std::vector<uint8_t>& frame, eng::NetDelivery d) {
  if (!net_) return;
  if (c.resumable && !c.room.empty() && d == eng::NetDelivery::ReliableOrdered) c.log.Push(frame);
  if (c.peer) net_->Send(c.peer, frame, 0, d);
}

// ---------------------------------------------------------------------------
// The exploration world: each player's run kept on disk under the player's id

std::string RelayServer::ExplorationSave(const std::string& uuid) const {
  std::string blob;
  float x = 0, y = 0;
  return store_ && store_->Load(uuid, blob, x, y) ? blob : std::string();
}

void RelayServer::SendStoredRun(Client& c) {
  std::string blob;
  float x = 0, y = 0;
  if (!store_ || !store_->Load(c.uuid, blob, x, y)) {
    SendExtension(c, "EXPNEW");  // a new player starts where the layer puts it
    return;
  }
  const size_t chunks = (blob.size() + kChunkBytes - 1) / kChunkBytes;
  SendExtension(c, "EXPLOADBEGIN|" + X::F(x) + "|" + X::F(y) + "|" + std::to_string(chunks) + "|0|" +
                       std::to_string(c.respawnAt));
  for (size_t i = 0; i < chunks; ++i) {
    const size_t from = i * kChunkBytes, to = std::min(blob.size(), from + kChunkBytes);
    SendExtension(c, "EXPLOADCHUNK|" + std::to_string(i) + "|" +
                         eng::Base64Encode(reinterpret_cast<const uint8_t*>(blob.data()) + from, to - from));
  }
  SendExtension(c, "EXPLOADEND");
}

// The player is told why its run was not kept; the rest of that upload is let pass.
void RelayServer::RefuseUpload(Client& c, int32_t revision, ExplorationStore::Refusal why) {
  if (store_) store_->DropUpload(static_cast<uint64_t>(c.id));
  c.uploading = false;
  c.uploadRefused = true;
  c.uploadRevision = revision;
  ++stats_.refusedUploads;
  if (cfg_.log)
    cfg_.log("refused an exploration upload of player " + std::to_string(c.id) + ": " +
             ExplorationStore::Describe(why));
  SendExtension(c, "EXPSAVEREFUSED|" + std::to_string(revision) + "|" + ExplorationStore::Code(why));
}

bool RelayServer::HandleExploration(Client& c, const std::string& payload) {
  using Refusal = ExplorationStore::Refusal;
  const std::vector<std::string> f = X::Split(payload);
  if (f.empty()) return false;
  const std::string& tag = f[0];
  int32_t rev = 0, n = 0;
  float x = 0, y = 0;
  if (tag == "PDEAD") {
    // A death starts the wait before the respawn; the notice still goes to the authority.
    if (f.size() >= 2 && f[1] == "1") {
      c.respawnAt = UnixNow() + cfg_.explorationRespawnSeconds;
      SendExtension(c, "EXPRESPAWNAT|" + std::to_string(c.respawnAt));
    }
    return false;
  }
  if (!eng::StartsWith(tag, "EXP")) return false;
  const auto dropUpload = [&] {
    if (store_) store_->DropUpload(static_cast<uint64_t>(c.id));
    c.uploading = c.uploadRefused = false;
  };
  // The rest of an upload already refused (and told) passes quietly.
  const bool ofRefused = (tag == "EXPSAVECHUNK" || tag == "EXPSAVEEND") && c.uploadRefused && f.size() >= 2 &&
                         X::TryInt(f[1], rev) && rev == c.uploadRevision;
  if (ofRefused) {
    if (tag == "EXPSAVEEND") c.uploadRefused = false;
  } else if (tag == "EXPMETAREADY") {
    SendStoredRun(c);
  } else if (tag == "EXPSAVEBEGIN") {
    dropUpload();
    if (f.size() >= 5 && X::TryInt(f[1], rev) && X::TryInt(f[2], n) && n >= 1 && n <= 2048 &&
        X::TryFloat(f[3], x) && X::TryFloat(f[4], y) && std::isfinite(x) && std::isfinite(y)) {
      const uint64_t least = static_cast<uint64_t>(n - 1) * kChunkBytes + 1;
      const uint64_t most = static_cast<uint64_t>(n) * kChunkBytes;
      const Refusal why =
          store_ ? store_->BeginUpload(static_cast<uint64_t>(c.id), c.uuid, c.owner, least, most, x, y)
                 : Refusal::NoStore;
      if (why == Refusal::None) {
        c.uploading = true;
        c.uploadRevision = rev;
        c.uploadChunks = n;
        c.uploadNext = 0;
      } else {
        RefuseUpload(c, rev, why);
      }
    } else {
      ++stats_.refusedFrames;
    }
  } else if (tag == "EXPSAVECHUNK") {
    // Chunks come in order (the game sends them so): one out of place breaks the upload.
    std::string bytes;
    if (c.uploading && f.size() >= 4 && X::TryInt(f[1], rev) && rev == c.uploadRevision && X::TryInt(f[2], n) &&
        n == c.uploadNext && n < c.uploadChunks && eng::Base64Decode(f[3], bytes) && !bytes.empty() &&
        bytes.size() <= kChunkBytes) {
      const Refusal why = store_ ? store_->AppendUpload(static_cast<uint64_t>(c.id), bytes) : Refusal::NoStore;
      if (why == Refusal::None) ++c.uploadNext;
      else RefuseUpload(c, rev, why);
    } else {
      ++stats_.refusedFrames;
      dropUpload();  // a broken upload is dropped whole; the stored run stays
    }
  } else if (tag == "EXPSAVEEND") {
    if (c.uploading && f.size() >= 2 && X::TryInt(f[1], rev) && rev == c.uploadRevision &&
        c.uploadNext == c.uploadChunks) {
      const Refusal why = store_ ? store_->CommitUpload(static_cast<uint64_t>(c.id)) : Refusal::NoStore;
      c.uploading = false;
      if (why != Refusal::None) RefuseUpload(c, rev, why);
    } else {
      ++stats_.refusedFrames;
      dropUpload();
    }
  } else if (tag == "EXPRESPAWN") {
    if (c.respawnAt > 0 && UnixNow() >= c.respawnAt) {
      // The dead run is over (what it carried lies where it died): the player comes back
      // as a new one in a freshly loaded world of the same seed.
      c.respawnAt = 0;
      if (store_) store_->Clear(c.uuid, c.owner);
      SendExtension(c, "EXPRESET|" + std::to_string(rooms_[c.room]->seed) + "|" +
                           std::to_string(cfg_.explorationLayer));
    } else if (c.respawnAt > 0) {
      SendExtension(c, "EXPRESPAWNAT|" + std::to_string(c.respawnAt));
    }
  }
  // EXPRESPAWNPOS and unknown exploration tags are the server's and end here.
  return true;
}
