#pragma once
// A hanging stalactite: it drops once a body has passed below it (after a short
// count), when its ceiling block goes, or sometimes when a thrown item hits it.
// The icy kinds shatter on impact.
#include "engine/core/Component.h"

class BuildingEntity;

class StalactiteDropper : public eng::Component {
 public:
  static constexpr const char* kTemplate = "stalactite";
  static constexpr const char* kIceTemplate = "icestalactite";
  static constexpr float kWatchReach = 40;

  BuildingEntity* build = nullptr;
  bool dropped = false;
  bool counting = false;
  float countTime = 0;
  int behaviour = 0;  // 0 plain, 1 shatters, 2 shatters and leads its target
  float lastVel = 0;
  float dropMass = 10;

  // The chunk-change check: drops when the ceiling block is gone.
  void CheckSeating();
  void Drop();

  static void RegisterTemplates();
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
};
