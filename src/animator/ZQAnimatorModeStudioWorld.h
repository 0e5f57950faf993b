#pragma once
// Turns the run scene into the empty studio: waits for the player's body,
// stops the layer's loading display, moves the body to the studio's spot,
// hides every sprite and tile picture and switches off every solid collider
// that is not the body's, frames the camera and opens the studio screen.
#include <array>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class Body;
class Limb;
namespace eng {
class Rigidbody2D;
class Transform;
}

class ZQAnimatorModeStudioWorld : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Animator Empty Studio";
  static constexpr float kBodyWait = 12;  // seconds of unscaled time
  static constexpr float kBodyX = 0, kBodyY = -3.45f;
  static constexpr float kMinCameraSize = 8;

  Body* body = nullptr;
  int framesWaited = 0;
  bool setupFinished = false;

  static void Install();

  void Start() override;
  void MoveBodyTo(float x, float y);
  static void AddLimbs(const Limb* const* limbs, size_t count, std::unordered_set<eng::Rigidbody2D*>& set);
  bool IsBodyPart(const eng::Transform* t) const;
  static bool IsLimbPart(const eng::Transform* t, const Limb* const* limbs, size_t count);
  void HideWorldExceptBody();

 private:
  eng::Routine Setup();
};
