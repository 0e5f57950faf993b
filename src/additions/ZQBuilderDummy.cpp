/*
 * Builds figures that look like the local player, in a static and an AI-driven kind, and keeps
 * them alike on all machines of a session. Spawn assembles body, collider, health, sprites and
 * labels, and Start then finds the hover child and enters the figure in a static registry keyed by
 * network id. From there Update splits: the simulation authority runs the behaviour and broadcasts
 * poses, while other machines take over the state that ApplyNetworkPose stored and FixedUpdate
 * eases the body towards the received target. Both sides end each frame in the same animation
 * code, which poses the sprites from cached rest poses.
 */
#include "additions/ZQBuilderDummy.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "additions/ZQBuilderPlaced.h"
#include "additions/ZQDummyTooltipProxy.h"
#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "world/BuildingEntity.h"

// Holds plain pointers without owning them. A dummy removes its own entry in OnDestroy or when its
// id changes, and Lookup rebuilds the table when an entry is absent or dying.
std::unordered_map<std::string, ZQBuilderDummy*> ZQBuilderDummy::NetworkRegistry;
std::array<eng::Collider2D*, 128> ZQBuilderDummy::CombatOverlapBuffer{};

namespace {

// The constant exists for its initialiser, which registers the reset at program start. The reset
// drops the pointers to dummies and colliders that the two statics hold.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQBuilderDummy", [] {
    ZQBuilderDummy::NetworkRegistry.clear();
    ZQBuilderDummy::CombatOverlapBuffer.fill(nullptr);
  });
  return true;
}();

// World-space text sizes: the labels' font sizes in tenths of a unit of line height.
constexpr float kNameSize = 0.235f, kSpeechSize = 0.18f, kSpeechWidth = 5.8f;

bool Blank(const std::string& s) { return eng::Trim(s).empty(); }

// Lands exactly on the target instead of swinging around it: with a step of 0.1, 0.95 moves to 1
// and not to 1.05.
float StepToward(float v, float target, float step) {
  if (std::fabs(target - v) <= step) return target;
  return v + (target > v ? step : -step);
}

// The common set-up of the root's and the hover child's health component.
void SetUpEntity(BuildingEntity* be, const std::string& name, bool hittable) {
  be->requireGround = false;
  be->id = name;
  be->skipDescriptionSet = true;
  be->ignoreBodyOptimize = true;
  be->itemsDropOnDestroy.clear();
  be->alwaysDrop.clear();
  be->itemCategoriesToAdd.clear();
  be->animal = false;
  be->cantHit = !hittable;
}

eng::TextRenderer* MakeLabel(eng::GameObject* root, const char* name, float y, float size, int order) {
  auto* go = eng::GameObject::Create(name, root);
  go->transform().SetLocalPosition({0, y, 0});
  auto* t = go->AddComponent<eng::TextRenderer>();
  t->size = size;
  t->color = eng::Color::white();
  t->sortingOrder = order;
  return t;
}

}  // namespace

// --- Keys and names ------------------------------------------------------------------

bool ZQBuilderDummy::IsDummyKey(const std::string& key) {
  return eng::EqualsIgnoreCase(key, StaticKey) || eng::EqualsIgnoreCase(key, AiKey);
}

std::string ZQBuilderDummy::DisplayNameFor(const std::string& key) {
  return eng::EqualsIgnoreCase(key, AiKey) ? AiName : StaticName;
}

std::string ZQBuilderDummy::DescriptionForCurrentLanguage() {
  return ZQMultiplayerExtensions::L("I don't think it's a real player.", "진짜 플레이어는 아닌 것 같다.");
}

// Adds the brain's health and the skin and muscle health of each limb, counting negative parts as
// 0. A brain at 100 and two limbs with 100 skin and 80 muscle give 460. The result is at least
// 100, which is also the answer without a local body or without limbs.
float ZQBuilderDummy::EstimatedTotalHealth() {
  Body* body = ZQMultiplayerExtensions::GetLocalBody();
  if (!body) return 100;
  float total = std::max(0.0f, body->brainHealth);
  bool anyLimb = false;
  for (Limb* l : body->limbs) {
    if (!l) continue;
    anyLimb = true;
    total += std::max(0.0f, l->skinHealth) + std::max(0.0f, l->muscleHealth);
  }
  if (!anyLimb) return 100;
  return std::max(100.0f, total);
}

// Without a running session this machine simulates its own dummies, so single play takes the
// authority's path.
bool ZQBuilderDummy::IsAuthoritative() {
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!rt || !rt->IsRunning()) return true;
  return rt->IsSimulationAuthority();
}

// --- Spawning --------------------------------------------------------------------------

eng::GameObject* ZQBuilderDummy::Spawn(const std::string& key, eng::Vector2 position, float rotation) {
  // Any key other than AiKey, an unknown one included, yields the static dummy.
  const bool ai = eng::EqualsIgnoreCase(key, AiKey);
  const std::string name = ai ? AiName : StaticName;
  // The feet stand just above the highest floor under the request that is not far above it.
  const int groundLayer = eng::LayerMask::NameToLayer("Ground");
  // NameToLayer can give a negative index, which must not be used as a shift count, so the cast
  // then tests all layers.
  const uint32_t groundMask = groundLayer >= 0 ? (1u << groundLayer) : eng::LayerMask::kAll;
  bool found = false;
  float bestY = 0;
  // The ray starts 4 above the request and is 12 long, so it reaches 8 below it. Hits more than
  // 0.8 above the request are dropped, which keeps a ceiling from being taken for the floor. For a
  // request at y 10 with hits at 13, 10.5 and 9, the floor is 10.5. With no usable hit the
  // requested height stands.
  for (const auto& hit : eng::Physics2D::RaycastAll({position.x, position.y + 4}, {0, -1}, 12, groundMask)) {
    if (!hit.collider || hit.collider->isTrigger() || hit.point.y > position.y + 0.8f) continue;
    if (!found || hit.point.y > bestY) bestY = hit.point.y, found = true;
  }
  if (found) position.y = bestY + FootToRoot + GroundSkin;

  eng::GameObject* root = eng::GameObject::Create(name);
  root->SetLayer(0);
  root->transform().SetPosition({position.x, position.y, 0});
  root->transform().SetRotation(rotation);
  auto* body = root->AddComponent<eng::Rigidbody2D>();
  body->SetMass(68);
  body->SetGravityScale(1);
  body->SetDrag(0.2f);
  body->SetAngularDrag(2.2f);
  body->SetFreezeRotation(true);
  body->SetCollisionDetectionMode(eng::CollisionDetectionMode2D::Continuous);
  auto* capsule = root->AddComponent<eng::CapsuleCollider2D>();
  capsule->SetDirection(eng::CapsuleDirection2D::Vertical);
  capsule->SetSize({ColliderWidth, ColliderHeight});
  capsule->SetOffset({0, ColliderOffsetY});
  // Starting health comes from the local player of the machine that runs Spawn, and totalHealth
  // below takes it over as the cap.
  auto* be = root->AddComponent<BuildingEntity>(EstimatedTotalHealth());
  SetUpEntity(be, name, true);
  const int descriptor = eng::LayerMask::NameToLayer("Descriptor");
  if (descriptor >= 0) {
    // The hover child is a larger trigger on its own layer, so it can be found by queries without
    // pushing anything. Its health component is disabled and serves as a data copy that
    // ApplyMetadata keeps in step with the root.
    auto* hover = eng::GameObject::Create("DescriptorHover", root);
    hover->SetLayer(descriptor);
    auto* trigger = hover->AddComponent<eng::CapsuleCollider2D>();
    trigger->SetDirection(eng::CapsuleDirection2D::Vertical);
    trigger->SetSize({1.18f, 2.78f});
    trigger->SetOffset({0, 0.1f});
    trigger->SetTrigger(true);
    auto* mirror = hover->AddComponent<BuildingEntity>(be->health());
    SetUpEntity(mirror, name, false);
    mirror->SetEnabled(false);
  }
  // Added after the body, collider and health component, since Awake looks these up on the same
  // object.
  auto* dummy = root->AddComponent<ZQBuilderDummy>();
  dummy->withAI = ai;
  dummy->totalHealth = be->health();
  dummy->CopyLookFromLocalPlayer();
  dummy->nameText = MakeLabel(root, "DummyName", 2.15f, kNameSize, 500);
  dummy->nameText->text = name;
  dummy->speechText = MakeLabel(root, "DummySpeech", 2.95f, kSpeechSize, 510);
  dummy->speechText->width = kSpeechWidth;
  dummy->speechText->gameObject()->SetActive(false);
  // Must follow CopyLookFromLocalPlayer, or the copied sprites would be missing from the cache
  // that Animate works on.
  dummy->RebuildVisualCache();
  dummy->ApplyMetadata();
  root->AddComponent<ZQDummyTooltipProxy>();
  return root;
}

// Takes a snapshot: later changes to the player's look do not reach the dummy. The player's nested
// hierarchy is flattened, each sprite becoming a direct child of the root with its pose relative
// to the body. Without a local body the dummy gets no sprites.
void ZQBuilderDummy::CopyLookFromLocalPlayer() {
  Body* body = ZQMultiplayerExtensions::GetLocalBody();
  if (!body) return;
  sourceAppearanceWasRight = body->isRight;
  const eng::Transform& bt = body->transform();
  const eng::Vector3 bodyScale = bt.lossyScale();
  const eng::Affine2D toBody = bt.worldToLocal();
  int i = 0;
  for (eng::SpriteRenderer* sr : body->gameObject()->GetComponentsInChildren<eng::SpriteRenderer>(true)) {
    // Counted before the skip, so the number in the name is the renderer's place in the walk: if
    // the second has no sprite, the names end in 0, 2, 3.
    const int index = i++;
    if (!sr->sprite) continue;
    const eng::Transform& st = sr->transform();
    auto* go = eng::GameObject::Create("Visual_" + sr->gameObject()->name() + "_" + std::to_string(index), gameObject());
    go->transform().SetLocalPosition(toBody.Apply(st.position()));
    go->transform().SetLocalRotation(st.rotation() - bt.rotation());
    const eng::Vector3 s = st.lossyScale();
    // Turns world scale into scale relative to the body, so a sprite at 1.5 under a body at 1.5
    // becomes 1. A body scale near zero is not divided by, as the result would explode.
    auto divide = [](float v, float by) { return std::fabs(by) <= 0.0001f ? v : v / by; };
    go->transform().SetLocalScale({divide(s.x, bodyScale.x), divide(s.y, bodyScale.y), 1});
    auto* copy = go->AddComponent<eng::SpriteRenderer>();
    copy->sprite = sr->sprite;
    copy->SetSharedMaterial(sr->sharedMaterial());
    copy->color = sr->color;
    copy->flipX = sr->flipX;
    copy->flipY = sr->flipY;
    copy->sortingLayerID = sr->sortingLayerID;
    copy->sortingOrder = sr->sortingOrder;
  }
}

// Stores the present local poses as rest poses. Call it while the sprites are at rest: after
// Animate has moved them, the bent pose would become the new base.
void ZQBuilderDummy::RebuildVisualCache() {
  visualPoses.clear();
  int i = 0;
  for (eng::SpriteRenderer* sr : gameObject()->GetComponentsInChildren<eng::SpriteRenderer>(true)) {
    const int index = i++;
    if (sr->gameObject() == gameObject()) continue;
    eng::Transform& t = sr->transform();
    VisualPose p;
    p.transform = &t;
    p.basePos = t.localPosition();
    p.baseRot = t.localRotation();
    p.baseScale = t.localScale();
    p.key = eng::ToLower(sr->gameObject()->name());
    // Spreads the parts over -1 to 1 without random numbers, so the values are the same for the
    // same order of renderers: indices 0, 1 and 2 give -1, 0.618 and 0.236.
    const float v = static_cast<float>(index) * 1.618f;
    p.ragdollBias = std::clamp(v - std::floor(v / 2) * 2, 0.0f, 2.0f) - 1;
    visualPoses.push_back(p);
  }
}

// Update calls this each frame, so a change of language reaches the description and the hover copy
// follows the root's health.
void ZQBuilderDummy::ApplyMetadata() {
  const std::string name = withAI ? AiName : StaticName;
  const std::string description = DescriptionForCurrentLanguage();
  if (building) {
    building->fullName = name;
    building->description = description;
    building->skipDescriptionSet = true;
    building->ignoreBodyOptimize = true;
    if (totalHealth > 0 && building->health() > totalHealth) building->SetHealth(totalHealth);
  }
  // Null until Start has found the hover child, so the call made in Spawn fills in the root alone.
  if (BuildingEntity* hover = hoverProxy.get()) {
    hover->fullName = name;
    hover->description = description;
    if (building) hover->SetHealth(building->health());
    hover->cantHit = true;
  }
  if (nameText) nameText->text = name;
}

// --- Life cycle --------------------------------------------------------------------------

float ZQBuilderDummy::Now() const { return static_cast<float>(eng::Time::time()); }

void ZQBuilderDummy::Awake() {
  building = GetComponent<BuildingEntity>();
  rb = GetComponent<eng::Rigidbody2D>();
  mainCollider = GetComponent<eng::CapsuleCollider2D>();
}

void ZQBuilderDummy::Start() {
  // Awake does nothing but look up components, so the second call simply refreshes the three
  // pointers.
  Awake();
  hoverProxy = eng::Handle<BuildingEntity>();
  for (BuildingEntity* be : gameObject()->GetComponentsInChildren<BuildingEntity>(true))
    if (be != building) {
      hoverProxy = eng::Handle<BuildingEntity>(be);
      break;
    }
  // A value set by Spawn is kept; the fallbacks serve a dummy that came into being some other way.
  if (totalHealth <= 0) totalHealth = building ? building->health() : EstimatedTotalHealth();
  lastObservedHealth = building ? building->health() : totalHealth;
  CorrectGroundPenetration(true);
  const float now = Now();
  lastProgressX = wanderTargetX = transform().position().x;
  aiState = AiState::Idle;
  // The random delays here and below keep dummies that start together from acting in step.
  stateUntil = now + eng::Random::Range(0.25f, 0.85f);
  nextThink = now + 0.12f;
  nextCombatScan = now + eng::Random::Range(0.1f, 0.35f);
  nextRegistryRefresh = static_cast<float>(eng::Time::unscaledTime());
  nextSpeech = now + eng::Random::Range(2.5f, 6.0f);
  RebuildVisualCache();
  RegisterNetworkId(true);
  // Off the authority, gravity and collisions must not compete with the positions received from
  // the network.
  if (!IsAuthoritative() && rb) rb->SetBodyType(eng::RigidbodyType2D::Kinematic);
  ApplyMetadata();
}

void ZQBuilderDummy::Update() {
  ApplyMetadata();
  if (!rb || !building) return;
  ObserveDamage();
  const float unscaledNow = static_cast<float>(eng::Time::unscaledTime());
  // The id belongs to another component and may be set after Start, so it is compared again at
  // intervals. RegisterNetworkId(false) returns at once if nothing changed.
  if (unscaledNow >= nextRegistryRefresh) {
    nextRegistryRefresh = unscaledNow + RegistryInterval;
    RegisterNetworkId(false);
  }
  if (IsAuthoritative()) {
    if (withAI) UpdateAI();
    else if (aiState == AiState::Ragdoll) UpdateRagdollRecovery();
    const std::string id = NetworkId();
    // A blank id is not sent, because ApplyNetworkPose drops it anyway. Unscaled time keeps the
    // broadcasts going when game time is slowed or stopped.
    if (unscaledNow >= nextSync && !Blank(id)) {
      nextSync = unscaledNow + SyncInterval;
      const eng::Vector3 p = transform().position();
      const eng::Vector2 v = rb->velocity();
      ZQMultiplayerExtensions::BroadcastBuilderDummyPose(id, p.x, p.y, v.x, v.y, building->health(),
                                                         static_cast<int>(aiState), moveDir, crouchAmount,
                                                         rb->rotation());
    }
  } else {
    aiState = networkState;
    moveDir = networkMoveDir;
    // Crouching is eased at 7 per second, so a full change takes about 0.14 seconds instead of
    // jumping with each message.
    crouchAmount = StepToward(crouchAmount, networkCrouch, 7 * eng::Time::deltaTime());
  }
  Animate();
  UpdateSpeechVisual();
}

void ZQBuilderDummy::FixedUpdate() {
  if (!rb) return;
  if (IsAuthoritative()) {
    // A standing static dummy cannot be pushed or slide.
    if (!withAI && aiState != AiState::Ragdoll) rb->SetVelocity({0, rb->velocity().y});
    return;
  }
  // Before the first pose arrives there is no target, and the body would otherwise be drawn to the
  // default one.
  if (!hasNetworkTarget) return;
  // The exponential makes the easing independent of the step length. A step of 0.02 seconds covers
  // about 30 percent of the remaining way.
  const float a = std::clamp(1 - std::exp(-18 * eng::Time::fixedDeltaTime()), 0.0f, 1.0f);
  const eng::Vector2 p = rb->position();
  rb->MovePosition({p.x + (networkTarget.x - p.x) * a, p.y + (networkTarget.y - p.y) * a});
  rb->SetVelocity(networkVelocity);
  // Turns the short way round: from 10 to 350 degrees the raw difference is 340, which becomes
  // -20.
  float delta = std::fmod(networkRotation - rb->rotation(), 360.0f);
  if (delta > 180) delta -= 360;
  if (delta < -180) delta += 360;
  rb->MoveRotation(rb->rotation() + delta * a);
}

void ZQBuilderDummy::OnDestroy() {
  if (!registeredNetworkId.empty()) {
    auto it = NetworkRegistry.find(registeredNetworkId);
    // Another dummy may have registered under the same id since, and its entry must stay.
    if (it != NetworkRegistry.end() && it->second == this) NetworkRegistry.erase(it);
  }
}

// Compares health with the last frame's value, ignoring losses up to 0.05. A hit makes an AI dummy
// in Recover choose a new state at once. ApplyNetworkPose moves lastObservedHealth along, so
// health set from a message does not count as a hit.
void ZQBuilderDummy::ObserveDamage() {
  const float health = building->health();
  if (lastObservedHealth - health > 0.05f) {
    lastDamageTime = Now();
    if (withAI && aiState == AiState::Recover) ChooseNewState(true);
  }
  lastObservedHealth = health;
}

// --- Facing, speech and animation ---------------------------------------------------

void ZQBuilderDummy::UpdateFacing(float dir) {
  // A direction near zero keeps the present facing, so a dummy that stops does not turn round.
  if (std::fabs(dir) <= 0.1f) return;
  // The sprites already face the way the player faced when copied. If that was left, moving left
  // needs no mirroring (1) and moving right does (-1).
  const float s = ((dir > 0) == sourceAppearanceWasRight) ? 1.0f : -1.0f;
  eng::Vector3 scale = transform().localScale();
  scale.x = s * std::fabs(scale.x);
  transform().SetLocalScale(scale);
  // The label turns with the body so that it reads the right way round.
  if (nameText) {
    eng::Vector3 ls = nameText->transform().localScale();
    ls.x = s * std::fabs(ls.x);
    nameText->transform().SetLocalScale(ls);
  }
}

void ZQBuilderDummy::ShowSpeechLocal(const std::string& text, float duration) {
  if (!speechText) {
    speechText = MakeLabel(gameObject(), "DummySpeech", 2.95f, kSpeechSize, 510);
    speechText->width = kSpeechWidth;
  }
  // The text cannot carry markup of its own.
  std::string safe;
  for (char c : text) {
    if (c == '<') safe += "‹";
    else if (c == '>') safe += "›";
    else safe += c;
  }
  speechText->text = "<mark=#000000B8> " + safe + " </mark>";
  speechText->gameObject()->SetActive(true);
  // Speech stays for at least one second, so a duration of 0.2 still shows for 1. Unscaled time
  // lets it run out during a pause too.
  speechUntil = static_cast<float>(eng::Time::unscaledTime()) + std::max(duration, 1.0f);
}

void ZQBuilderDummy::UpdateSpeechVisual() {
  if (!speechText) return;
  const bool visible = static_cast<float>(eng::Time::unscaledTime()) < speechUntil && !Blank(speechText->text);
  if (speechText->gameObject()->activeSelf() != visible) speechText->gameObject()->SetActive(visible);
  if (!visible) return;
  eng::Vector3 ls = speechText->transform().localScale();
  // Taking the sign of the root's scale cancels its mirroring, so the text reads properly. It is
  // done each frame because the dummy can turn while speaking.
  ls.x = std::copysign(std::fabs(ls.x), transform().localScale().x);
  speechText->transform().SetLocalScale(ls);
}

void ZQBuilderDummy::Animate() {
  if (visualPoses.empty()) return;
  const float v = rb ? std::fabs(rb->velocity().x) : 0.0f;
  const bool sprint = aiState == AiState::Sprint;
  float rate = 0;
  if (aiState == AiState::Walk) rate = 7;
  else if (aiState == AiState::Crouch) rate = 4.2f;
  else if (sprint) rate = 10.5f;
  const bool still = rate == 0;
  // A walking state alone is not enough: a dummy blocked by a wall has hardly any speed, so its
  // limbs stay at rest and the phase creeps on at 1.2.
  const bool moving = !still && v > 0.2f;
  animationPhase += eng::Time::deltaTime() * (moving ? rate : 1.2f);
  const float swing = still ? 0.0f : std::sin(animationPhase);
  const float bob = still ? 0.0f : std::fabs(std::sin(2 * animationPhase)) * (sprint ? 0.1f : 0.055f);
  // Half a sine wave over the attack: attackAnimation at 1 or 0 gives no stroke, and 0.5 gives the
  // full one.
  const float stroke = attackAnimation > 0 ? std::sin((1 - attackAnimation) * std::numbers::pi_v<float>) : 0.0f;
  const float f = moveDir < 0 ? -1.0f : 1.0f;
  const float t = static_cast<float>(eng::Time::time());
  auto has = [](const std::string& key, std::initializer_list<const char*> words) {
    for (const char* w : words)
      if (key.find(w) != std::string::npos) return true;
    return false;
  };
  for (size_t n = 0; n < visualPoses.size(); ++n) {
    VisualPose& pose = visualPoses[n];
    if (!pose.transform) continue;
    // Neighbouring entries in the cache swing in opposite directions, so the order of the
    // renderers decides which limbs go together.
    const float p = n % 2 == 0 ? 1.0f : -1.0f;
    eng::Vector3 pos = pose.basePos;
    float angle = std::fmod(pose.baseRot, 360.0f);
    if (angle < 0) angle += 360;
    // The words are searched for inside the lower-case key, so "forearm" counts as an arm. A part
    // can match several groups, and the swing below then tries leg before arm and arm before head
    // or torso.
    const bool leg = has(pose.key, {"leg", "foot", "thigh", "calf"});
    const bool arm = has(pose.key, {"arm", "hand"});
    const bool head = has(pose.key, {"head", "eye", "mouth"});
    const bool torso = has(pose.key, {"torso", "body", "chest"});
    if (crouchAmount > 0.001f) {
      // Squeezes heights towards the feet, which stay in place: at full crouch a part 2 units
      // above the feet comes down to 1.4.
      pos.y = (1 - 0.3f * crouchAmount) * (pos.y + FootToRoot) - FootToRoot;
      if (head || torso) pos.y -= crouchAmount * 0.12f;
    }
    if (moving) {
      if (leg) angle += p * swing * (sprint ? 24.0f : 15.0f);
      else if (arm) angle += -p * swing * (sprint ? 20.0f : 12.0f);
      else if (head || torso) pos.y += bob;
    }
    if (arm && stroke > 0) angle += stroke * f * (n % 2 == 0 ? -58.0f : -24.0f);
    if (arm && aiState == AiState::Mine) angle += f * std::sin(t * 13) * 38;
    // Each part tilts by its own bias, up to 55 degrees either way, with a wobble of 12 on top.
    // This affects the sprites and not the physics body.
    if (aiState == AiState::Ragdoll) angle += pose.ragdollBias * 55 + std::sin(t * 5 + static_cast<float>(n)) * 12;
    // Written even when nothing was added, which clears the offsets of the last frame. Starting
    // from the rest pose each time keeps them from piling up.
    pose.transform->SetLocalPosition(pos);
    pose.transform->SetLocalRotation(angle);
    pose.transform->SetLocalScale(pose.baseScale);
  }
}

// --- Network -------------------------------------------------------------------------

std::string ZQBuilderDummy::NetworkId() const {
  const auto* placed = GetComponent<ZQBuilderPlaced>();
  return placed ? placed->networkId : std::string();
}

// Leaves the old entry before taking the new one. If two dummies share an id, the last to register
// holds it. force enters the dummy again even under an unchanged id.
void ZQBuilderDummy::RegisterNetworkId(bool force) {
  const std::string id = NetworkId();
  if (id == registeredNetworkId && !force) return;
  if (!registeredNetworkId.empty()) {
    auto it = NetworkRegistry.find(registeredNetworkId);
    if (it != NetworkRegistry.end() && it->second == this) NetworkRegistry.erase(it);
  }
  registeredNetworkId = id;
  if (!id.empty()) NetworkRegistry[id] = this;
}

void ZQBuilderDummy::RebuildNetworkRegistry() {
  NetworkRegistry.clear();
  for (ZQBuilderDummy* d : eng::Engine::FindObjectsOfType<ZQBuilderDummy>(true)) {
    // An object awaiting destruction can still be found by the search and must not return to the
    // table.
    if (d->pendingDestroy()) continue;
    const std::string id = d->NetworkId();
    d->registeredNetworkId = id;
    if (!id.empty()) NetworkRegistry[id] = d;
  }
}

// A missing or dying entry triggers one rebuild from the scene and a second try. An unknown id
// therefore costs a full object search on each call, and the answer is null.
ZQBuilderDummy* ZQBuilderDummy::Lookup(const std::string& networkId) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto it = NetworkRegistry.find(networkId);
    if (it != NetworkRegistry.end() && it->second && !it->second->pendingDestroy()) return it->second;
    if (attempt == 0) RebuildNetworkRegistry();
  }
  return nullptr;
}

void ZQBuilderDummy::ApplyNetworkPose(const std::string& networkId, eng::Vector2 position, eng::Vector2 velocity,
                                      float health, int32_t state, float facing, float crouch, float rotation) {
  if (Blank(networkId)) return;
  ZQBuilderDummy* d = Lookup(networkId);
  if (!d) return;
  d->networkTarget = position;
  d->networkVelocity = velocity;
  d->hasNetworkTarget = true;
  // Repeated here because Start may have run before a session did, leaving the body dynamic.
  if (d->rb) d->rb->SetBodyType(eng::RigidbodyType2D::Kinematic);
  // Negative health means that none was sent. Other values are clamped to the dummy's own total:
  // with a total of 300, a received 350 becomes 300.
  if (health >= 0 && d->building) {
    const float cap = d->totalHealth > 0 ? d->totalHealth : std::max(health, 1.0f);
    d->building->SetHealth(std::clamp(health, 0.0f, cap));  // below 0.5 this copy breaks here
    d->lastObservedHealth = d->building->health();
  }
  // Numbers outside the range, such as the -1 used for a missing state, keep the last state
  // instead of being cast to the enum.
  if (state >= 0 && state <= 7) d->networkState = static_cast<AiState>(state);
  d->networkCrouch = std::clamp(crouch, 0.0f, 1.0f);
  d->networkMoveDir = facing;
  d->networkRotation = rotation;
  d->UpdateFacing(facing);
}

void ZQBuilderDummy::ApplyNetworkSpeech(const std::string& networkId, const std::string& text) {
  if (Blank(networkId) || Blank(text)) return;
  if (ZQBuilderDummy* d = Lookup(networkId)) d->ShowSpeechLocal(text, 3.5f);
}

void ZQBuilderDummy::Install() {
  auto& s = ZQMultiplayerExtensions::services();
  s.dummyApplyPose = [](const std::string& id, const std::vector<float>& v) {
    // Position and velocity are required. Missing later values get defaults: -1 leaves health and
    // state alone and a facing of 0 turns nothing, whereas crouch and rotation go to 0.
    if (v.size() < 4) return;
    auto at = [&](size_t i, float def) { return i < v.size() ? v[i] : def; };
    ApplyNetworkPose(id, {v[0], v[1]}, {v[2], v[3]}, at(4, -1), static_cast<int32_t>(at(5, -1)), at(6, 0), at(7, 0),
                     at(8, 0));
  };
  s.dummyApplySpeech = [](const std::string& id, const std::string& text) { ApplyNetworkSpeech(id, text); };
  s.dummyApplyDamageToBody = [](Body* body, float dx, float dy, float damage) {
    ApplyDamageToBody(body, {dx, dy}, damage);
  };
}
