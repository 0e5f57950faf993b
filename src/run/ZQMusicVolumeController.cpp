/*
 * Keeps two stored volumes in force by writing them to the audio objects again each frame. A
 * static registration hooks up the reset, the game's master-volume setting and the installer; the
 * installer makes the one component, whose LateUpdate then does the work. The setters save the
 * preference and apply it at once. For music, a record per source holds the game's raw value
 * beside the value last written, and RestoreRawVolumes undoes the scaling from those records.
 */
#include "run/ZQMusicVolumeController.h"

#include <algorithm>
#include <cmath>

#include "core/Setting.h"
#include "core/Settings.h"
#include "core/ZQPrefs.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "run/MusicManager.h"

ZQMusicVolumeController* ZQMusicVolumeController::instance = nullptr;

namespace {
float presentationGain = 1;
constexpr float kSame = 0.0001f;

struct Registration {
  Registration() {
    eng::Statics::RegisterReset("ZQMusicVolumeController", [] {
      ZQMusicVolumeController::instance = nullptr;
      presentationGain = 1;
    });
    // The game's own master-volume setting writes the port's master volume.
    Settings::RegisterTarget("mastervolume", [](const Setting& s) {
      auto v = s.GetValue();
      if (const float* f = std::get_if<float>(&v)) ZQMusicVolumeController::SetMasterVolume01(*f);
    });
    eng::Engine::AddInstaller(eng::InstallerPhase::BeforeFirstScene, "ZQMusicVolumeController.Install",
                              [] { ZQMusicVolumeController::Install(); });
  }
};
// Constructing this global does the registering, during static initialization.
const Registration registration;

// std::clamp passes NaN through, so non-finite values are turned into 0 first.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
}  // namespace

float ZQMusicVolumeController::Volume01() { return Clamp01(ZQPrefs::GetFloat(PrefKey, 1.0f)); }

void ZQMusicVolumeController::SetVolume01(float v) {
  ZQPrefs::SetFloat(PrefKey, Clamp01(v));
  ZQPrefs::Save();
  if (instance) instance->ApplyMusicVolumes();
}

float ZQMusicVolumeController::MasterVolume01() { return Clamp01(ZQPrefs::GetFloat(MasterKey, 1.0f)); }

void ZQMusicVolumeController::SetMasterVolume01(float v) {
  ZQPrefs::SetFloat(MasterKey, Clamp01(v));
  ZQPrefs::Save();
  ApplyMasterVolume();
}

float ZQMusicVolumeController::PresentationGain() { return presentationGain; }
// Only stored here; the listener follows at the next ApplyMasterVolume. The gain may exceed 1
// because the product is clamped: master 0.3 with gain 2 gives 0.6.
void ZQMusicVolumeController::SetPresentationGain(float g) { presentationGain = std::isfinite(g) ? g : 1.0f; }

void ZQMusicVolumeController::ApplyMasterVolume() {
  eng::AudioListener::SetVolume(Clamp01(MasterVolume01() * presentationGain));
}

void ZQMusicVolumeController::ApplyPlazaVolume(eng::AudioSource* source, float baseVolume) {
  if (source) source->volume = Clamp01(baseVolume) * Volume01();
}

void ZQMusicVolumeController::Install() {
  if (instance || !eng::Engine::FindObjectsOfType<ZQMusicVolumeController>(true).empty()) return;
  auto* go = eng::GameObject::Create(ObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQMusicVolumeController>();
}

void ZQMusicVolumeController::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(this);
    return;
  }
  instance = this;
  if (!gameObject()->parent()) eng::Engine::current().DontDestroyOnLoad(gameObject());
  ApplyMasterVolume();
  sceneListener_ = eng::Engine::current().AddSceneLoadedListener(
      [this](const std::string&, eng::LoadSceneMode mode) { OnSceneLoaded(mode == eng::LoadSceneMode::Single); });
}

void ZQMusicVolumeController::OnDestroy() {
  if (sceneListener_ >= 0)
    if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  sceneListener_ = -1;
  if (instance == this) instance = nullptr;
}

void ZQMusicVolumeController::LateUpdate() {
  ApplyMasterVolume();
  ApplyMusicVolumes();
}

void ZQMusicVolumeController::ApplyMusicVolumes() {
  MusicManager* music = MusicManager::main;
  if (!music) return;
  const float now = eng::Time::unscaledTime();
  // The source list is rebuilt when the music manager changes or RefreshSeconds have passed, so a
  // source added in between is scaled a little late.
  if (cachedMusicManager.get() != music || now >= nextMusicSourceRefresh) {
    cachedMusicManager = music;
    cachedMusicSources.clear();
    for (eng::AudioSource* s : music->gameObject()->GetComponents<eng::AudioSource>()) cachedMusicSources.emplace_back(s);
    nextMusicSourceRefresh = now + RefreshSeconds;
  }
  const float scale = Volume01();
  for (const auto& h : cachedMusicSources) {
    eng::AudioSource* s = h.get();
    if (!s || s->pendingDestroy()) continue;
    auto it = musicStates.find(s);
    // The map is keyed by address, which a new source can reuse after an old one is destroyed; the
    // handle tells them apart and starts a new record.
    if (it == musicStates.end() || it->second.first.get() != s)
      it = musicStates.insert_or_assign(s, std::make_pair(h, VolumeState{s->volume, -1})).first;
    // With raw 0.8 and scale 0.5, 0.4 is written. Next frame 0.4 is read, matches applied, and 0.8
    // is scaled again rather than 0.4 becoming 0.2. If the game wrote 0.6 meanwhile, that becomes
    // raw and 0.3 is written.
    VolumeState& st = it->second.second;
    float v = s->volume;
    // Untouched since we scaled it: the game's own value is still the raw one.
    if (st.applied >= 0 && std::fabs(v - st.applied) < kSame) v = st.raw;
    else st.raw = v;
    st.applied = Clamp01(v * scale);
    s->volume = st.applied;
  }
}

void ZQMusicVolumeController::RestoreRawVolumes() {
  for (auto& [key, entry] : musicStates) {
    eng::AudioSource* s = entry.first.get();
    VolumeState& st = entry.second;
    if (s && st.applied >= 0 && std::fabs(s->volume - st.applied) < kSame) s->volume = st.raw;
    // A negative applied marks the source as unscaled, so the next pass takes its volume as raw.
    st.applied = -1;
  }
}

void ZQMusicVolumeController::PrepareMusicSources(MusicManager*) {
  if (instance) instance->RestoreRawVolumes();
}

void ZQMusicVolumeController::OnSceneLoaded(bool single) {
  // Must come before musicStates is cleared below, since the raw values live only there.
  RestoreRawVolumes();
  if (single) presentationGain = 1;
  ApplyMasterVolume();
  cachedMusicManager = {};
  nextMusicSourceRefresh = 0;
  musicStates.clear();
}
