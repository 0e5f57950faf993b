#pragma once
// Vomiting episodes of the player body. Sickness and opiate withdrawal fill a
// vomit timer, internal bleeding a blood-vomit timer; other code triggers
// episodes directly. An episode is a five-second build-up, then the vomit.
#include "engine/core/Component.h"

class Body;

class Vomiter : public eng::Component {
 public:
  Body* body = nullptr;
  float vomitTime = 0;       // an episode starts above 60
  float bloodVomitTime = 0;  // a blood episode starts above 15
  float badLookAmount = 0;   // blur of the view, read by the screen pass
  bool vomiting = false;     // a normal episode is running
  float vomitPower = 0;      // added by triggers during a running episode

  static constexpr float kBuildUpSeconds = 5;

  // Starts an episode, or strengthens the running one.
  void Vomit();
  // Starts a blood episode; these overlap freely.
  void VomitBlood();
  eng::Routine DoVomit();
  eng::Routine DoBloodVomit();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  Body* B();
  eng::Routine BuildUp(float consciousnessRate);
  eng::Routine DelayedReaction(const char* method);
  void SpawnParticle(const char* templ, int extraCycles);
  void WakeSleeper();
};
