#pragma once
// Turns the run scene into the empty studio: waits for the player's body,
// stops the layer's loading display, moves the body to the studio's spot,
// hides every picture and switches off every solid collider that is not the
// body's, puts an unseen stage under the body, frames the camera level and
// opens the studio screen.
#include <array>
#include <unordered_set>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class Body;
class Limb;
namespace eng {
class GameObject;
class Rigidbody2D;
class Transform;
}

class ZQAnimatorModeStudioWorld : public eng::Component {
 public:
  static constexpr const char* kObjectName = "ZQ Animator Empty Studio";
  static constexpr float kBodyWait = 12;  // seconds of unscaled time
  static constexpr float kLayerWait = 60;
  static constexpr float kBodyX = 0, kBodyY = -3.45f;
  static constexpr float kMinCameraSize = 8;

  Body* body = nullptr;
  int framesWaited = 0;
  bool setupFinished = false;

  static void Install();

  void Start() override;
  // The world keeps switching its chunks' pictures on around the camera; the
  // studio keeps them off, so the stage stays empty.
  void LateUpdate() override;
  void MoveBodyTo(float x, float y);
  static void AddLimbs(const Limb* const* limbs, size_t count, std::unordered_set<eng::Rigidbody2D*>& set);
  bool IsBodyPart(const eng::Transform* t) const;
  static bool IsLimbPart(const eng::Transform* t, const Limb* const* limbs, size_t count);
  // Sprite and tile pictures and solid colliders of everything but the body
  // and the studio's own objects (stage, light, imported pictures) are
  // switched off; run once at the set-up and again every frame after it, as
  // the world brings objects into view.
  void HideWorldExceptBody();
  bool IsStudioPart(const eng::Transform* t) const;
  // An effect fired from the studio's effects tab (or a part of one): its object's name starts so.
  static constexpr const char* kEffectPrefix = "Animator FX - ";
  static bool IsStudioEffect(const eng::Transform* t);
  // No roll from the layer's shakes and no title card over the studio's picture.
  void KeepViewLevel();
  // The stage the body stands on once the world's ground is switched off: an
  // unseen plank under its lowest collider.
  eng::GameObject* BuildStage();
  static constexpr float kStageWidth = 14, kStageHeight = 0.4f;

 private:
  eng::Routine Setup();
};
