/*
 * Turns calls on a scene object's source into voices of the audio system and keeps the id of the
 * clip's voice, where 0 means none. One-shots get voices whose ids are not kept, so Stop reaches
 * them through StopSource, which looks voices up by source. A seek made while there is no voice
 * waits in pendingTime_ until the next Play uses it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"

namespace eng {

AudioSource::~AudioSource() {
  if (auto* sys = AudioSystem::currentOrNull()) sys->StopSource(this);
}

void AudioSource::Play() {
  auto& sys = AudioSystem::current();
  // Restarts the clip alone: one-shots of this source keep sounding.
  if (voice_) sys.StopVoice(voice_);
  voice_ = 0;
  paused_ = false;
  if (!clip) return;
  voice_ = sys.StartVoice(this, clip, false, 1, pendingTime_);
  pendingTime_ = 0;
}

void AudioSource::Stop() {
  if (auto* sys = AudioSystem::currentOrNull()) sys->StopSource(this);
  voice_ = 0;
  paused_ = false;
  pendingTime_ = 0;
}

void AudioSource::Pause() {
  paused_ = true;
  if (voice_) AudioSystem::current().SetPaused(voice_, true);
}

void AudioSource::UnPause() {
  paused_ = false;
  if (voice_) AudioSystem::current().SetPaused(voice_, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  if (!c) return;
  AudioSystem::current().StartVoice(this, std::move(c), true, volumeScale, 0);
}

bool AudioSource::isPlaying() const {
  auto* sys = AudioSystem::currentOrNull();
  return sys && sys->SourcePlaying(this);
}

float AudioSource::time() const {
  auto* sys = AudioSystem::currentOrNull();
  if (voice_ && sys) return static_cast<float>(sys->VoiceTime(voice_));
  return pendingTime_;
}

void AudioSource::SetTime(float seconds) {
  if (!std::isfinite(seconds)) return;
  seconds = std::max(0.0f, clip ? std::min(seconds, clip->length()) : seconds);
  if (voice_) AudioSystem::current().Seek(voice_, seconds);
  else pendingTime_ = seconds;
}

float AudioSource::EffectiveGain() const {
  if (!voice_) return 0;
  for (auto& v : AudioSystem::current().voices())
    if (v.id == voice_) return v.gain;
  // voices() leaves out finished voices, so a clip that has ended gives 0 although voice_ still
  // holds its id.
  return 0;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

}  // namespace eng
