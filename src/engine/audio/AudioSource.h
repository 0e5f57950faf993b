#pragma once
// A sound source on a scene object: plays its clip (looping or once) and
// one-shots, 2D or positioned at its transform (so it follows its object and
// any parent) with roll-off up to a maximum distance, through a mixer group.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace eng {

class AudioMixerGroup;

enum class AudioRolloffMode { Logarithmic, Linear };

class AudioSource : public Component {
 public:
  ~AudioSource() override;

  std::shared_ptr<AudioClip> clip;
  float volume = 1;
  float pitch = 1;
  bool loop = false;
  bool mute = false;
  bool playOnAwake = true;       // plays the clip when enabled, if it has one
  float spatialBlend = 0;        // 0 plain 2D, 1 fully positioned
  float minDistance = 1;
  float maxDistance = 500;
  AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
  float dopplerLevel = 1;
  bool bypassReverbZones = false;
  bool ignoreListenerPause = false;
  AudioMixerGroup* outputAudioMixerGroup = nullptr;

  void Play();
  void Stop();  // the clip and every one-shot
  void Pause();
  void UnPause();
  void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);
  bool isPlaying() const;
  // Position of the clip in seconds; setting it seeks (clamped to the clip).
  float time() const;
  void SetTime(float seconds);

  // Gain the source would play at now (volume, group, distance, listener).
  float EffectiveGain() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioSystem;
  uint64_t voice_ = 0;  // the main clip's voice in the audio system
  float pendingTime_ = 0;
  bool paused_ = false;
};

}  // namespace eng
