#pragma once
// Keeps the player counts of the plaza and of the exploration world that the
// main menu's buttons show: every 5 s while the menu shows and no online
// session runs, one room-list request on a short connection of its own (on a
// worker thread, so a slow or dead server never holds up a frame).
#include <cstdint>
#include <memory>
#include <span>

#include "engine/core/Component.h"

namespace eng { class NetWorker; }

class ZQExplorationPopulationProbe : public eng::Component {
 public:
  static constexpr uint8_t RoomListResponse = 11;
  static constexpr int32_t Protocol = 9000;
  static constexpr float RefreshSeconds = 5;
  static constexpr float RequestSeconds = 3.5f;
  static constexpr float RetrySeconds = 1;
  static constexpr int32_t MaxRooms = 256;

  static ZQExplorationPopulationProbe* instance;
  static int32_t DisplayPlayerCount;       // the exploration world's players, 0 until known
  static int32_t DisplayPlazaPlayerCount;  // the plaza's players, 0 until known

  float nextRefresh = 0;
  float requestDeadline = 0;
  bool awaiting = false;

  // Reads an answer into the counts; false (counts unchanged) for one that is not a
  // room list of this protocol or lists more than 256 rooms.
  static bool ReadAnswer(std::span<const uint8_t> data);
  static void RegisterInstallers();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Request();
  void Drop();
  std::unique_ptr<eng::NetWorker> worker_;
};
