#pragma once
// The player character's body: every vital and condition field, the derived
// conditions the rest of the game tests, and the per-frame physiology
// (timers and decays, circulation, temperature, radiation, periodic checks).
// Fields are public: items, liquids, hazards and minigames change them directly.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "body/Skills.h"
#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "world/BlockInfo.h"

class Limb;
class Climbable;
class Painkillers;
class MindwipeScript;
class LiquidAffect;
class Talker;
class Vomiter;
class SelfHarmer;
class FacialExpression;
class InventorySlot;
class Item;
struct AttackInfo;
class WaterContainerItem;
namespace eng {
class Animator;
class AudioSource;
class Collider2D;
class Light2D;
class ParticleSystem;
struct Collision2D;
class GameObject;
class Rigidbody2D;
class BoxCollider2D;
}  // namespace eng

class Body : public eng::Component {
 public:
  enum class LimbNum { Head = 0, UpTorso = 1, DownTorso = 2, ArmF = 3, ArmB = 6, LegF = 9, LegB = 12 };
  enum class SleepQuality { Bad = 0, Mediocre = 1, Okay = 2, Good = 3 };
  enum class WorkoutType { Pushups = 0, Squats = 1, Plank = 2 };
  static constexpr int kLimbCount = 15;

  static float consciousnessRiseRate;  // points per second while rising
  static float consciousnessFallRate;  // points per second while falling
  static bool censorPain;
  static bool censorMood;

  // --- Physiology fields, in declaration order ---------------------------------
  std::array<Limb*, kLimbCount> limbs{};
  eng::AnimationCurve staminaStrength;
  Vomiter* vomiter = nullptr;  // the object's vomiting component, taken at creation
  float stimulantMultiplier = 0;
  float temporarySlowdown = 0;
  float bloodOxygen = 100;
  float bloodVolume = 100;
  float heartRate = 70;
  float respiratoryRate = 100;
  float bloodPressure = 120;
  float bloodVesselSize = 1;
  float fibrillationProgress = 0;
  bool fibrillationForced = false;
  float bloodViscosity = 0;
  float heartRatePressureOffset = 0;
  std::string bloodPressureReadout = "120/80";
  float adrenaline = 0;
  float curAdrenaline = 0;
  float happiness = 0;
  float opiateHappiness = 0;
  float antidepressantHappiness = 0;
  float weightOffset = 0;
  float hunger = 100;
  float thirst = 100;
  float stamina = 100;
  float energy = 100;
  float brainHealth = 100;
  float consciousness = 100;
  float shock = 0;
  bool sleeping = false;
  float temperature = 0;  // 37 from the creation step on
  float clothingTemperature = 0;
  float averagePain = 0;
  float totalBleedSpeed = 0;
  bool breathing = true;
  float eatTime = 0;
  float sicknessAmount = 0;
  Talker* talker = nullptr;  // set by the speech component when it is added
  float eyeCloseTime = 0, eyeScareTime = 0, eyePanicTime = 0;
  eng::AnimationCurve weightMovementCurve, temperatureMovementCurve;
  float secondCheckTime = 0;
  float desensitizedMult = 1;
  int corpsesSeen = 0;
  float septicShock = 0;
  SelfHarmer* harmer = nullptr;  // set by the self-harm component when it is added
  bool disfigured = false;
  bool eyeGone = false, bothEyesGone = false;
  int charType = 0;
  float totalEncumberance = 0;
  float overEncumberance = 0;
  float halfSecondCheckTime = 0;
  float radiationSickness = 0;
  float minuteCheckTime = 0, halfMinuteCheckTime = 0;
  float maxEncumberance = 11;
  float caffeinated = 0;
  float hearingLoss = 0;
  float internalBleeding = 0;
  float hemothorax = 0;
  float painShock = 0;
  float limbBloodUpdateTimer = 0;
  float traumaAmount = 0;
  eng::AnimationCurve hungerLimbHeal;
  float burpTimer = -100;
  int overdoseIndex = 0;
  bool reversedControls = false;
  eng::AnimationCurve depressionChanceCurve;
  float wetness = 0;
  bool specialCrying = false;
  float tempCheckTime = 0;
  bool inWater = false;
  LiquidAffect* bodyAffect = nullptr;  // added before the first frame
  float brainShakeIntensity = 0;
  float miscShakeIntensity = 0;
  bool hasScubaGear = false;
  MindwipeScript* mindWipe = nullptr;
  int curSleep = 0;
  float badSleepAmount = 0;
  float goodSleepTime = 0;
  float snowAmount = 0;
  float immunity = 0;
  eng::AnimationCurve immunityInfectionSpeed;
  float antibioticImmunityTime = 0;
  float curImmunityMult = 0;
  std::array<float, 10> lastHappiness{};
  bool triedRollingLastStand = false, succesfullyRolledLastStand = false;
  eng::AnimationCurve lastLastChanceHappiness;
  float lastStandTime = 0;
  float dirtyness = 0;
  float dirtReduceTime = 0;
  float brainGrowSickness = 0;
  bool usedNeuralBooster = false;
  std::optional<SleepQuality> forcedSleepQuality;
  bool movingAllowed = true;
  eng::AnimationCurve clawDamageCurve;
  float clawHealth = 100;
  float clawRegrowTime = 0;
  float heartProg = 0;
  float randomFibrillationVariation = 0;
  bool didThump = false;
  float tempDiffFromNormal = 0;
  Skills skills;
  bool onHardStimulants = false;
  bool usingSleepingBag = false;
  eng::AnimationCurve heartCurveNormal, heartCurveArrythmia;
  int defibShockedFrames = 0;
  eng::AnimationCurve thirstBloodPressureCurve;
  bool hasPulmonaryEmbolism = false;
  float strokeAmount = 0;
  float bloodPressureChangeFromMedicine = 0;
  float venomTotal = 0, venomCurrent = 0, venomFake = 0;
  float horrifiedLevel = 0, focusedLevel = 0;
  float barotrauma = 0;
  bool hasCargo = false;
  float voicePitch = 1, sleepCycleSpeed = 1, bloodScale = 1;
  bool hasFur = true, hasLegs = true;
  bool hasGills = false, canSweat = false;
  float heightMultiplier = 0, bodyAnimationSpeedAdd = 0, weightVisualOffset = 0, bonusLimbProtection = 0;
  bool hasLooseScrews = false;
  float bonusMovement = 0, bonusStrength = 0;
  float staminaGainMultiplier = 1, infectionChanceMultiplier = 1;
  float layerModifierHappiness = 0;
  float currentWeightMovementMult = 1, currentTemperatureMovementMult = 1;
  float hungerLimbHealCurrent = 0;
  bool exercising = false;
  float bleedClottingSpeed = 0;
  float bleedingSpeedMultiplier = 0;
  float thirstBloodPressure = 1;
  std::string respiratoryRateReadout;
  bool recordedInitialPulse = false, recordedEarlyPulseDrop = false;
  float initialPulseTime = 0;
  float noBreathTime = 0;

  // --- Movement half: the fields the physiology reads and writes -------------
  eng::Rigidbody2D* rb = nullptr;
  eng::BoxCollider2D* col = nullptr;
  bool standing = false;
  float baseMass = 0;
  bool isRight = false;
  bool grounded = true;
  eng::Vector2 moveDir{};
  float liquidSlipTime = 0;
  float liquidRagdollBar = 0;
  float timeSinceSlidLeft = 0, timeSinceSlidRight = 0;
  float attackCooldown = 0;
  float jumpCooldown = 0;
  eng::AnimationCurve foodMovementCurve;
  float attackRot = 0;
  float armOffset = 0;
  float standLerpTime = 0;
  float fallShakeCooldown = 0, soundCooldown = 0, scaldSoundCooldown = 0;
  float overrideLookTime = 0;
  bool forceNoMovement = false;
  bool onClimbable = false;  // holds a climbable path
  std::vector<Limb*> legLimbs;

  // --- Movement half: forces, ground, ragdoll, climbing -----------------------
  // Base values come with the body template (data/body/body.json "movement");
  // maxSpeed, moveForce and slowdownAmount are saved with the run.
  Limb* baseLimb = nullptr;  // its rigid body carries the ragdoll's velocity
  float maxSpeed = 9;
  float moveForce = 2400;
  float slowdownAmount = 0.2f;
  float wallSlideSlowdown = 0.12f;
  eng::Vector2 lastTimeStepVelocity{};
  eng::Vector2 origColSize{0.7f, 2.82f};
  bool slidingLeft = false, slidingRight = false;
  float timeSlidfor = 0;
  bool firstWallJump = true;
  bool lastJumpedOnRightWall = false;
  float crouchAmount = 0;
  bool crouching = false;
  eng::AudioSource* slideSource = nullptr;
  eng::ParticleSystem* wallSlideParticle = nullptr;
  float accelRot = 0;
  float timeRagdolled = 0;
  float timeSinceGrounded = 0;
  std::optional<BlockInfo> standingOn;  // the block last stood on or touched
  eng::Vector2 visualBodyOffset{};
  bool forceWalk = false;
  bool bodyLerpFromRagdoll = false;
  std::vector<std::string> impactSmall, impactMedium, impactLarge;  // landing sound names
  float crawlTime = 0;
  bool endedJump = false;
  float liquidDrinkTime = 0;
  float wetShakeTime = 0;
  float dogShakeIntensity = 0;
  bool slippery = false;
  float fallScreamCooldown = -100;  // game time of the last fall scream
  eng::Vector2 overrideLookPos{};
  eng::Handle<Climbable> currentClimbable;
  float climbableProgress = 0;
  float climbVelocity = 0;
  eng::Vector2 groundNormalDir{};
  int currentLimbCollisionMode = 1;  // 0 discrete, 1 continuous

  // Derived speed factors (computed on every read).
  float actualMaxSpeed() const;
  float actualMoveForce() const;
  float actualWallSlideSlowdown() const;
  bool canWalljumpLeft() const { return timeSinceSlidLeft < 0.21f; }
  bool canWalljumpRight() const { return timeSinceSlidRight < 0.21f; }
  bool climbing() const { return currentClimbable.get() != nullptr; }
  bool peekingBehind() const;

  // The creation step of the movement half: rigid body, collider, slide sound.
  void SetUpMovement();
  void FixedUpdate() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
  // The movement steps of the frame: ground, per-frame physics, sounds.
  void StepMovement();
  void HandleGroundedState();
  void HandlePhysics();
  // The visual step; of it only the recovery after getting up or landing is
  // built, which the speed cap reads. Posing the limbs waits for the visuals.
  void HandleVisuals(Painkillers* pnk);
  void HandleSounds();
  void HandleDogWaterShaking();
  eng::Routine WaterShake();
  void TryStepUp();
  void SetVelocity(eng::Vector2 vel);
  void Jump();
  void SwitchDir();
  eng::Routine Crawl();
  void SetLimbCollisionType(int mode);
  void StartClimbing(Climbable* c);
  void StopClimbing();
  void HandleClimbing();
  Limb* GetTopOfExtremity(const Limb* limb) const;
  Limb* GetClosestLimb(eng::Vector2 pos) const;
  static Limb* LimbFromObject(eng::GameObject* obj, eng::Vector2 pos);
  static float InOutSine(float t);
  static float Remap(float value, float from1, float to1, float from2, float to2);
  // Sounds and dust of the movement.
  void FootStep(float vol);
  void CreateCloudSmall(eng::Vector2 position, std::optional<eng::Vector2> velocity = std::nullopt);
  void CreateCloudBig(eng::Vector2 position, std::optional<eng::Vector2> velocity = std::nullopt);
  void TryExertSound(float chance, float volume);
  void ScaldSound();
  void Scream();
  void DoGoreSound();
  // A burst of fur from a furred body.
  void DoFurTuft();

  // --- Derived conditions ------------------------------------------------------
  bool alive() const { return brainHealth > 0; }
  bool conscious() const { return brainHealth > 0 && consciousness > 30; }
  bool inCardiacArrest() const { return heartRate < 20; }
  bool brainDying() const;
  bool fibrillationRising() const;
  bool isDying() const;
  bool shouldCheckHealthPanel() const { return isDying(); }
  bool isCriticallyDying() const;
  bool aboveMedicalCutoff() const { return totalHappiness() > -75; }
  float totalHappiness() const;

  // --- Values and conversions ---------------------------------------------------
  float bloodVolumePercentage() const { return bloodVolume / 200 + 0.5f; }
  static float bloodToLiters(float amount) { return amount * 0.025f; }
  static float bloodToLitersBody(float amount) { return amount * 0.025f + 2.5f; }
  float bloodRegenSpeed() const;
  float IntBleedingClamped() const;
  float AverageHappiness() const;
  float BaseHungerRate() const;
  float BaseThirstRate(float tempDiff) const;
  float clawGrowthRate() const;
  static float SleepQualityToRegen(int q);
  Limb* limb(LimbNum n) const { return limbs[static_cast<size_t>(n)]; }
  Limb* limb(int i) const { return limbs[static_cast<size_t>(i)]; }

  // --- Movement half used by the physiology ------------------------------------
  float legSpeedMult() const;
  float actualStaminaStrength() const { return staminaStrength.Evaluate(stamina * 0.01f); }
  void Ragdoll();
  void Stand(bool force);
  float GetTotalInsulation() const;
  float GetTotalEncumberance() const;
  bool HasWearable(const std::string& id) const;

  // --- Item half (inventory, use, combining) -----------------------------------
  // The inventory is the object hierarchy: a held item is the first child of a
  // slot object, a worn item a child of its limb, a stored item a child of its
  // container item.
  std::vector<InventorySlot*> slots;  // 0 and 1 the hands, 2 the mouth
  int handSlot = 0;
  eng::Vector2 targetLookPos{};
  eng::Animator* armsAnimator = nullptr;
  eng::Animator* bodyAnimator = nullptr;
  eng::GameObject* cargo = nullptr;
  float jumpSpeed = 20;  // authored: with gravity (0, -55) a standing jump clears about 3.6 units

  bool HoldingItem(int slot) const;
  bool HoldingItem(const Item* item) const;
  bool HoldingItem(const std::string& id) const;
  Item* GetItem(int slot) const;
  int SlotOf(const Item* item) const;
  std::optional<int> FirstEmptySlot() const;
  std::vector<Item*> GetAllItems() const;
  std::vector<Item*> GetSurfaceInventoryItems() const;
  std::vector<Item*> GetAllItemsThorough() const;
  bool FindByIdSurface(const std::string& id, Item*& it) const;
  bool FindByIdThorough(const std::string& id, Item*& it) const;
  bool FindByTagThorough(const std::string& tag, Item*& it) const;
  bool DoPickupCheck(Item* item, bool noAlerts);
  void PickUpItem(Item* item, int slot, bool force);
  void DropItem(Item* item);
  void DropItem(int slot);
  void SwitchHands();
  void SwapSlots(int slot1, int slot2);
  eng::Vector2 ThrowVelocity(const Item* item, float force) const;
  void ThrowItem(float force);
  void AutoPickUpItem(Item* item);
  std::vector<Item*> GetAllWearables() const;
  Item* GetWearableBySlotID(const std::string& id) const;
  Item* GetWearableBySlotID(const std::string& id, Limb* limb) const;
  Item* GetWearable(const std::string& itemid) const;
  bool HasWearable(const Item* item) const;
  bool HasHearingProtection() const { return HasWearable(std::string("earmuffs")); }
  void WearWearable(Item* item);
  void DropWearable(Item* item);
  Limb* LimbByName(const std::string& name) const;
  std::string ItemDisplayName(const Item* item) const;

  void UseItemInHand();
  void UseItem(Item* item);
  bool allowUseItem() const;
  bool canPlaceBlock() const;
  bool canRead() const;
  bool bothHandsUnusable() const;
  bool CanCombine(Item* it1, Item* it2) const;
  void CombineItems(Item* it1, Item* it2);
  void CombineLiquids(WaterContainerItem* wat1, WaterContainerItem* wat2, float amt);
  void EmbedCargo();
  void RemoveCargo();

  // Movement-half services the item half uses.
  float actualJumpSpeed() const;
  void CreateCloudMini(eng::Vector2 position, std::optional<eng::Vector2> velocity = std::nullopt);
  void DoUnarmedAttack();
  // One melee swing of the active hand; true when it was made and hit something.
  // Scales the record's damage in place. `slot` is not read.
  bool Attack(AttackInfo& atk, int slot);
  // The active arm's hand, or the nearest part of that arm still attached.
  Limb* GetAttackingLimb() const;
  // Puts the body at the layer's spawn point (and the player controller with it).
  void PlaceBody();

  // --- Operations -----------------------------------------------------------------
  // Heals every limb (reattaching lost ones unless `ignoreDismembered`), resets the vitals and
  // clears afflictions, drug effects and timed operations. Never fails.
  void Heal(bool ignoreDismembered);
  void TryStartFibrillation(bool forced);
  // One defibrillator shock: restarts a stopped heart always, ends fibrillation
  // with the chance of its power, never lowers a pulse.
  void ApplyDefibrillation(float normalizedPower, bool automatic);
  // Once per life, under the "disfigurement" run setting.
  void Disfigure();
  // The first call takes one eye, the second the other.
  void RemoveEye();
  void AddVenom(float amount);
  void ApplyAntivenom(float strength);
  // Lets the talker speak again at once.
  void PromptTalk();
  void WakeUp();

  // --- Eating, drinking, sleep and workouts ---------------------------------------
  // foodType 0: no special rules; 1: digested badly by character 1; 2: character 2 cannot keep it down.
  void Eat(float hungerAmount, float weightGain, int foodType = 1);
  void Drink(float amt);
  void Burp();
  bool canTakeNap() const;
  void TakeANap();
  static SleepQuality BumpUpSleepQuality(SleepQuality qual);
  static float SleepQualityToRegen(SleepQuality q) { return SleepQualityToRegen(static_cast<int>(q)); }

  // --- Timed routines: each returns a routine the caller starts on the body --------
  eng::Routine NapCoroutine();
  eng::Routine AltNapCoroutine();
  eng::Routine DoWorkout(WorkoutType type);
  eng::Routine Cry();
  eng::Routine BrainControlReverse();
  eng::Routine BrainQuake();
  eng::Routine BrainDamageRagdoll();
  // Life-long: every 1000 s an unconscious body leaves droppings.
  eng::Routine DroppingsRoutine();
  void TryLastStand();

  // --- The frame -------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  // The physiology of one frame (steps 1 to 8 of the frame order).
  void StepPhysiology();

  void HandleVariableUpdates();
  void HandleBody(Painkillers* pnk);
  void HandleCirculation(Painkillers* pnk);
  void TraceStartingPulse(float previousRate);
  float GetECGHeight(float offset) const;
  // The pressure and breathing texts from the current values.
  void UpdateReadouts();
  void HandleBodyTemperature(Painkillers* pnk);
  void HandleRadiationSickness();
  void HandlePeriodicChecks();
  eng::Routine LastHappinessUpdater();
  // One sample of the mood record: shift, then write the current mood into entry 0.
  void RecordHappinessSample();

  // --- Visuals: the face, idling, the smoothed look and the glow --------------------
  FacialExpression* face = nullptr;  // set by the face when it is built on the head
  float idleTime = 0;                // seconds of standing still
  float bonusRot = 0;                // attackRot + accelRot of this frame
  float lastHeadAngle = 0, torsoLookSmooth = 0, extraCrouchSmooth = 0;
  eng::Color lastLiquidColor{0, 0, 0, 0};
  float radGlowIntensity = 0;  // the radiation glow: 0 below 50 sickness, full at 100
  eng::Light2D* radGlow = nullptr;  // its light (RadiationGlow), on the upper torso
  float screwsVolume = 0;      // the loose-screw rattle's volume
  eng::AudioSource* screwsSource = nullptr;  // made at the first rattle

  // Set when a saved run is being continued: the new-run values are not drawn.
  static bool loadedRun;

 private:
  void MinuteTick();
  void HalfMinuteTick();
  void BrainDamageEvents();
  // Limbs widen with the weight offset; held items get the inverse scale.
  void ApplyVisibleWeight();
  void SecondTick();
  void HalfSecondTick();
};
