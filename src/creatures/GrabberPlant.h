#pragma once
// A tentacle growing out of the rock: its tip wanders by noise within the
// reach of its chain and slides along the ground; near a conscious player it
// seizes a random limb, drags it about for up to two seconds and lets go, then
// rests until five seconds have passed since the seize.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/noise/Noise.h"

class IKHandle;
namespace eng {
class AudioSource;
class CircleCollider2D;
class Rigidbody2D;
}  // namespace eng

class GrabberPlant : public eng::Component {
 public:
  static constexpr float kGrabDistance = 3.2f;
  static constexpr float kHoldSeconds = 2;
  static constexpr float kRestSeconds = 5;
  static constexpr const char* kTemplate = "grabberplant";
  static constexpr int kSegments = 12;
  static constexpr float kSegmentLength = 0.6f;

  // The plant's object template (chain, its drawing, the loop sound), placed by the layer population.
  static void RegisterTemplates();

  eng::Vector2 tipPos{0, 1};  // in the plant's own space
  eng::Noise moveNoise;
  float randOffset = 0;
  IKHandle* ik = nullptr;
  eng::AudioSource* source = nullptr;
  float grabbedTime = -100;
  eng::Rigidbody2D* grabBody = nullptr;
  std::vector<eng::CircleCollider2D*> cols;

  // The tip in world space.
  eng::Vector2 TipWorld() const;

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
};
