/*
 * Answers the "OnUse" message by looking through the player's items for a blood sample, draining
 * it, and switching the terminal and nearby matching doors to the background.
 */
#include "creatures/BioTerminalScript.h"

#include "body/Body.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "items/Item.h"
#include "player/PlayerCamera.h"
#include "substances/WaterContainerItem.h"
#include "world/BuildingEntity.h"

void BioTerminalScript::Awake() {
  HandleMessage("OnUse", [this](const std::any&) { OnUse(); });
}

void BioTerminalScript::Start() { building = GetComponent<BuildingEntity>(); }

void BioTerminalScript::OnUse() {
  PlayerCamera* pc = PlayerCamera::main;
  Body* body = pc ? pc->body : nullptr;
  if (!body) return;
  // The whole sample must come from one container.
  WaterContainerItem* source = nullptr;
  // Takes the first container that holds enough. Two with 60 each are refused, although together
  // they hold 120.
  for (Item* item : body->GetAllItemsThorough()) {
    auto* w = item ? item->GetComponent<WaterContainerItem>() : nullptr;
    if (w && w->AmountOf("redblood") >= kSample) {
      source = w;
      break;
    }
  }
  // Refusal comes before anything is drained or changed, so a failed use costs nothing.
  if (!source) {
    pc->PlayUISound(PlayerCamera::UISoundType::Deny, 1);
    return;
  }
  source->Drain(source->CalculateDrainSingleLiquid("redblood", kSample));
  // The check lets a terminal without a BuildingEntity still open the doors.
  if (building) building->Backgroundify();
  const eng::Vector2 at = hazard::Pos2(transform());
  Sound::Play("beep", at);
  for (eng::Collider2D* c : eng::Physics2D::OverlapCircleAll(at, kDoorReach))
    if (auto* door = c->GetComponent<BuildingEntity>(); door && door->id == kDoorId) door->Backgroundify();
}
