#pragma once
// A frozen puffball: once its health falls below 150 it bursts, chilling and
// snowing over a player nearby and lifting them off their feet.
#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

class BuildingEntity;

class ColdPuffScript : public eng::Component {
 public:
  static constexpr float kBlowBelow = 150;
  static constexpr float kReach = 8;
  static constexpr const char* kParticle = "Special/ColdPuffParticle";

  bool blown = false;
  eng::SpritePtr openSprite;
  BuildingEntity* build = nullptr;

  void Start() override;
  void Update() override;
  void Blow();
};
