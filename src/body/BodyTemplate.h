#pragma once
// The body's object template: its curves, the traits of each character and
// the limb table, read from data/body/body.json; and the factory that builds
// a body object with its fifteen limbs.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Curve.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"

class Body;
class Limb;
namespace eng { class GameObject; }

struct CharacterTraits {
  float voicePitch = 1, sleepCycleSpeed = 1, bloodScale = 1;
  bool hasFur = true, hasGills = false, canSweat = false;
  float heightMultiplier = 1, bodyAnimationSpeedAdd = 0, weightVisualOffset = 0, bonusLimbProtection = 0;
  float staminaGainMultiplier = 1, infectionChanceMultiplier = 1;
  // Colours of the limbs' pictures.
  eng::Color body{0.78f, 0.77f, 0.74f, 1}, shade{0.64f, 0.62f, 0.58f, 1}, outline{0.29f, 0.27f, 0.25f, 1};
};

struct LimbRow {
  std::string name;
  float mass = 1;
  int distanceToHeart = 0;
  std::vector<int> connected;
  eng::Vector2 pos{}, size{0.2f, 0.2f}, anchor{};
  float brokenPainMultiplier = 1;
  float weightVisualScaleMult = 1;
  bool isHead = false, isVital = false, isAbdomen = false, isLegLimb = false, isArm = false;
  // The ragdoll hinge toward the parent limb: angle limits in degrees (used
  // when min < max) and a motor of speed 0 whose torque is the joint's friction.
  float limitMin = 0, limitMax = 0;
  float jointFriction = 0;
};

// The standing body and its movement: collider, base speeds and forces, and
// the landing sounds.
struct MovementRow {
  eng::Vector2 colliderSize{0.7f, 2.82f};
  float colliderEdgeRadius = 0.05f;
  float maxSpeed = 9, moveForce = 2400, jumpSpeed = 20;
  float slowdownAmount = 0.2f, wallSlideSlowdown = 0.12f;
  int baseLimb = 2;
  std::vector<std::string> impactSmall, impactMedium, impactLarge;
};

class BodyTemplate {
 public:
  static constexpr const char* kFile = "body/body.json";

  // The template from the shipped data folder, read once.
  static const BodyTemplate& Get();
  // Parses a template; on bad input returns false with the reason in *error.
  static bool Parse(const eng::json& j, BodyTemplate* out, std::string* error);

  std::map<std::string, eng::AnimationCurve> curves;
  std::array<CharacterTraits, 3> characters{};
  std::vector<LimbRow> limbs;
  MovementRow movement;
  float picturePixelsPerUnit = 8;

  void ApplyCurves(Body& body) const;
  // Traits of a character type; an unknown type keeps the defaults.
  void ApplyCharacter(Body& body, int charType) const;

  // Builds the body object at `position`: fifteen limb children with their
  // table values and connections, then the Body, set up for `charType`.
  static Body* CreateBody(int charType, eng::Vector2 position = {}, eng::GameObject* parent = nullptr);

  // Rigid bodies, box colliders and hinge joints (with their limits and
  // friction motors) for the limbs.
  static void BuildRagdoll(const BodyTemplate& t, const std::array<Limb*, 15>& limbs);
  // The standing body: its rigid body, box collider and the follow joint that
  // keeps it on the base limb while the body lies limp.
  static void BuildStandingBody(const BodyTemplate& t, eng::GameObject* root, const std::array<Limb*, 15>& limbs);
  // A sprite renderer with its pixel-art picture on every limb.
  static void BuildPictures(const BodyTemplate& t, int charType, const std::array<Limb*, 15>& limbs);
  // The first word of a character's sprite names ("experiment", "zazav", "dune"):
  // a limb's sprite is this plus the limb's name ("experimentUpTorso").
  static std::string SpriteNamePrefix(int charType);
  // Applies the movement base values to a body.
  void ApplyMovement(Body& body) const;

  // A piecewise-linear curve through [[input, value], ...].
  static bool LinearCurve(const eng::json& points, eng::AnimationCurve* out, std::string* error);
};
