#pragma once
// The pressure mine: pressed by any moving physical object while the player is
// within 50 units, it clicks and explodes 0.8 s later; a mine shot or blown up
// explodes too. One blast per mine.
#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

class BuildingEntity;

class MineScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "landmine";
  static constexpr float kFuse = 0.8f;
  static constexpr float kArmRange = 50;

  float timeSincePressed = 0;
  bool pressed = false;
  eng::SpritePtr pressedSprite;
  BuildingEntity* build = nullptr;
  bool exploded = false;

  static void RegisterTemplates();

  void Awake() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
  void OnDestroy() override;

 private:
  void Explode();
};
