#pragma once
// Keeps every player of an adventure session on the authority's layer. The
// authority commands each move ("LAYERGO"); a client that went down by itself
// asks ("LAYERREQ") and the authority moves everyone, itself included, when the
// step is the next one. A commanded move is one step; a client further away
// does not follow.
#include <climits>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class WorldGeneration;

class ZQWorldLayerSync : public eng::Component {
 public:
  static ZQWorldLayerSync* instance;
  static constexpr int32_t None = INT32_MIN;
  static constexpr float CheckInterval = 0.05f;

  int32_t observedDepth = None;
  int32_t commandedTarget = None;      // client: the layer last commanded
  int32_t lastBroadcastTarget = None;  // authority: the layer of the last command
  int32_t serial = 0;
  bool applyingRemote = false;
  bool wasReady = false;
  float nextCheck = 0;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

  static ZQWorldLayerSync* EnsureInstance();
  static bool ActiveAdventure();
  // The layer the world's own advance goes to from `current`.
  static int32_t NextDepth(const WorldGeneration* w, int32_t current);

  static bool HandleServerExtension(int32_t sender, const std::string& text);
  static bool HandleClientExtension(const std::string& text);
  static void BroadcastGo(int32_t target, int32_t requester);
  static void ResetSession();
  static void RegisterWithRouters();

 private:
  void Check();
  // Runs the world's layer advance when `target` is the next layer.
  eng::Routine LocalTransition(int32_t target);
};
