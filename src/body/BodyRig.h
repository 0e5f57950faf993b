#pragma once
// The body's animated rig: a bone object per limb under a "Rig" child of the
// body, keyed by two animators (data/body/animator_body.json for the trunk,
// head and legs, data/body/animator_arms.json for the arms). The arm bones
// live under "Rig/Arms" and are keyed in the upper torso's frame, so the arms
// follow whatever the trunk does. The standing pose reads the bones.
#include <array>

#include "engine/core/Math.h"
#include "engine/render/AnimatorController.h"

class Body;
class Limb;
namespace eng { class GameObject; }

struct BonePose {
  eng::Vector2 pos;  // in the rig's frame, at height 1
  float angle = 0;   // degrees
};

namespace body_rig {

constexpr const char* kBodyControllerFile = "body/animator_body.json";
constexpr const char* kArmsControllerFile = "body/animator_arms.json";

// The shipped controllers, read once; empty (logged) when a file is bad.
const eng::AnimatorControllerPtr& BodyController();
const eng::AnimatorControllerPtr& ArmsController();

// Builds the rig on a body object: bones, both animators (set on the body) and
// the footstep relay on the rig object, where the clips' events arrive.
void Build(Body& body, eng::GameObject* root, const std::array<Limb*, 15>& limbs);

// The pose of limb i's bone in the rig's frame; arm bones are composed with
// the upper torso's bone (limb 1). False when the limb has no bone.
bool Pose(const std::array<Limb*, 15>& limbs, size_t i, BonePose* out);

}  // namespace body_rig
