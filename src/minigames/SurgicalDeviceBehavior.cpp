/*
 * Answers a use of the device with either a denial sound or a new cargo minigame, depending on the
 * lab script's flag.
 */
#include "minigames/SurgicalDeviceBehavior.h"

#include <memory>

#include "body/Body.h"
#include "creatures/EndLabScript.h"
#include "minigames/CargoMinigame.h"
#include "minigames/MinigameBase.h"
#include "player/PlayerCamera.h"

void SurgicalDeviceBehavior::Awake() {
  HandleMessage("OnUse", [this](const std::any&) { OnUse(); });
}

void SurgicalDeviceBehavior::OnUse() {
  PlayerCamera* cam = PlayerCamera::main;
  // A missing lab script counts as a refusal.
  if (!EndLabScript::instance || !EndLabScript::instance->canStartSurgery) {
    if (cam) cam->PlayUISound(PlayerCamera::UISoundType::Deny, 1);
    return;
  }
  Body* body = cam ? cam->body : nullptr;
  // Without a body or a host the use passes silently.
  if (!body || !MinigameBase::main) return;
  MinigameBase::main->StartMinigame(std::make_unique<CargoMinigame>(body->limb(Body::LimbNum::DownTorso)), nullptr);
}
