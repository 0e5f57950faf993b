/*
 * Polls the player's body each frame until it has the cargo, then switches the prompts, adds
 * sparks and latches didReady. The OnUse message arrives separately: before the latch it only
 * makes the player remark on the pod, after it the first use starts world regeneration.
 */
#include "world/CargoDrillPod.h"

#include <any>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "core/Utils.h"
#include "creatures/Talker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "items/UsableObject.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

namespace {
Body* PlayerBody() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }
}  // namespace

void CargoDrillPod::Awake() {
  HandleMessage("OnUse", [this](const std::any&) { OnUse(); });
}

void CargoDrillPod::Start() {
  if (!bld) bld = GetComponent<BuildingEntity>();
}

void CargoDrillPod::Update() {
  if (didReady) return;
  Body* b = PlayerBody();
  // didReady is still unset here, so a missing camera or body only means another try next frame.
  if (!b || !b->hasCargo) return;
  if (auto* u = GetComponent<UsableObject>()) {
    u->toggleString = Locale::GetOther("finaltravel");
    u->didLangString = true;  // keeps a later first frame from writing the examine prompt back
  }
  if (bld) {
    bld->skipDescriptionSet = true;
    bld->description = Locale::GetBuilding("highpowereddrillpoddsc2");
  }
  if (eng::GameObject* sparks = Utils::Create("Special/Tesla", &transform()))
    sparks->transform().SetLocalScale({2, 2, 2});
  // Latched last, after which Update returns at once, so the sparks are created a single time.
  didReady = true;
}

void CargoDrillPod::OnUse() {
  Body* b = PlayerBody();
  if (!didReady) {
    if (b && b->talker) b->talker->Talk(Locale::GetCharacter("endpodexamine"), nullptr, false, false);
    return;
  }
  if (started) return;
  // Set before the routine starts, so using the pod again cannot launch a second regeneration.
  started = true;
  if (WorldGeneration* w = WorldGeneration::world) w->StartRoutine(w->RegenerateWorld(false));
  const eng::Vector3 p = transform().position();
  Sound::Play("drillpoduse", {p.x, p.y}, true, false, nullptr, 1, 1, true);
}
