/*
 * Runs the fight as a layer over SpiderHandler, which does the moving: this component changes the
 * crawler's tuning and the player's state. A check about once a second handles the distance bands
 * first and the health stages after, while the render callback turns health into a wound display.
 * Destruction clears the player's horror and pays the reward if health and distance say the
 * creature was killed close by.
 */
#include "creatures/ElderThornbackBehaviour.h"

#include <algorithm>

#include "additions/SteamManager.h"
#include "body/Body.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "creatures/SpiderHandler.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerCamera.h"
#include "run/MusicManager.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

float ElderThornbackBehaviour::maxDistance = 45;

namespace {
const bool kRegistered = [] {
  // Check reads the distance from a static that outlives a scene, so a reset returns it to its
  // default.
  eng::Statics::RegisterReset("ElderThornbackBehaviour", [] { ElderThornbackBehaviour::maxDistance = 45; });
  return true;
}();
}  // namespace

void ElderThornbackBehaviour::Start() {
  me = GetComponent<SpiderHandler>();
  build = GetComponent<BuildingEntity>();
  if (auto* sr = GetComponent<eng::SpriteRenderer>()) {
    // A private copy: the progress value written later would otherwise show on each renderer
    // sharing the material.
    mat = std::make_shared<eng::Material>(*sr->sharedMaterial());
    // The game's destruction shader, named for the New mode's profile.
    if (auto shader = eng::Shader::Find("Shader Graphs/ProgressiveDestructShader")) {
      mat->SetShader(shader);
      mat->name = "ThornbackMaterial";
    }
    sr->SetSharedMaterial(mat);
  }
  if (WorldGeneration* w = WorldGeneration::world)
    w->GenerateBlockCircle(hazard::Pos2(transform()), kClearRadius, 0, 1, 1, true, true, false);
  timeChecked = eng::Time::time();
}

void ElderThornbackBehaviour::Update() {
  const float now = eng::Time::time();
  // Gains in Check, such as the point of stamina, are therefore per second and not per frame.
  if (now - timeChecked < 1) return;
  timeChecked = now;
  Check();
}

void ElderThornbackBehaviour::Check() {
  if (!me || !build) return;
  Body* p = hazard::PlayerBody();
  const float d = hazard::DistanceToPlayer(transform());
  const float D = maxDistance;
  // Two bands: with the default 45, the full effect reaches to 45 units and the weaker one from
  // there to 101.25.
  if (p && d < D) {
    if (p->sleeping) p->WakeUp();
    p->energy = std::max(p->energy, 15.0f);
    p->adrenaline = 50;
    me->droneToPlay = build->health() < kStageOneHealth ? 15 : 10;
    me->PlayThreatMusic();
    p->horrifiedLevel = 100;
    p->stamina += 1;
    if (stage >= 1) p->focusedLevel = 100;
  } else if (p && d < 2.25f * D) {
    p->adrenaline = 100;
    p->horrifiedLevel = std::max(p->horrifiedLevel, 50.0f);
    if (p->sleeping) {
      p->WakeUp();
      p->energy = std::max(p->energy, 10.0f);
    }
  }
  // The stage number makes each boost apply once, since the multipliers would otherwise compound
  // with every check.
  if (build->health() < kStageOneHealth && stage == 0) {
    stage = 1;
    me->legSpeed += 1;
    me->moveForce *= 1.35f;
    me->moveWaitTime = me->moveWaitTime * 0.6f;
    me->retreatMoveTime = 4;
    me->droneToPlay = 15;
    if (MusicManager* music = MusicManager::main) {
      music->StopDrone(10);
      music->StartDrone(15);
    }
    me->PlayThreatMusic();
  }
  // Tested after the first stage and not instead of it, so a drop from 4000 to 2000 between checks
  // runs both at once: move force ends at 1.35 * 1.25 = 1.6875 times and wait time at 0.3 times
  // the starting value.
  if (build->health() < kStageTwoHealth && stage == 1) {
    stage = 2;
    me->legSpeed += 1;
    me->moveForce *= 1.25f;
    me->moveWaitTime = me->moveWaitTime * 0.5f;
    me->retreatHealth = 0;
    me->retreatMoveTime = 4;
    me->lookForceMult *= 1.8f;
  }
}

void ElderThornbackBehaviour::OnWillRenderObject() {
  if (!build) return;
  // Maps full health to 0 and no health to 8. At 3000 it gives 4, so k below is 0.5 and the tint
  // is green 0.725 and blue 0.7.
  const float progress = (kFullHealth - build->health()) / kFullHealth * 8;
  if (mat) mat->SetFloat("_Progress", progress);
  // The renderer draws no wound shader: the wounds darken the hide toward raw red.
  if (auto* sr = GetComponent<eng::SpriteRenderer>()) {
    const float k = std::clamp(progress / 8, 0.0f, 1.0f);
    sr->color = {1, 1 - 0.55f * k, 1 - 0.6f * k, 1};
  }
}

void ElderThornbackBehaviour::OnDestroy() {
  Body* p = hazard::PlayerBody();
  if (!p) return;
  // Comes before the kill test, so the horror ends however the creature goes.
  p->horrifiedLevel = 0;
  // Killed, not merely gone with the layer: its record breaks below half a point, so a last blow
  // that leaves 0.3 counts as the kill it is.
  if (!build || !(build->health() < BuildingEntity::kBreakBelow) ||
      !(hazard::DistanceToPlayer(transform()) < maxDistance))
    return;
  p->happiness += 40;
  p->caffeinated += 600;
  if (MusicManager::main) MusicManager::main->StopDrone(15);
  Sound::Play("music/thornbackDefeat", hazard::Pos2(transform()), true, false, nullptr, 1, 1, true, true);
  if (MusicManager::main) MusicManager::main->StopSong();
  if (PlayerCamera::main) PlayerCamera::main->threatMusicTime = 0;
  SteamManager::TryUnlockAchievement("TOPOFTHEFOODCHAIN", false);
}
