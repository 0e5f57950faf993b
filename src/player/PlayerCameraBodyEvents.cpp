// What the body's events ask of the player controller: the time scale, the
// health and crafting panels, the sound-cannon warning and the brain flash.
#include <array>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

namespace {
struct SpeedRow {
  float scale;
  float switchPitch;  // 0: the mode never sounds
};
constexpr std::array<SpeedRow, 7> kSpeeds{{{1, 0.8f}, {5, 1.1f}, {20, 1.5f}, {25, 0}, {3.5f, 0}, {0.16f, 0}, {0, 0}}};

// Interface sounds: flat at the origin, no pitch variation, no reverb, outside the mixer.
void PlayUISound(const char* clip, float pitch, float volume = 1) {
  body_services::SoundRequest r = body_services::SoundFlat(volume);
  r.pitch = pitch;
  body_services::PlaySound(clip, r);
}

bool CutsceneRunning() { return WorldGeneration::world && WorldGeneration::world->cutsceneActive; }
}  // namespace

void PlayerCamera::SetTimeScale(SpeedType speed, bool switchSound, bool force) {
  if (!force && body && body->forceNoMovement) return;
  curTimeScale = speed;
  const auto i = static_cast<size_t>(speed);
  if (i >= kSpeeds.size()) return;
  eng::Time::SetTimeScale(kSpeeds[i].scale);
  if (switchSound && kSpeeds[i].switchPitch > 0)
    PlayUISound("time", kSpeeds[i].switchPitch);
}

void PlayerCamera::ToggleWoundView(bool sound) {
  if (CutsceneRunning() || !body || !body->alive() || !woundView) return;
  const bool opening = !woundView->activeSelf();
  if (opening && (!body->conscious() || radialOpen)) {
    radialOpen = false;
    return;
  }
  if (craftingPanel) craftingPanel->SetActive(false);
  if (sound) PlayUISound(opening ? "healthpanelon" : "close", 1);
  woundView->SetActive(opening);
}

void PlayerCamera::OpenCraftScreen() {
  if (HealthPanelOpen() || (body && !body->alive()) || CutsceneRunning()) return;
  radialOpen = false;
  if (craftingPanel) craftingPanel->SetActive(!craftingPanel->activeSelf());
}

void PlayerCamera::WarnSoundCannon(eng::Vector2 pos) {
  soundCannonPos = pos;
  soundCannonWarnTime = 5;
}

eng::Routine PlayerCamera::FlashBrain() {
  SetTimeScale(SpeedType::Normal, true, false);
  co_await eng::EndOfFrame();
  PlayUISound("lobotomy", 1, 0.65f);
  co_await eng::WaitRealSeconds(eng::Random::Range(0.75f, 2.5f));
}
