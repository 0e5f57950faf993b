#pragma once
// The port's master and music volumes (0..1, preferences) on top of the
// game's own settings. One persistent component, made before the first scene:
// after every frame's updates it sets the listener to the master volume times
// the presentation gain (which story sequences lower), and scales every
// source of the music player by the music volume without compounding: the
// music player gets its own raw volumes back first thing in its frame step.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class AudioSource;
}
class MusicManager;

class ZQMusicVolumeController : public eng::Component {
 public:
  static constexpr const char* PrefKey = "ZQ.MusicVolume";
  static constexpr const char* MusicKey = PrefKey;
  static constexpr const char* MasterKey = "zq7.settings.masterVolume";
  static constexpr const char* ObjectName = "ZQ Audio Volume Service";
  static constexpr float RefreshSeconds = 1.5f;

  struct VolumeState {
    float raw = 1;
    float applied = -1;
  };

  static ZQMusicVolumeController* instance;

  static float Volume01();
  static void SetVolume01(float v);
  static float MasterVolume01();
  static void SetMasterVolume01(float v);
  static float PresentationGain();
  static void SetPresentationGain(float g);
  static void ApplyMasterVolume();
  static void PrepareMusicSources(MusicManager* music);
  static void ApplyPlazaVolume(eng::AudioSource* source, float baseVolume);
  static void Install();

  void ApplyMusicVolumes();

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(bool single);
  void RestoreRawVolumes();
  std::map<const eng::AudioSource*, std::pair<eng::Handle<eng::AudioSource>, VolumeState>> musicStates;
  eng::Handle<MusicManager> cachedMusicManager;
  std::vector<eng::Handle<eng::AudioSource>> cachedMusicSources;
  float nextMusicSourceRefresh = 0;
  int sceneListener_ = -1;
};
