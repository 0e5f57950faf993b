#pragma once
// A gun hanging from a ceiling: it tracks the player below it, in its line of
// sight and moving fast (or always, for the watchful variant), and fires one
// shot through the shared resolver once its suspicion has built for 0.7 s.
// Its lights, hum and muzzle light show how close it is to firing. It acts only
// while on screen.
#include "engine/core/Component.h"
#include "engine/core/Curve.h"

class BuildingEntity;
namespace eng {
class AudioSource;
class Light2D;
class SpriteRenderer;
class Transform;
}  // namespace eng

class CeilingTurret : public eng::Component {
 public:
  static constexpr const char* kTemplate = "ceilingturret";
  static constexpr const char* kWatchfulTemplate = "ceilingturretwatchful";
  static constexpr float kSeeSpeed = 15;
  static constexpr float kFireSuspicion = 0.7f;

  eng::Transform* upperGun = nullptr;
  eng::Transform* lowerGun = nullptr;
  BuildingEntity* build = nullptr;
  eng::SpriteRenderer* lights = nullptr;
  float gunVelocity = 0;
  float gunAngle = 0;
  float desiredAngle = 0;
  float timeSawMovement = 0;
  float timeSinceShot = 10;
  eng::AnimationCurve barrelAnimCurve;
  bool alwaysSee = false;
  eng::AudioSource* source = nullptr;
  eng::Light2D* openLight = nullptr;

  static void RegisterTemplates();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnBecameInvisible() override;

 private:
  void Act(float dt);
  void Fire();
  void StopHum();
};
