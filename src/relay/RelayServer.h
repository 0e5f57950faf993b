#pragma once
// The dedicated relay server: clients join a room (the shared plaza, the
// exploration world or an Internet room by name) with the ordinary session
// Hello, the server names one of them the simulation authority, carries every
// client's extension requests to the authority ("DSREQ") and the authority's
// broadcasts and targeted messages to the others, relays poses and announces
// who joins and leaves; it also answers room-list requests. A player whose
// Hello offers to resume keeps its place when its connection drops: for a
// while it stays in its room, what is sent to it is kept, and a Hello with the
// session's token takes the place up again, each side sending what the other
// had not taken. It runs headless on the engine's transport; nothing here
// needs an engine instance.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/NetManager.h"
#include "multiplayer/session/ZQSessionFrames.h"
#include "relay/ExplorationStore.h"

struct RelayConfig {
  std::string bindAddress = "127.0.0.1";
  uint16_t port = 19132;
  size_t maxClients = 256;       // connected peers in all
  size_t maxRooms = 64;          // Internet rooms open at once
  size_t maxRoomPlayers = 16;    // players in one room
  std::vector<std::string> keys; // accepted connection keys (empty: the game's defaults)
  // A peer must say Hello (and send its key) within this time: the slack a
  // direct host gives a joiner, so that a game that stalls while it joins (a
  // loaded machine) keeps its join here too.
  float helloTimeoutSeconds = 10;
  std::string adventureScene = "SampleScene";
  std::string plazaScene = "SampleScene";
  // The exploration world: its layer and the wait before a dead player may respawn.
  int32_t explorationLayer = 0;
  int64_t explorationRespawnSeconds = 10;
  // Where the players' exploration runs are kept (one file each, under "exploration");
  // empty keeps none, and every upload is refused. The bounds: one run's bytes, the
  // ids one player (one owner key) may hold, runs and bytes in all. An upload past
  // a bound is refused with "EXPSAVEREFUSED" and the stored run stays.
  std::string dataFolder;
  size_t maxExplorationSaveBytes = 1u << 20;
  size_t maxExplorationRunsPerPlayer = 4;
  size_t maxExplorationRuns = 1024;
  uint64_t maxExplorationStoreBytes = 256u << 20;
  // How long a player whose connection dropped keeps its place, and how much
  // sent to it is kept meanwhile (beyond it, it comes back as a new player).
  float resumeGraceSeconds = 30;
  size_t resumeMaxFrames = 8192;
  size_t resumeMaxBytes = 4 * 1024 * 1024;
  // Where the server reports joins, leaves and authority changes (no addresses).
  std::function<void(const std::string&)> log;
};

class RelayServer : private eng::NetListener {
 public:
  explicit RelayServer(RelayConfig cfg);
  ~RelayServer() override;

  bool Start(std::string* error = nullptr);
  void Stop();
  // The largest `maxClients` the transport can serve (it keeps slots for refusals beside them).
  static size_t MaxClients();
  bool IsRunning() const;
  uint16_t Port() const;
  // One service pass: deliver network events, drop silent peers, send.
  void Poll(float nowSeconds);

  struct Stats {
    uint64_t relayedExtensions = 0, relayedPoses = 0, refusedFrames = 0, droppedServerTags = 0;
    uint64_t resumed = 0;  // sessions taken up again on a new connection
    uint64_t refusedUploads = 0;  // exploration uploads refused with "EXPSAVEREFUSED"
  };
  const Stats& stats() const { return stats_; }
  // Room name -> player ids, for diagnostics and tests.
  std::map<std::string, std::vector<int32_t>> Rooms() const;
  int32_t AuthorityOf(const std::string& room) const;
  // The exploration run stored for a player id (empty when none).
  std::string ExplorationSave(const std::string& uuid) const;
  // The store itself (runs and bytes held), for diagnostics and tests; none before Start.
  const ExplorationStore* Exploration() const { return store_.get(); }

  struct Client;
  struct Room;

 private:
  bool OnConnectionRequest(const eng::NetEndpoint& from, std::string_view key) override;
  void OnPeerConnected(eng::NetPeerId peer) override;
  void OnPeerDisconnected(eng::NetPeerId peer, eng::NetDisconnectReason reason) override;
  void OnReceive(eng::NetPeerId peer, std::span<const uint8_t> data, int channel, eng::NetDelivery d) override;

  void HandleHello(Client& c, std::span<const uint8_t> frame);
  // Takes up the session the Hello's token names on c's connection; false
  // (and the old place given up) when it cannot be resumed whole.
  bool Resume(Client& c, const ZQHelloFrame& hello, const std::string& roomKey);
  void Detach(std::unique_ptr<Client> c);
  void ExpireDetached();
  void AnswerRoomList(Client& c, std::span<const uint8_t> frame);
  void HandleExtension(Client& c, const std::string& payload);
  // The exploration family from one client; true when the payload was the server's.
  bool HandleExploration(Client& c, const std::string& payload);
  void SendStoredRun(Client& c);
  void Leave(Client& c);
  void NameAuthority(Room& room, int32_t id);
  // Reliable frames to a resumable player are kept until it acknowledges them;
  // a detached player's are only kept.
  void SendExtension(Client& c, const std::string& payload);
  void SendFrame(Client& c, const std::vector<uint8_t>& frame,
                 eng::NetDelivery d = eng::NetDelivery::ReliableOrdered);
  Client* ClientById(Room& room, int32_t id);
  void Refuse(Client& c, const std::string& text);

  RelayConfig cfg_;
  std::unique_ptr<eng::NetManager> net_;
  std::map<eng::NetPeerId, std::unique_ptr<Client>> clients_;
  std::map<std::string, std::unique_ptr<Client>> detached_;  // by resume token
  std::map<std::string, std::unique_ptr<Room>> rooms_;
  void RefuseUpload(Client& c, int32_t revision, ExplorationStore::Refusal why);
  std::unique_ptr<ExplorationStore> store_;
  int32_t nextId_ = 2;
  float now_ = 0;
  Stats stats_;
};
