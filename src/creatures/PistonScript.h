#pragma once
// A piston in a floor, wall or ceiling: its head shoots out and back every
// 1..2.5 s while the player is conscious, launching what stands on it; a wall
// piston going out knocks down a player in its crush zone, and the ceiling one
// (the skull crusher) also slams the head it finds there.
#include "engine/core/Component.h"

namespace eng { class Collider2D; class Rigidbody2D; class SpriteRenderer; }
class Body;

class PistonScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "piston";
  static constexpr const char* kLeftTemplate = "pistonleft";
  static constexpr const char* kRightTemplate = "pistonright";
  static constexpr const char* kCeilingTemplate = "skullcrusher";
  static constexpr float maxUp = 4;
  static constexpr float velocity = 60;

  eng::Rigidbody2D* piston = nullptr;
  eng::Collider2D* overlap = nullptr;
  eng::SpriteRenderer* rend = nullptr;
  bool up = false;
  float delay = 0;
  float desiredDelay = 1;
  float mountAngle = 0;  // the wall pistons' turn from a floor piston
  bool crushesHead = false;

  static void RegisterTemplates();
  void Start() override;
  void Update() override;

 private:
  float HeadHeight() const;
  void CrushHead(Body& b);
};
