/*
 * Holds the master volume, the pause flag and the list of enabled listeners, from which Position()
 * picks the point sounds are heard from. The list stores raw pointers, so OnDisable and OnDestroy
 * must take out what OnEnable put in.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

namespace eng {
namespace {
struct ListenerState {
  float volume = 1;
  bool pause = false;
  std::vector<AudioListener*> enabled;  // in the order they were enabled
};
ListenerState& L() {
  static ListenerState s;
  static bool registered = [] {
    Statics::RegisterReset("eng::AudioListener", [] { s = ListenerState{}; });
    return true;
  }();
  (void)registered;
  return s;
}
}  // namespace

float AudioListener::volume() { return L().volume; }
// 1.5 becomes 1, and a value that is not finite gives full volume.
void AudioListener::SetVolume(float v) { L().volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }
bool AudioListener::pause() { return L().pause; }
void AudioListener::SetPause(bool on) { L().pause = on; }

Vector3 AudioListener::Position() {
  if (!Engine::currentOrNull()) return {};
  // The earliest enabled listener that is still active wins.
  for (auto* l : L().enabled)
    if (l->isActiveAndEnabled()) return l->transform().position();
  return {};
}

void AudioListener::OnEnable() {
  auto& v = L().enabled;
  if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}
void AudioListener::OnDisable() { std::erase(L().enabled, this); }
// Erasing an absent pointer does nothing, so this may follow OnDisable.
void AudioListener::OnDestroy() { std::erase(L().enabled, this); }

}  // namespace eng
