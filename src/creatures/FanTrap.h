#pragma once
// A wall or floor fan: two blades turn in depth, and each time a blade passes in
// front or behind, it strikes what lies along it (objects, items, blocks,
// bodies), losing speed and possibly the blade. A fan whose block goes flies
// off like a propeller.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BuildingEntity;
namespace eng { class AudioSource; class Rigidbody2D; class SpriteRenderer; }

class FanTrap : public eng::Component {
 public:
  static constexpr const char* kTemplate = "fan";
  static constexpr float kReach = 6.5f;

  eng::SpriteRenderer *fan1 = nullptr, *fan2 = nullptr;
  std::array<bool, 2> front{true, true};
  float fanProgress = 0;
  float spinSpeed = 0, desiredSpinSpeed = 0;
  eng::AudioSource* src = nullptr;
  eng::SpriteRenderer* spr = nullptr;
  float speedMult = 1;
  bool dislodged = false;
  BuildingEntity* bld = nullptr;
  eng::Rigidbody2D* rb = nullptr;

  static void RegisterTemplates();
  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void Strike(int blade, eng::SpriteRenderer& r);
  void BreakBlade(eng::SpriteRenderer& r);
  void Recoil(eng::Vector2 d, float r);
};
