/*
 * Routes the use of a locked object to one of three ways of opening it. Install copies the
 * settings from JSON, Awake subscribes to the OnUse message, and OnUse picks the way and passes
 * the object's BuildingEntity to the minigame as its target.
 */
#include "minigames/Openable.h"

#include <memory>

#include "body/Body.h"
#include "engine/core/GameObject.h"
#include "items/Item.h"
#include "minigames/KeypadMinigame.h"
#include "minigames/LockpingMinigame.h"
#include "minigames/MinigameBase.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

Openable* Openable::Install(eng::GameObject* go, const eng::json& def) {
  if (!go || !def.is_object()) return nullptr;
  auto* o = go->AddComponent<Openable>();
  o->instantOpen = def.value("instantOpen", false);
  o->isKeypad = def.value("keypad", false);
  if (def.contains("anglePrecision") && def["anglePrecision"].is_number())
    o->lockpickAnglePrecision = def["anglePrecision"].get<float>();
  o->code = def.value("code", std::string());
  return o;
}

void Openable::Awake() {
  HandleMessage("OnUse", [this](const std::any&) { OnUse(); });
}

void Openable::OnUse() {
  auto* build = GetComponent<BuildingEntity>();
  if (!build) return;
  if (instantOpen) {
    // Decided before the host is looked at, so it works even while a minigame is running.
    build->SetHealth(0);
    return;
  }
  if (!MinigameBase::main || MinigameBase::main->running()) return;
  if (isKeypad) {
    if (code.empty()) code = KeypadMinigame::GenerateCode();
    MinigameBase::main->StartMinigame(std::make_unique<KeypadMinigame>(build, code), nullptr);
    return;
  }
  Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  Item* kit = nullptr;
  // A kit is no help to a player who cannot work out how to use it.
  if (body && (!body->FindByIdThorough("lockpickingkit", kit) || body->skills.INT <= 9)) kit = nullptr;
  // The run setting scales the object's own precision: the default 5 at a setting of 0.5 gives
  // 2.5. Without a world the value is used as it is.
  const float scale = WorldGeneration::world ? WorldGeneration::GetRunSettingFloat("lockpickprecision") : 1.0f;
  MinigameBase::main->StartMinigame(std::make_unique<LockpingMinigame>(build, lockpickAnglePrecision * scale), kit);
}
