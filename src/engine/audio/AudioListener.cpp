#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

namespace eng {
namespace {
struct ListenerState {
  float volume = 1;
  bool pause = false;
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
void AudioListener::SetVolume(float v) { L().volume = std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }
bool AudioListener::pause() { return L().pause; }
void AudioListener::SetPause(bool on) { L().pause = on; }

Vector3 AudioListener::Position() {
  if (!Engine::currentOrNull()) return {};
  for (auto* l : Engine::FindObjectsOfType<AudioListener>())
    if (l->isActiveAndEnabled()) return l->transform().position();
  return {};
}

}  // namespace eng
