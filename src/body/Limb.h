#pragma once
// One of the fifteen parts of a Body: its injuries as plain public fields
// (skin, muscle, bleeding, pain, infection, bones, joints, dressings,
// prosthesis), advanced each frame by the limb itself.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

class Body;
class Item;
class LiquidAffect;
namespace eng {
class Rigidbody2D;
class HingeJoint2D;
class GameObject;
}  // namespace eng

class Limb : public eng::Component {
 public:
  // A fitted prosthesis; one copy on each limb it covers.
  struct ProstheticInfo {
    bool hasProsthetic = false;
    std::string itemId;
    float forceChange = 0;
    float armorChange = 0;
    std::string destroyItem;
    std::string appearancePath;
    int maxHoles = 0;
    float r = 1, g = 1, b = 1;
  };

  static constexpr float muscleDeathThreshold = 5.0f;
  static constexpr float dislocationHealSpeed = 0.07f;
  static constexpr float boneHealSpeed = 0.043f;
  static constexpr float infectionRollPeriod = 40.0f;

  Body* body = nullptr;
  float baseMass = 1;
  eng::Rigidbody2D* rb = nullptr;
  eng::GameObject* animLimb = nullptr;
  std::string fullName;
  std::string shortName;
  float skinHealth = 100;
  float muscleHealth = 100;
  bool dislocated = false;
  bool broken = false;
  bool splinted = false;
  bool infected = false;
  float infectionAmount = 0;
  float pain = 0;
  float bonusRot = 0;
  float bleedAmount = 0;
  bool isVital = false;
  bool isHead = false;
  bool isAbdomen = false;
  eng::HingeJoint2D* joint = nullptr;
  // The damage shader parameters the limb writes every frame.
  enum MatParam { kSkinDamage, kMuscleDamage, kInfectionPercent, kSnowAmount, kDirtyness, kPain, kBloodOverlay,
                  kWetness, kOverlayVis, kMatParamCount };
  // Held in the limb itself rather than in nodes of a map: at a thousand
  // bodies each scattered node was a cache miss every frame.
  struct ShaderParams {
    float value[kMatParamCount] = {};
    float& operator[](MatParam p) { return value[p]; }
    float operator[](MatParam p) const { return value[p]; }
    // By shader name ("_SkinDamage", "_BloodOverlay", ...); throws
    // std::out_of_range for a name the limb does not write.
    float at(std::string_view name) const;
    static const char* Name(MatParam p);
  };
  ShaderParams mat;
  std::vector<Limb*> connectedLimbs;
  bool generateHeat = false;
  float dislocationTimer = 0;
  float boneHealTimer = 0;
  bool isLegLimb = false;
  eng::GameObject* brokenBoneObj = nullptr;
  float brokenPainMultiplier = 1;
  float infectionSpeedMult = 1;
  // Emission rates (particles per second) of the blood, underwater blood and water drips.
  float bleedPartRate = 0;
  float waterBleedPartRate = 0;
  float dripRate = 0;
  float starvationHealthLossMult = 1;
  float horizontalTemporaryScale = 1;
  bool blockedBleeding = false;
  int distanceToHeart = 0;
  bool isArm = false;
  int shrapnel = 0;
  float furBloodAmount = 0;
  float disinfectionTime = 0;
  float bandageMinigameSpeedMult = 1;
  float weightVisualScaleMult = 1;
  LiquidAffect* affect = nullptr;  // the limb's liquid contact, added at creation
  float bandageSlowAmount = 0;
  float skinHealAmount = 0;
  bool dismembered = false;
  bool strokeAffected = false;
  ProstheticInfo prostheticInfo;
  float forceMult = 1;

  bool fitted() const { return prostheticInfo.hasProsthetic; }
  bool InWater() const;
  float totalBleedAmount() const { return blockedBleeding ? 0.0f : bleedAmount; }
  float bleedSpeedMult() const;
  bool hasShrapnel() const { return shrapnel > 0; }
  float totalForce() const;
  float MuscleHealRate() const;
  float SkinHealRate() const;
  float injuryHealTime() const;
  float GetInfectionSpeed() const;
  eng::Color GetBaseColor() const;

  void SetDisinfect(float num);
  void Heal();
  void FurBloodUpdate();
  void MendBone();
  void UnDislocate();
  // Amputation: the limb is lost with everything below it; its object goes inactive.
  void Dismember();
  // Reattaches every dismembered limb of this extremity, healed.
  void Reattach();
  // This limb, then every limb farther from the heart, depth first.
  std::vector<Limb*> GetLowerLimbs();
  // Fits a prosthesis to this limb and the limbs below it (isLoad: restoring a save, no reattach).
  void AttachProsthetic(const ProstheticInfo& prosthetic, bool isLoad);
  void ApplyProstheticValues(const ProstheticInfo& prosthetic);
  // A picture on the limb (a dressing): "TempSprite", two steps above the
  // limb's own sprite, gone after `time` seconds or, with a removal
  // condition, on the first frame the condition holds for this limb.
  eng::GameObject* CreateTemporarySprite(const eng::SpritePtr& spr, float angle, std::optional<eng::Color> clr,
                                         bool scaleLimb, float time,
                                         std::function<bool(Limb*)> removeCondition = nullptr);

  // --- Injuries of the limb as a whole ------------------------------------
  // Damage divisor of the limb: run setting, character, prosthesis and worn armour (at least 0.1).
  float GetArmorReduction() const;
  // The items worn on the limb (its children whose catalogue row is wearable).
  std::vector<Item*> GetLimbWearables() const;
  void DamageWearables(float conditionLoss);
  // The collision rule: `force` is the impact speed along the contact normal,
  // `dir` the unit direction the body travelled.
  void ImpactDamage(float force, eng::Vector2 dir);
  void Dislocate();
  void BreakBone();
  // The bone picture over a fractured limb (removed when the bone mends).
  void MakeBoneSprite();
  void OnCollisionEnter2D(const eng::Collision2D& c) override;

  // One frame of the limb's own simulation (the engine calls it from Update).
  void Step(float dt);

  void Awake() override;
  void Start() override;
  void Update() override;

  float infectionCheckTime() const { return infectionCheckTime_; }

 private:
  // The heal rates with the run's healing rate read once for the step.
  float MuscleHealRate(float healingRate) const;
  float SkinHealRate(float healingRate) const;
  float& Mat(MatParam p) { return mat[p]; }
  void ClearLost();  // the state of a lost limb
  float infectionCheckTime_ = 0;
  float randDripMult_ = 1;
};
