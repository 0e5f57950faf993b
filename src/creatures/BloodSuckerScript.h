#pragma once
// A tendril in a den that latches onto a limb of a body entering its reach and
// drains blood for a moment, then rests. It works only while it is drawn.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Limb;
namespace eng {
class LineRenderer;
}

class BloodSuckerScript : public eng::Component {
 public:
  static constexpr float kLatchSeconds = 1.25f;
  static constexpr float kRestSeconds = 10;
  static constexpr float kLetGoDistance = 12;

  float suckTime = 0;
  Limb* limb = nullptr;
  eng::LineRenderer* line = nullptr;
  eng::Vector2 linePos{};
  float maxRadius = 4;
  int segments = 24;
  float waveSpeed = 6;
  float waveFrequency = 3;
  float pulseStrength = 0.35f;
  float baseWidth = 0.6f;

  // One drawn step of `dt` seconds (what runs just before the sucker is drawn).
  void DrawnStep(float dt);

  void Start() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnWillRenderObject() override;
};
