#pragma once
// A guard door of the end lab: it lets guards out one after another while the
// player is within its distance band, swinging open and bouncing shut.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class EndLabScript;
namespace eng {
class SpriteRenderer;
}

class GuardSpawner : public eng::Component {
 public:
  static constexpr const char* kTemplate = "Special/GuardDoor";
  // How far below the door's point a guard is let out: the door's point sits
  // this far above its sill.
  static constexpr float kSpawnDrop = 0.75f;

  eng::SpriteRenderer* door = nullptr;
  float openProgress = 5;
  eng::Vector2 openPos{-3.5f, 0};
  float maxDistanceToSpawn = 40;
  float minDistanceToSpawn = 4;
  int guardsToSpawn = 0;
  float minTimeBetweenSpawn = 3;
  float additionalSpawnDelay = 0;
  bool noMelee = false;

  void CreateGuard();
  static void RegisterTemplates();

  void Update() override;
  void LateUpdate() override;
};
