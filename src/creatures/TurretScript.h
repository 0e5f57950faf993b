#pragma once
// The wall-mounted turret trap: it watches along its barrel for a warm body, beeps,
// fires once after half a second, reloads after 15 s and explodes once it has
// been damaged below 350 health.
#include <memory>

#include "items/GunShot.h"
#include "engine/core/Component.h"

class BuildingEntity;
namespace eng {
class Light2D;
class Sprite;
class SpriteRenderer;
class Transform;
}  // namespace eng

class TurretScript : public eng::Component {
 public:
  static constexpr const char* kTracerTemplate = GunShot::kTracerTemplate;
  static constexpr const char* kTemplate = "Special/WallTurret";
  static constexpr float kRange = GunShot::kRange;
  static constexpr float kExplodeBelow = 350;

  bool didBeep = false;
  float beepTime = 0;
  bool didShoot = false;
  eng::Light2D* fireLight = nullptr;
  eng::Transform* barrel = nullptr;
  std::shared_ptr<eng::Sprite> normSprite, fireSprite;
  eng::SpriteRenderer* lightSprite = nullptr;
  eng::SpriteRenderer* spr = nullptr;
  BuildingEntity* build = nullptr;
  float explodeCount = 0;
  bool didcountsound = false;
  float shotPowerMultiplier = 1;

  float timeSinceFired() const { return timeSinceFired_; }
  void SetTimeSinceFired(float t) { timeSinceFired_ = t; }

  // Every shooter's name for the one resolver, GunShot::Fire.
  static void Shoot(const FireInfo& info);
  // The tracer and the wall turret templates (a code-built turret with its barrel and lamp).
  static void RegisterTemplates();
  // The turret's facing: its right axis times the sign of its horizontal scale.
  eng::Vector2 Facing() const;

  void Awake() override;
  void Update() override;

 private:
  float timeSinceFired_ = 999;
  void Look();
};
