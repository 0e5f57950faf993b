#pragma once
// Keeps two things true in every scene: the medical and venom displays of the
// port's earlier versions are gone, and every body carries the medical and
// venom facades. Runs at start, on every scene load and every 2 s.
#include "engine/core/Component.h"

class ZQ701CoreBootstrap : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ 7.0.1 Core Authority";
  static constexpr const char* kLegacyHudNames[4] = {"ZQ Vuz Medical HUD", "ZQ Vuz Venom HUD", "ZQ Seven Medical HUD",
                                                     "ZQ Seven Venom HUD"};
  static ZQ701CoreBootstrap* instance;

  // Load-time installer (before the first scene).
  static void Install();
  static void RemoveLegacyHudObjects();
  static void BindBodies();

  float nextSweep = 0;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  int sceneListener_ = 0;
};
