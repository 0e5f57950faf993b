#pragma once
// A swollen sack of the crimson layer: once its health falls below 140 it
// bursts (when next drawn), spilling red sludge and splattering a player nearby.
#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

class BuildingEntity;

class PusSackScript : public eng::Component {
 public:
  static constexpr float kBreakBelow = 140;
  static constexpr float kReach = 8;
  static constexpr uint8_t kRedSludge = 7;

  eng::SpritePtr breakSprite;
  bool broke = false;
  BuildingEntity* build = nullptr;

  void Start() override;
  void OnWillRenderObject() override;
  void Break();
};
