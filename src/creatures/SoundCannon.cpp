/*
 * Runs a one-shot sonic trap from the per-frame update. While neither charging nor spent is set,
 * the cannon polls for the player. A sighting sets charging, which lets the timer run and the dish
 * turn until Blast is called with the player's current position. Losing sight of the player does
 * not stop a charge, because cover is tested again only when the blast goes off.
 */
#include "creatures/SoundCannon.h"

#include <algorithm>

#include "body/Body.h"
#include "body/Limb.h"
#include "body/ZQDirectDeathCauseTracker.h"
#include "core/Sound.h"
#include "creatures/HazardKit.h"
#include "creatures/Talker.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerCamera.h"
#include "port/touch/ZQHaptics.h"
#include "substances/LiquidAffect.h"
#include "world/BuildingEntity.h"
#include "world/FluidManager.h"
#include "world/WorldGeneration.h"
#include "world/PopulationTable.h"

namespace {
void PlayFlat(const char* name, eng::Vector2 at) { Sound::Play(name, at, true, true, nullptr, 1, 1, false, true); }
}  // namespace

bool SoundCannon::CanSeePos(eng::Vector2 p) const { return hazard::LineClear(hazard::Pos2(transform()), p, &transform()); }

void SoundCannon::Update() {
  const float dt = eng::Time::deltaTime();
  WorldGeneration* w = WorldGeneration::world;
  Body* body = hazard::PlayerBody();
  const eng::Vector2 here = hazard::Pos2(transform());
  checkTime -= dt;
  // checkTime goes on falling while the other conditions fail, so the first look comes in the
  // first frame that meets them all. After that there is one look every half second.
  if (checkTime < 0 && !charging && !spent && w && w->timeSinceFinishedGeneration > 5 && !w->generatingWorld) {
    checkTime = 0.5f;
    if (body && hazard::DistanceToPlayer(transform()) < maxDistance && CanSeePos(hazard::Pos2(body->transform()))) {
      charging = true;
      Sound::Play("sonarcharge", here, true);
      if (PlayerCamera::main) PlayerCamera::main->WarnSoundCannon(here);
    }
  }
  // With no player body the charge pauses here and keeps its chargeTime.
  if (!charging || !body) return;
  const eng::Vector2 p = hazard::Pos2(body->transform());
  chargeTime += dt;
  ZQHaptics::SoundCannonCharge(chargeTime / 5, hazard::DistanceToPlayer(transform()));
  if (transform().childCount() > 0) {
    eng::Transform* dish = transform().GetChild(0);
    const float target = hazard::SignedAngle({0, 1}, p - hazard::Pos2(*dish));
    const float rot = dish->rotation();
    // Closes 4 * dt of the remaining angle, so 8% in a 0.02 s frame. The clamp stops a frame
    // longer than 0.25 s from turning past the player.
    dish->SetRotation(rot + hazard::DeltaAngle(rot, target) * std::clamp(4 * dt, 0.0f, 1.0f));
  }
  if (chargeTime > kChargeSeconds) {
    charging = false;
    // Set before Blast and whatever its outcome, so a blocked shot uses the cannon up as well.
    spent = true;
    Blast(p);
  }
}

void SoundCannon::Blast(eng::Vector2 p) {
  Body* body = hazard::PlayerBody();
  PlayerCamera* cam = PlayerCamera::main;
  if (!body) return;
  const eng::Vector2 here = hazard::Pos2(transform());
  WorldGeneration* w = WorldGeneration::world;
  const bool cannonWet = w && FluidManager::main && FluidManager::main->HasLiquid(w->WorldToBlockPos(here));
  // The blast needs a clear line and both ends in the same medium. Without a world or fluid
  // manager the cannon counts as dry, and a player in water is then out of reach.
  const bool reaches = CanSeePos(p) && cannonWet == body->inWater;
  if (!reaches) {
    PlayFlat("sonarouchblocked", here);
    // A blocked blast still costs 30 consciousness and a short mute, then returns before the
    // hearing, bleeding and limb damage.
    body->eyeScareTime = 4;
    body->consciousness -= 30;
    ZQHaptics::SoundCannonBlast(false, true);
    if (cam) {
      cam->shaker.Shake(200);
      cam->globalMuteTime += 3;
    }
    return;
  }
  const bool under = body->bodyAffect && body->bodyAffect->wasWater;
  ZQDirectDeathCauseTracker::Record(body, "Trap", "Sound cannon", under ? 150.0f : 85.0f,
                                    under ? "underwater sound-cannon blast" : "sound-cannon blast");
  PlayFlat(under ? "sonarmegaouchfixed" : "sonarouch", here);
  if (under) {
    body->hearingLoss = 100;
    body->internalBleeding += 100;
  } else {
    body->hearingLoss += 60;
    body->internalBleeding += eng::Random::Range(20.0f, 30.0f);
  }
  body->happiness -= under ? 10 : 2;
  // Shock is assigned and replaces the old value, while most of the other effects add to what is
  // there.
  body->shock = under ? 100 : 65;
  // The loop below also covers limbs[0], so the head ends with 80 + 40 = 120 pain on land and 140
  // under water.
  if (Limb* head = body->limbs[0]) head->pain = under ? 100 : 80;
  ZQHaptics::SoundCannonBlast(under, false);
  body->brainHealth -= under ? 20 : 5;
  if (cam) {
    cam->shaker.Shake(under ? 3000 : 1000);
    cam->bonusAbber = under ? -70 : -30;
    cam->globalMuteTime += under ? 120 : 30;
  }
  PlayFlat("tinnitus", here);
  body->consciousness -= 69;
  body->eyeCloseTime = 10;
  body->eyeScareTime = 25;
  body->adrenaline += 100;
  body->respiratoryRate = 0;
  for (Limb* l : body->limbs) {
    if (!l) continue;
    l->muscleHealth -= eng::Random::Range(20.0f, 30.0f);
    l->pain += 40;
  }
  if (body->talker) body->talker->Talk("AAAHHHHHH!!!", nullptr, true, true);
}

void SoundCannon::RegisterTemplates() {
  PopulationTable::RegisterTemplate(kTemplate, [](const eng::TemplateContext& ctx) {
    hazard::Shell s = hazard::MakeShell(ctx, "SoundCannon", "soundcannon", 250,
                                        hazard::Picture({
                                            "..dggggd..",
                                            ".dgllllgd.",
                                            "dggggggggd",
                                            "kkkkkkkkkk",
                                        }, {0.5f, 0}));
    s.build->metallic = true;
    s.go->AddComponent<SoundCannon>();
    // Child 0: the dish, which turns toward the player.
    auto* dish = eng::GameObject::Create("Dish", s.go);
    // Update turns GetChild(0), so the dish has to stay the first child.
    dish->transform().SetSiblingIndex(0);
    dish->transform().SetLocalPosition({0, 0.55f, -0.01f});
    auto* sr = dish->AddComponent<eng::SpriteRenderer>();
    sr->sprite = hazard::Picture({
        "dllllllld",
        ".dlgggld.",
        "..dgkgd..",
        "...dgd...",
        "....d....",
    }, {0.5f, 0.1f});
    sr->sortingOrder = 4;
    return s.go;
  });
}
