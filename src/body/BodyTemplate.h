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

  void ApplyCurves(Body& body) const;
  // Traits of a character type; an unknown type keeps the defaults.
  void ApplyCharacter(Body& body, int charType) const;

  // Builds the body object at `position`: fifteen limb children with their
  // table values and connections, then the Body, set up for `charType`.
  static Body* CreateBody(int charType, eng::Vector2 position = {}, eng::GameObject* parent = nullptr);

  // Rigid bodies, box colliders and hinge joints for the limbs (when the
  // engine runs physics); joint limits and motors belong to the movement.
  static void BuildRagdoll(const BodyTemplate& t, const std::array<Limb*, 15>& limbs);

  // A piecewise-linear curve through [[input, value], ...].
  static bool LinearCurve(const eng::json& points, eng::AnimationCurve* out, std::string* error);
};
