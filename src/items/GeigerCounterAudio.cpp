/*
 * Maps the camera's irradiateIntensity to one of six loops on each frame and plays it while the
 * counter is on. Fill loads the loops ahead of use, Start finds or adds the source, and Update
 * does the rest.
 */
#include "items/GeigerCounterAudio.h"

#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "items/BatteryItem.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"

// The two ends are tested first; between them the first limit above i wins, so 0.3 gives 2.
int GeigerCounterAudio::GetClipIndex(float i) {
  if (i <= 0.01f) return 0;
  if (i >= 1) return 5;
  if (i < 0.15f) return 1;
  if (i < 0.4f) return 2;
  if (i < 0.7f) return 3;
  return 4;
}

void GeigerCounterAudio::Fill(GeigerCounterAudio* counter) {
  if (!counter) return;
  for (size_t i = 0; i < counter->radiationClips.size(); ++i)
    counter->radiationClips[i] = eng::AudioClip::Load("Sounds/geiger" + std::to_string(i));
}

void GeigerCounterAudio::Start() {
  audioSource = GetComponent<eng::AudioSource>();
  if (!audioSource) audioSource = gameObject()->AddComponent<eng::AudioSource>();
  audioSource->loop = true;
  audioSource->playOnAwake = false;
  item = GetComponent<Item>();
  if (item) item->decayMultiplier = active ? 1.0f : 0.0f;
}

void GeigerCounterAudio::Update() {
  auto* battery = GetComponent<BatteryItem>();
  // An empty battery clears the switch itself, so charging it again does not by itself turn the
  // counter back on.
  if (!battery || !battery->hasCharge()) active = false;
  if (!audioSource) return;
  if (!active) {
    if (audioSource->isPlaying()) audioSource->Stop();
    return;
  }
  const float intensity = PlayerCamera::main ? PlayerCamera::main->irradiateIntensity : 0.0f;
  const auto& clip = radiationClips[static_cast<size_t>(GetClipIndex(intensity))];
  // Starting playback on a change of clip, not on each frame, keeps the loop from being stuck at
  // its beginning.
  if (audioSource->clip != clip) {
    audioSource->clip = clip;
    audioSource->Play();
  } else if (!audioSource->isPlaying()) {
    audioSource->Play();
  }
}
