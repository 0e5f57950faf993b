#pragma once
// Lists the Internet rooms the relay runs, with their player counts and the
// plaza's. A connection of its own (on a worker thread, so a slow or dead
// relay never holds up a frame) sends one room-list request, reads one
// response and closes; silent or refusing candidates are walked through in
// the relay's order of hosts, ports and keys.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/net/NetWorker.h"
#include "multiplayer/session/ZQSessionFrames.h"

class ZQInternetRoomBrowser : public eng::Component {
 public:
  using RoomEntry = ZQRoomEntry;
  enum class BrowserMessageType : uint8_t { RoomListRequest = 10, RoomListResponse = 11 };
  static constexpr int MaxEntries = 256;
  static constexpr float AutoRefreshSeconds = 5;
  static constexpr float FirstHostDeadline = 3.5f, LaterHostDeadline = 2.0f;
  static constexpr int DisconnectTimeoutMs = 3500;

  static ZQInternetRoomBrowser* Instance;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  void Refresh();
  const std::vector<RoomEntry>& Rooms() const { return rooms; }
  bool IsRefreshing() const { return refreshing; }
  const std::string& Status() const { return status; }
  float LastUpdatedRealtime() const { return lastUpdatedRealtime; }
  int PlazaPlayers() const { return plazaPlayers; }
  bool Join(const RoomEntry& entry, const std::string& playerName) { return Join(entry.Name, playerName); }
  bool Join(const std::string& roomName, const std::string& playerName);
  // Handles the transport's events, at most once per frame.
  void Pump();
  void StopBrowserTransport();

  // A response read as the browser reads it: false with the error text.
  static bool ParseResponse(std::span<const uint8_t> data, std::vector<RoomEntry>& rooms, bool& hasPlaza,
                            int& plaza, std::string& error);
  static void SortRooms(std::vector<RoomEntry>& rooms);

  // State (read by tests and the rooms page).
  std::vector<RoomEntry> rooms;
  bool refreshing = false, received = false;
  float deadline = 0, nextAutoRefresh = 0;
  std::string status;
  int hostCandidate = 0, portCandidate = 0, keyCandidate = 0;
  bool changingCandidate = false;
  int64_t lastPumpFrame = -1;
  float lastUpdatedRealtime = 0;
  int plazaPlayers = 0;

 private:
  bool BeginCandidate();
  bool NextCandidate();
  bool NextHost();
  void EndQuery();
  void Fail(const std::string& text);  // a candidate's error: status, then the next one
  void OnConnected();
  void OnDisconnected();
  void OnData(const std::vector<uint8_t>& data);
  void SetStatusNoRooms();

  std::unique_ptr<eng::NetWorker> transport_;
  int candidateSerial_ = 0;
};
