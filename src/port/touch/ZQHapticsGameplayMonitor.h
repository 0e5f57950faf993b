#pragma once
// Watches the player's body in the game scene frame by frame and plays the landing, damage,
// death and critical-heartbeat cues from changes of its state, so the body code needs no
// haptic calls of its own for these. One per process, on "ZQ Gameplay Haptics Monitor".
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

class Body;

class ZQHapticsGameplayMonitor : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Gameplay Haptics Monitor";
  static constexpr const char* kGameScene = "SampleScene";

  static void Bootstrap();

  eng::Handle<Body> body;  // weak: the body may go before the monitor notices
  bool initialized = false;
  bool previousAlive = false;
  bool previousGrounded = false;
  float previousPain = 0;
  float previousBlood = 0;
  float previousBrain = 0;
  float previousConsciousness = 0;
  float lowestAirVelocity = 0;
  float nextHeartbeat = 0;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void HandleSceneLoaded(const std::string& name);
  eng::Routine FindBody();
  void Snapshot();
  void ValuesSnapshot();
  void TrackLanding();
  void TrackDamageAndDeath();
  void TrackCriticalHeartbeat();
  int sceneListener_ = 0;
};
