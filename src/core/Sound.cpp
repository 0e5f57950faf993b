/*
 * Plays one-shot sounds and sets mixer parameters under a guard. Both Play overloads end in the
 * one taking a loaded clip, which builds an object with an audio source, starts it and adds the
 * component that later destroys it. The mixer provider, the pick stream and the table of known
 * parameters are shared statics; the last two are registered for a reset.
 */
#include "core/Sound.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "mods/ZQQoLMobileRuntime.h"

namespace {
std::function<eng::AudioMixerGroup*()>& MixerProvider() {
  static std::function<eng::AudioMixerGroup*()> f;
  return f;
}

std::unordered_map<uint64_t, bool>& Exists() {
  static auto* m = [] {
    auto* p = new std::unordered_map<uint64_t, bool>();
    eng::Statics::RegisterReset("ZQMixerSafe", [p] { p->clear(); });
    return p;
  }();
  return *m;
}
}  // namespace

// The seed is fixed and the reset restores it, so the same calls after a reset draw the same
// variations.
eng::RandomGenerator& Sound::Picks() {
  static auto* g = [] {
    auto* p = new eng::RandomGenerator(0x50554e44u);
    eng::Statics::RegisterReset("Sound::Picks", [p] { p->Seed(0x50554e44u); });
    return p;
  }();
  return *g;
}

void Sound::SetWorldMixerGroupProvider(std::function<eng::AudioMixerGroup*()> fn) { MixerProvider() = std::move(fn); }

float Sound::Play(const std::string& clip, eng::Vector2 pos, bool twoDimensional, bool pitchShift,
                  eng::GameObject* follow, float volume, float pitch, bool noReverb, bool ignoreMixer) {
  return Play(eng::AudioClip::Load("Sounds/" + clip), pos, twoDimensional, pitchShift, follow, volume, pitch,
              noReverb, ignoreMixer);
}

float Sound::Play(const std::shared_ptr<eng::AudioClip>& clip, eng::Vector2 pos, bool twoDimensional,
                  bool pitchShift, eng::GameObject* follow, float volume, float pitch, bool noReverb,
                  bool ignoreMixer) {
  if (!clip) return 0;
  // Comes before the pitch draw and the volume assignment, so any change it makes to either
  // reaches the source.
  ZQQoLMobileRuntime::ApplyAudioSafety(clip->name(), volume, pitch);
  auto* go = eng::GameObject::Create(kObjectName);
  go->transform().SetPosition({pos.x, pos.y, 0});
  auto* src = go->AddComponent<eng::AudioSource>();
  src->playOnAwake = false;
  // Pitch 1 draws from 0.85 to 1.15; pitch 0.1 draws from -0.05 to 0.25, and what falls below 0.05
  // is raised to it. Without pitchShift the pitch is used as given.
  float played = pitchShift ? std::max(Picks().Range(pitch - 0.15f, pitch + 0.15f), kMinDrawnPitch) : pitch;
  src->pitch = played;
  if (follow && !follow->pendingDestroy()) go->SetParent(follow, true);
  src->spatialBlend = twoDimensional ? 0.0f : 1.0f;
  src->dopplerLevel = 0;
  if (!ignoreMixer && MixerProvider())
    if (auto* g = MixerProvider()()) src->outputAudioMixerGroup = g;
  src->volume = volume;
  src->clip = clip;
  src->bypassReverbZones = noReverb;
  src->PlayOneShot(clip);
  // Added after playback has started, because its Update destroys the object as soon as the source
  // is not playing.
  go->AddComponent<PlayedSoundComponent>();
  return pitchShift ? clip->length() / played : clip->length();
}

void PlayedSoundComponent::Update() {
  auto* src = GetComponent<eng::AudioSource>();
  if (!src || !src->isPlaying()) eng::Engine::Destroy(gameObject());
}

uint64_t ZQMixerSafe::Key(const eng::AudioMixer& mixer, const std::string& name) {
  // The mixer's id fills the upper 32 bits and the name's hash the lower; unsigned char keeps
  // bytes above 127 from being sign-extended into the hash.
  uint32_t h = 2166136261u;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return (static_cast<uint64_t>(mixer.instanceId()) << 32) | h;
}

void ZQMixerSafe::SetFloat(eng::AudioMixer* mixer, const std::string& name, float value) {
  if (!mixer) return;
  uint64_t key = Key(*mixer, name);
  auto it = Exists().find(key);
  if (it == Exists().end()) {
    float current = 0;
    // GetFloat is called for its yes or no; the value read is dropped. A no is remembered too,
    // until the reset clears the table.
    it = Exists().emplace(key, mixer->GetFloat(name, current)).first;
  }
  if (it->second) mixer->SetFloat(name, value);
}
