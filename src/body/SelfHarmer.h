#pragma once
// Turns a very low mood into events (run setting "lowmoodevents"): standing
// still while miserable fills a dread meter that darkens the view and plays a
// rising warning; past 30 the character acts out an event chosen by
// character type, mood and the softening setting (Body::censorMood). Every
// event ends with a cooldown before the meter can fill again.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class Body;
class Item;
namespace eng {
class AudioSource;
}

class SelfHarmer : public eng::Component {
 public:
  static constexpr float kMoodThreshold = -70;
  static constexpr float kWarningAt = 20;
  static constexpr float kEventAt = 30;

  Body* body = nullptr;
  float timeWasStill = 0;  // the dread meter
  float cooldownTime = 0;
  eng::AudioSource* scarySource = nullptr;
  float blackAmount = 0;  // added to the vomiting look of the screen pass
  bool harming = false;   // an event runs; the per-frame logic waits

  // Chooses and runs an event at once.
  void AttemptHarm();
  eng::Routine SelfHarm();
  eng::Routine Suicide();
  eng::Routine GunSuicide(Item* gun);
  eng::Routine WaitForMinigame(int cuts, bool isEye);
  void ClawAnim();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void StopWarning();
  void Say(const char* characterLine, bool resetTalkTimer);
  void PromptTrader();
};
