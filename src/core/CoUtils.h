#pragma once
// Named timed operations: an action called once a second while its timer has
// time left (drug and food effects). A second start of a running id adds
// time instead. Timers count scaled seconds and all end when the active
// scene changes. One instance serves the process.
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Component.h"

class CoUtils : public eng::Component {
 public:
  struct TimedOpState {
    float remaining = 0;
    float maxHad = 0;
  };

  static constexpr const char* kObjectName = "CoUtilsInstance";
  // The single instance, created (and kept across scene loads) on first use.
  static CoUtils* instance();

  static void DoTimedOp(const std::string& id, std::function<void()> action, float duration);
  static bool AddDuration(const std::string& id, float delta);
  static bool SetDuration(const std::string& id, float duration);
  static bool ReduceDuration(const std::string& id, float amount);
  static bool Stop(const std::string& id);
  static float DurationOf(const std::string& id);
  static float HighestDurationOf(const std::string& id);
  static void CancelAll();

  std::unordered_map<std::string, TimedOpState> activeOps;

  void Awake() override;
  void OnDestroy() override;

 private:
  static CoUtils* _inst;
  eng::Routine TimedOp(std::string id, std::function<void()> action, uint64_t generation);
  int sceneListener_ = 0;
  uint64_t generation_ = 0;  // bumped by CancelAll; older routines end at their next step
  int actionDepth_ = 0;      // inside an action: routines are not torn down under it
};
