#pragma once
// Counts the give-up presses of a living single player and carries out the
// self-destruct: the character speaks, the countdown beeps with ever faster
// haptic pulses, then the head bursts and the body dies; the run then ends
// through the ordinary death screen. One persistent component per process.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class ZQSelfDestructController : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ 7.0.1 Exact Self Destruct";
  static constexpr const char* kRagdollSecondsPref = "ZQ701.SelfDestructRagdollSeconds";
  static constexpr float kDefaultRagdollSeconds = 1.25f;
  static constexpr int kPressesToStart = 4;
  // Moments of the haptic pulses in real seconds from the start; the blast follows at 4.15 s.
  static constexpr std::array<float, 16> SelfDestruct1HapticTimes = {
      0.14f, 0.88f, 1.42f, 1.98f, 2.38f, 2.70f, 2.93f, 3.12f, 3.28f, 3.42f, 3.55f, 3.64f, 3.78f, 3.87f, 3.96f, 4.06f};
  static constexpr float kBlastTime = 4.15f;

  static ZQSelfDestructController* instance;
  static float ragdollPreviewUntil;  // unscaled seconds

  bool active = false;
  int legacyPresses = 0;

  static void Install();
  static void RegisterLegacyExitPress();
  static void BeginFrom701Pause();
  static bool IsActive();
  static bool RagdollPreviewActive();
  // The pulse countdown, for as long as the predicate holds (none: always).
  static eng::Routine TimerHaptics(std::function<bool()> stillActive);
  static void PlayTryQuitSound(int stage);
  static void PlayExactSound(const std::string& id, float pitch = 1);
  // The preview's length: the preference clamped to 0.3..4 seconds.
  static float RagdollPreviewSeconds();

  eng::Routine SelfDestructSequenceExact();
  eng::Routine SelfDestructTimerHaptics();

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  int sceneListener_ = -1;
};
