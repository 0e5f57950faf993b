#pragma once
// The port's master and music volumes (0..1) in the preference store. The
// master volume is the listener's at once; the music volume is read by the
// music sources when they start.
class ZQMusicVolumeController {
 public:
  static constexpr const char* MasterKey = "zq7.settings.masterVolume";
  static constexpr const char* MusicKey = "ZQ.MusicVolume";
  static float MasterVolume01();
  static void SetMasterVolume01(float v);
  static float Volume01();
  static void SetVolume01(float v);
};
