#pragma once
// The retired language-model mode: it is off for good. Reading always gives
// false; setting stores 0 whatever the value and saves.
class ZQLLMModeConfig {
 public:
  static constexpr const char* ModeKey = "zq.llm.mode";
  static bool Enabled() { return false; }
  static void SetEnabled(bool value);
};
