#pragma once
// One decision at start-up for devices that cannot carry the full game: a
// 32-bit process loses the retired language-model mode; Android API levels 1
// to 19 also get the frame-rate policy, no vertical sync, the compatibility
// graphics mode when none was chosen, and the costliest quality settings off.
#include "engine/core/Component.h"

class ZQLegacyTargetRuntimeGuard : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Legacy Target Guard";

  // Load-time installer (before the first scene); runs once per process.
  static void Install();
  // The Android API level; -1 when it cannot be read (every other platform).
  static int GetAndroidSdk();
  static void DisableLLM();
  // The decision for a process of that width on that API level.
  static void Decide(bool is64BitProcess, int sdk);

  void Awake() override;
};
