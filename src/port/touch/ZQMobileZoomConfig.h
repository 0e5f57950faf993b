#pragma once
// The camera zoom's settings in the preference store; every setter saves.
#include <string>

class ZQMobileZoomConfig {
 public:
  static constexpr const char* K = "zq.mobile.v124.zoom.";
  static std::string Key(const char* name) { return std::string(K) + name; }

  static bool Enabled();
  static void SetEnabled(bool on);  // off also resets the live zoom (native view at once)
  static int Style();               // 0 preset steps, 1 freeform
  static void SetStyle(int v);
  static int Interface();           // 0 bar, 1 buttons, 2 both, 3 compact
  static void SetInterface(int v);
  static float Speed();
  static void SetSpeed(float v);
  static float Step();
  static void SetStep(float v);
  static float Max();
  static bool Dynamic();
  static void SetDynamic(bool on);
  static bool AutoMacros();
  static void SetAutoMacros(bool on);
  static int Count();
  static void SetCount(int v);
  static float Preset(int index);
  static void SetPreset(int index, float value);
  static float DefaultPreset(int index);
};
