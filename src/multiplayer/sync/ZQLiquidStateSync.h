#pragma once
// The authority's fluid grid is the reference of a session: it scans its grid a
// slice per frame, queues every cell whose value changed and sends a bounded
// number of "LIQ" cell updates per frame; a player whose world becomes ready
// gets every cell changed so far. Clients only receive.
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Component.h"

class ZQLiquidStateSync : public eng::Component {
 public:
  static ZQLiquidStateSync* instance;
  static constexpr int ScanPerFrame = 2048;
  static constexpr int SendPerFrame = 48;

  // The grid as last scanned, in the grid's own layout, with its extent.
  std::optional<std::vector<uint8_t>> previous;
  int previousWidth = 0, previousHeight = 0;
  // Cell index (y * width + x) to the latest value of every cell changed this game.
  std::map<int32_t, uint8_t> changed;
  std::deque<int32_t> pending;
  std::set<int32_t> queued;
  int32_t cursor = 0;
  bool applying = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  static ZQLiquidStateSync* Ensure();
  static bool HandleClientExtension(const std::string& text);
  static bool HandleServerExtension(int32_t sender, const std::string& text);
  static void SendSnapshotToPlayer(int32_t player);
  static void ResetSession();
  static void RegisterWithRouters();

 private:
  void ScanAndSend();
};
