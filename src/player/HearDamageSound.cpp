/*
 * Plays one looping, non-positional source on its own child object, setting its volume from the
 * body every frame and starting or stopping the clip as that volume leaves or reaches zero.
 */
#include "player/HearDamageSound.h"

#include <algorithm>

#include "body/Body.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "player/PlayerCamera.h"

HearDamageSound* HearDamageSound::Create(eng::GameObject* parent) {
  auto* go = eng::GameObject::Create("HearDamageSound", parent);
  auto* src = go->AddComponent<eng::AudioSource>();
  src->clip = eng::AudioClip::Load(kClip);
  src->loop = true;
  src->playOnAwake = false;
  src->spatialBlend = 0;
  src->volume = 0;
  return go->AddComponent<HearDamageSound>();
}

float HearDamageSound::Volume(const Body& b) {
  if (!b.alive()) return 0;
  // The worse of two fractions wins: hearing loss 30 gives 0.3 and brain health 40 gives 0.6, so
  // the volume is 0.6.
  return std::max(b.hearingLoss * 0.01f, 1 - b.brainHealth * 0.01f);
}

void HearDamageSound::Start() {
  if (!source) source = GetComponent<eng::AudioSource>();
}

void HearDamageSound::Update() {
  Body* b = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  if (!source || !b) return;
  source->volume = Volume(*b);
  // The isPlaying checks keep Play from restarting the loop every frame.
  if (source->volume > 0 && !source->isPlaying()) source->Play();
  else if (source->volume <= 0 && source->isPlaying()) source->Stop();
}
