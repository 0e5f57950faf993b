/*
 * Plays through one audio source that Awake adds to the component's own object. Get returns main,
 * which only Awake sets, so it relies on AddComponent running Awake before it returns.
 */
#include "run/StoryMusic.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

StoryMusic* StoryMusic::main = nullptr;

StoryMusic* StoryMusic::Get() {
  if (!main) eng::GameObject::Create("StoryMusic")->AddComponent<StoryMusic>();
  return main;
}

void StoryMusic::Awake() {
  static const bool reset = [] {
    eng::Statics::RegisterReset("StoryMusic.main", [] { main = nullptr; });
    return true;
  }();
  (void)reset;
  main = this;
  src_ = gameObject()->AddComponent<eng::AudioSource>();
  src_->playOnAwake = false;
  src_->spatialBlend = 0;
  if (eng::AudioMixer* mixer = eng::AudioMixer::Find("Main")) src_->outputAudioMixerGroup = mixer->FindGroup("Music");
}

void StoryMusic::OnDestroy() {
  // Another player may have taken over main by now, and its pointer must stay.
  if (main == this) main = nullptr;
}

void StoryMusic::PlaySong(const std::string& path) {
  if (!src_) return;
  src_->Stop();
  currentSong = path;
  src_->clip = eng::AudioClip::Load(path);
  src_->loop = specialLoop;
  src_->Play();
}

void StoryMusic::StopSong() {
  if (src_) src_->Stop();
  currentSong.clear();
}

bool StoryMusic::playing() const { return src_ && src_->isPlaying(); }

void StoryMusic::Update() {
  // Copied each frame so that a change of specialLoop also reaches the song already playing.
  if (src_) src_->loop = specialLoop;
}
