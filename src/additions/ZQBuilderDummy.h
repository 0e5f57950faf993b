/*
 * Keeps everything a dummy needs in one component, shared by steps that run one after another. A
 * behaviour step picks an aiState with an end time and a direction, and the motion steps turn
 * moveDir into rigidbody velocity. The next... fields are absolute times on the Now() clock that
 * hold an action back until they pass. A target sits in one of three fields, which ClearTargets
 * resets together before another is stored.
 */
#pragma once
// The training dummy: a player-shaped target that looks like the local player
// when it is placed, carries a world object's health so every weapon hurts it,
// and, in its AI kind, wanders, crouches, jumps, mines and fights on its own.
// The session's simulation authority simulates each dummy and sends its pose
// eight times a second; every other device holds its copy kinematic and follows.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {
class CapsuleCollider2D;
class Collider2D;
class GameObject;
class Rigidbody2D;
class TextRenderer;
class Transform;
}  // namespace eng
class Body;
class BuildingEntity;

class ZQBuilderDummy : public eng::Component {
 public:
  // UpdateAI uses the value as an index into its table of eight context names, so Mine, 5, picks
  // "mine". Adding or reordering states means changing that table as well.
  enum class AiState : int32_t { Idle = 0, Walk = 1, Sprint = 2, Crouch = 3, Recover = 4, Mine = 5, Attack = 6, Ragdoll = 7 };

  struct VisualPose {
    eng::Transform* transform = nullptr;
    eng::Vector3 basePos{};
    float baseRot = 0;
    eng::Vector3 baseScale{1, 1, 1};
    std::string key;
    float ragdollBias = 0;
  };

  static constexpr const char* StaticKey = "__zq_dummy_static";
  static constexpr const char* AiKey = "__zq_dummy_ai";
  static constexpr const char* StaticName = "Dummy";
  static constexpr const char* AiName = "DummyWithAI";
  // The upright size. CrouchPhysics shrinks the capsule from these numbers and restores them when
  // the dummy stands up.
  static constexpr float ColliderWidth = 1.15f, ColliderHeight = 2.75f, ColliderOffsetY = 0.1f;
  // GroundSkin is the gap CorrectGroundPenetration leaves under the feet. FootToRoot follows from
  // the capsule: 2.75 / 2 - 0.1 = 1.275, so it must change with the collider's height or offset.
  static constexpr float GroundSkin = 0.045f, FootToRoot = 1.275f;
  // Speeds are units per second; at an acceleration of 30, reaching walking speed from rest takes
  // about 0.16 s and sprinting speed about 0.27 s.
  static constexpr float WalkSpeed = 4.85f, SprintSpeed = 8.15f, CrouchSpeed = 2.25f, MoveAcceleration = 30;
  // Length of the downward ray in VoidAhead. It starts 0.24 above the feet, so ground down to
  // about 9.26 below them still counts as a floor.
  static constexpr float MaxSafeDropProbe = 9.5f;
  static constexpr float SyncInterval = 0.125f, RegistryInterval = 0.75f;

  static std::unordered_map<std::string, ZQBuilderDummy*> NetworkRegistry;
  // Shared by all dummies as scratch space; it also caps one target scan at 128 colliders.
  static std::array<eng::Collider2D*, 128> CombatOverlapBuffer;

  BuildingEntity* building = nullptr;
  eng::Rigidbody2D* rb = nullptr;
  eng::CapsuleCollider2D* mainCollider = nullptr;
  bool withAI = false;
  eng::TextRenderer* nameText = nullptr;
  eng::TextRenderer* speechText = nullptr;
  eng::Handle<BuildingEntity> hoverProxy;
  float speechUntil = 0;
  float nextSpeech = 0;
  // Reference for recovery: UpdateAI lets the dummy rest below 58 % of this and heals it no higher
  // than this.
  float totalHealth = 0;
  AiState aiState = AiState::Idle;
  float stateUntil = 0;
  float moveDir = 0;
  float wanderTargetX = 0;
  float nextThink = 0, nextJump = 0, nextStepUp = 0, nextMine = 0, nextAttack = 0, nextCombatScan = 0;
  float nextSync = 0;
  float nextRegistryRefresh = 0;
  std::string registeredNetworkId;
  float lastObservedHealth = 0;
  // Starts far in the past, so a new dummy counts as undamaged for longer than the 2.1 s recovery
  // needs.
  float lastDamageTime = -999;
  // A negative value means the stall clock is not running.
  float stuckSince = -1;
  float lastProgressX = 0;
  eng::Handle<BuildingEntity> combatTarget;
  eng::Handle<Body> combatBodyTarget;
  // Zero means no remote player is targeted, which is why the scan skips ids of zero or less.
  int32_t combatRemotePlayerId = 0;
  eng::Vector3 combatRemotePlayerPos{};
  // Runs from 0, upright, to 1, fully crouched.
  float crouchAmount = 0;
  float animationPhase = 0;
  float attackAnimation = 0;
  bool sourceAppearanceWasRight = true;
  // From this time on a ragdoll may get up without touching ground, though it must still have
  // slowed down.
  float ragdollRecoverDeadline = 0;
  std::vector<VisualPose> visualPoses;
  eng::Vector2 networkTarget{}, networkVelocity{};
  bool hasNetworkTarget = false;
  AiState networkState = AiState::Idle;
  float networkMoveDir = 0;
  float networkCrouch = 0;
  float networkRotation = 0;

  // --- Keys, names and the new dummy -------------------------------------------
  static bool IsDummyKey(const std::string& key);
  static std::string DisplayNameFor(const std::string& key);
  static std::string DescriptionForCurrentLanguage();
  static float EstimatedTotalHealth();
  static eng::GameObject* Spawn(const std::string& key, eng::Vector2 position, float rotation);
  static bool IsAuthoritative();

  // --- Network -------------------------------------------------------------------
  static void ApplyNetworkPose(const std::string& networkId, eng::Vector2 position, eng::Vector2 velocity, float health,
                               int32_t state, float facing, float crouch, float rotation);
  static void ApplyNetworkSpeech(const std::string& networkId, const std::string& text);
  static void RebuildNetworkRegistry();
  // Fills the extension layer's dummy services (at start-up).
  static void Install();
  std::string NetworkId() const;

  void UpdateFacing(float dir);
  void ShowSpeechLocal(const std::string& text, float duration);
  void ApplyMetadata();
  void RebuildVisualCache();

  // --- Behaviour (on the authority) ------------------------------------------------
  void UpdateAI();
  void UpdateRagdollRecovery();
  void ApplyMetalPipeHit(eng::Vector2 direction);
  static void ApplyMetalPipeStyleKnockback(BuildingEntity* target, eng::Vector2 direction);
  static void ApplyDamageToBody(Body* body, eng::Vector2 direction, float damage);
  void EnterRagdoll(eng::Vector2 launchVelocity, float duration);
  bool IsGrounded() const;
  void CorrectGroundPenetration(bool allowSnapDown);
  void ChooseNewState(bool forceMove);
  // The line the AI would say in a context; no line is shown (see Speak).
  static std::string ContextLine(const std::string& context);
  void Speak(const std::string& text, bool urgent);

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;

 private:
  static ZQBuilderDummy* Lookup(const std::string& networkId);
  void RegisterNetworkId(bool force);
  void CopyLookFromLocalPlayer();
  void ObserveDamage();
  void Animate();
  void UpdateSpeechVisual();
  float Now() const;

  // Behaviour steps (ZQBuilderDummyBehaviour.cpp).
  struct Box {
    // Centre and half sizes of the collider's bounds.
    float cx, cy, hw, hh;
    float feet() const { return cy - hh; }
    float top() const { return cy + hh; }
  };
  bool BodyBox(Box& out) const;
  bool Qualifies(const eng::Collider2D* c) const;
  static bool PartOfDummy(const eng::Collider2D* c);
  BuildingEntity* WorldObjectOf(const eng::Collider2D* c) const;
  void MoveToward(float speed);
  void Brake(float k);
  void CrouchPhysics(bool crouching);
  void EvaluateEnvironment(bool grounded);
  bool VoidAhead(float dir) const;
  bool ObstacleAhead(float dir) const;
  bool LowClearanceAhead(float dir) const;
  bool SolidAlong(eng::Vector2 origin, float dir, float distance) const;
  bool MineableAhead(float dir) const;
  bool SafeJumpAhead(float dir) const;
  bool TryStepUpAhead(float dir);
  void TryJump(bool grounded);
  void HandleStuckAndJump(bool grounded);
  bool MineForward();
  void NewWanderTarget(bool sprint);
  void EnterMine(float duration);
  void ClearTargets();
  void EvaluateCombat();
  void ScanForTarget(float radius);
  // Writes position only on success, and refreshes combatRemotePlayerPos when the target is a
  // remote player.
  bool TargetValid(float maxDistance, eng::Vector3* position);
  // Tells only that a target is stored; range and health are checked by TargetValid.
  bool HasTarget() const { return combatTarget.get() || combatBodyTarget.get() || combatRemotePlayerId != 0; }
  void UpdateAttack();
};
