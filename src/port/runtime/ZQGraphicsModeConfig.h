#pragma once
// The renderer profile the player asked for (Auto, New, ZQ) and the one in
// force: ZQ when asked, else New when the device passes the support test,
// else ZQ.
#include <string>

enum class ZQGraphicsMode : int { Auto = 0, Vuz = 1, Seven019 = 1, ZQCompatibility = 2 };

class ZQGraphicsModeConfig {
 public:
  static constexpr const char* ModeKey = "zq.v10.graphicsMode";
  static constexpr const char* WarningDecisionKey = "zq.v10.graphicsWarningDecision";

  static int Mode();
  static void SetMode(int value);
  static int EffectiveMode();
  static bool UseNewGraphics() { return EffectiveMode() == 1; }
  static bool WarningDecisionMade();
  static void SetWarningDecisionMade(bool made);
  // The screen-material parity step of the New mode; a failure inside is swallowed.
  static void TryApplyOptionalApkParity();
};
