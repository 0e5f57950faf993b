/*
 * Keeps one looping breath source playing and sets its volume and pitch each frame from the body's
 * state, while two timers in the same update fire the pain and yawn one-shots. Barks and growls
 * start from calls made by other code. The one-shots all go through `Say`, and `Bark` reads the
 * body's `eatTime` to stay quiet while the mouth is busy.
 */
#include "run/PantSound.h"

#include "body/Body.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "world/WorldGeneration.h"

namespace {
// Numbering starts at 1 and a clip that fails to load is skipped, so the list can come back short
// or empty.
std::vector<std::shared_ptr<eng::AudioClip>> Clips(const char* stem, int count) {
  std::vector<std::shared_ptr<eng::AudioClip>> out;
  for (int i = 1; i <= count; ++i)
    if (auto c = eng::AudioClip::Load("Sounds/" + std::string(stem) + std::to_string(i))) out.push_back(std::move(c));
  return out;
}
}  // namespace

void PantSound::Awake() {
  painSounds = Clips("pain", 4);
  barkSounds = Clips("bark", 3);
  yawnSounds = Clips("yawn", 2);
}

void PantSound::Start() {
  source = gameObject()->AddComponent<eng::AudioSource>();
  source->playOnAwake = false;
  source->spatialBlend = 1;
  source->dopplerLevel = 0;
  source->volume = 0;
  source->loop = true;
  if (WorldGeneration::world) source->outputAudioMixerGroup = WorldGeneration::world->soundMixerGroup;
  source->clip = eng::AudioClip::Load(kPantClip);
  source->Play();
  body = GetComponent<Body>();
}

void PantSound::Say(const std::shared_ptr<eng::AudioClip>& clip, bool follow) {
  if (!clip || !body) return;
  const eng::Vector3 p = transform().position();
  Sound::Play(clip, {p.x, p.y}, false, true, follow ? gameObject() : nullptr, 1, body->voicePitch);
}

void PantSound::Update() {
  if (!body || !source) return;
  // The early return also freezes the pain and yawn timers.
  if (!body->conscious()) {
    source->volume = 0;
    return;
  }
  // Above 70 stamina this is below 0, which plays as silence.
  source->volume = body->breathing && !body->inWater ? (70 - body->stamina) * 0.01f : 0.0f;
  if (body->stamina < 40) body->eatTime = 0.5f;
  source->pitch = body->breathing ? body->voicePitch * (1.25f - 0.004f * body->stamina) : body->voicePitch;
  const float dt = eng::Time::deltaTime();
  if (body->averagePain > 20) {
    if (painTime < 0) {
      painTime = eng::Random::Range(30.0f, 50.0f);
      if (!Body::censorPain && !painSounds.empty()) Say(Utils::PickRandom(painSounds), true);
      body->eatTime = 1.2f;
    }
    // At pain 50 the timer loses 5 per second, so a wait of 30 to 50 lasts 6 to 10 seconds.
    painTime -= body->averagePain * 0.1f * dt;
  } else {
    // The timer may run far below zero here, so the next rise above 20 is heard at once.
    painTime -= dt;
  }
  if (body->energy < 35) {
    yawnTime += dt;
    if (yawnTime > 60) {
      // The count then needs 40 to 80 more tired seconds to pass 60.
      yawnTime = eng::Random::Range(-20.0f, 20.0f);
      if (!yawnSounds.empty()) Say(Utils::PickRandom(yawnSounds), true);
      body->eatTime = 2;
    }
  }
}

void PantSound::Bark() {
  if (!body || body->eatTime > 0 || !body->conscious()) return;
  body->eatTime = 0.5f;
  if (!barkSounds.empty()) Say(Utils::PickRandom(barkSounds), false);
}

void PantSound::TryGrowl() {
  if (!body || !body->conscious() || body->charType == 2) return;
  const float mood = body->totalHappiness();
  // A mood of -40 growls with a chance of 0.4.
  if (mood >= -15 || eng::Random::value() >= -mood * 0.01f) return;
  Say(eng::AudioClip::Load("Sounds/growl" + std::to_string(Sound::Picks().Range(1, 13))), true);
}
