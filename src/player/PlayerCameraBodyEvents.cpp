// What the body's events ask of the player controller: the health panel
// (the brain flash is in PlayerCameraSequences.cpp, the crafting panel in
// PlayerCameraCrafting.cpp).
#include <array>

#include "body/Body.h"
#include "body/WoundView.h"
#include "body/BodyServices.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

namespace {
// Interface sounds: flat at the origin, no pitch variation, no reverb, outside the mixer.
void PlayFlatSound(const char* clip, float pitch, float volume = 1) {
  body_services::SoundRequest r = body_services::SoundFlat(volume);
  r.pitch = pitch;
  body_services::PlaySound(clip, r);
}

bool CutsceneRunning() { return WorldGeneration::world && WorldGeneration::world->cutsceneActive; }
}  // namespace

void PlayerCamera::ToggleWoundView(bool sound) {
  if (CutsceneRunning() || !body || !body->alive() || !woundView) return;
  const bool opening = !woundView->activeSelf();
  if (opening && (!body->conscious() || radialOpen)) {
    radialOpen = false;
    return;
  }
  if (craftingPanel) craftingPanel->SetActive(false);
  if (sound) PlayFlatSound(opening ? "healthpanelon" : "close", 1);
  if (opening && WoundView::view && WoundView::view->workoutList) WoundView::view->workoutList->SetActive(false);
  woundView->SetActive(opening);
  if (mainView) mainView->SetActive(!opening);
  if (WoundView::view) {
    WoundView::view->UpdateView();
    WoundView::view->timeOpen = 0;
  }
}

