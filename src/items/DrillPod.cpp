/*
 * Turns a repair kit into a working pod, and five unbroken seconds of crouching beside it into a
 * regenerated world. Awake routes the OnUse message to OnUse, which spends the kit and sets
 * working; until then Update counts nothing. Update adds up timeHeld and mirrors it in the
 * camera's action bar, and didTeleport limits the ride to one.
 */
#include "items/DrillPod.h"

#include <any>
#include <cmath>

#include "additions/SteamManager.h"
#include "body/Body.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "items/Item.h"
#include "items/UsableObject.h"
#include "player/PlayerCamera.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

namespace {
Body* PlayerBody() { return PlayerCamera::main ? PlayerCamera::main->body : nullptr; }
eng::Vector2 Flat(const eng::Vector3& p) { return {p.x, p.y}; }
}  // namespace

void DrillPod::Awake() {
  HandleMessage("OnUse", [this](const std::any&) { OnUse(); });
}

void DrillPod::OnUse() {
  Body* b = PlayerBody();
  Item* kit = nullptr;
  if (!b || !b->FindByIdThorough(kRepairKit, kit) || !kit) return;
  eng::Engine::Destroy(kit->gameObject());
  // Only the component is removed, not the pod, so the repaired pod is no longer a usable object
  // that could take a second kit.
  if (auto* u = GetComponent<UsableObject>()) eng::Engine::Destroy(u);
  working = true;
  Sound::Play("drillpodrepair", Flat(transform().position()), false, false);
  if (auto* be = GetComponent<BuildingEntity>()) be->description = Locale::GetBuilding("drillpoddscfixed");
}

void DrillPod::Update() {
  Body* b = PlayerBody();
  PlayerCamera* cam = PlayerCamera::main;
  const eng::Vector3 p = transform().position();
  const eng::Vector3 bp = b ? b->transform().position() : eng::Vector3{};
  if (working && !didTeleport && b && std::fabs(bp.x - p.x) < kReachX && std::fabs(bp.y - p.y) < kReachY &&
      b->crouching) {
    timeHeld += eng::Time::deltaTime();
    if (cam) cam->bonusActionBarTime = timeHeld * 0.2f;  // full after the five seconds
    if (timeHeld > kHoldSeconds) {
      // Set before the world is rebuilt, so the next frame fails the test above and falls into the
      // branch that clears timeHeld.
      didTeleport = true;
      if (cam) cam->bonusActionBarTime = 0;
      SteamManager::TryUnlockAchievement("EXPRESSROUTE", false);
      if (WorldGeneration* w = WorldGeneration::world) {
        w->doPod = true;
        w->StartRoutine(w->RegenerateWorld(true));
      }
      Sound::Play("drillpoduse", Flat(p), true, false, nullptr, 1, 1, true);
    }
  } else if (timeHeld > 0) {
    if (cam) cam->bonusActionBarTime = 0;  // leaving or standing up starts the count again
    timeHeld = 0;
  }
}
