/*
 * Runs the bomb from release to burst. Update notices when the item loses its parent and arms it
 * if it moves fast enough, while ArmAndThrow arms it directly. A hard enough hit on the ground
 * then calls Explode, which stops the bomb, plays the effects, launches the targets in Blast and
 * leaves ExitAnimation to destroy the object. Remote devices get two separate requests, one for
 * the effects and one for each player in range, which end in the two static network methods.
 */
#include "additions/ZQTealmarkItem.h"

#include <algorithm>
#include <cmath>

#include "additions/ZQBuilderDummy.h"
#include "additions/ZQTemporaryNoclipFlight.h"
#include "body/Body.h"
#include "body/BodyServices.h"
#include "engine/audio/AudioSource.h"
#include "core/Utils.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "items/Item.h"
#include "items/ItemInfo.h"
#include "multiplayer/session/ZQMultiplayerRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"
#include "world/BuildingEntity.h"
#include "world/WorldGeneration.h"

std::unique_ptr<ItemInfo> ZQTealmarkItem::CreateInfo() {
  auto info = std::make_unique<ItemInfo>();
  info->weight = 1.1f;
  info->category = "misc";
  info->tags = "throwable";
  info->value = 12;
  info->rec = Recognition(4);
  return info;
}

namespace {
void BurstEffects(eng::Vector2 origin) {
  // The "Special/" template is preferred; with neither present the burst has no particles but
  // still gives its haptic cue.
  const char* particle = eng::Templates::Exists("Special/ExplosionParticle") ? "Special/ExplosionParticle"
                         : eng::Templates::Exists("ExplosionParticle")      ? "ExplosionParticle"
                                                                            : nullptr;
  if (particle) eng::Templates::Instantiate(particle, {origin.x, origin.y, 0});
  body_services::Haptic("WorldExplosion");
}
eng::AudioMixerGroup* WorldGroup() { return WorldGeneration::world ? WorldGeneration::world->soundMixerGroup : nullptr; }
}  // namespace

void ZQTealmarkItem::SetUpSource(eng::AudioSource* source) {
  source->playOnAwake = false;
  source->loop = false;
  source->spatialBlend = 1;
  source->dopplerLevel = 0;
  source->rolloffMode = eng::AudioRolloffMode::Logarithmic;
  source->minDistance = 2;
  source->maxDistance = 34;
}

eng::Vector2 ZQTealmarkItem::LaunchVelocity(eng::Vector2 origin, eng::Vector2 position) {
  eng::Vector2 d = position - origin;
  // Within 0.1 units of the burst the direction is too short to rely on, so the target goes
  // straight up. Otherwise the lift is added after scaling: an offset of (3, 4) becomes (0.6, 0.8)
  // and then a velocity of (49.2, 82.6).
  if (d.x * d.x + d.y * d.y < 0.01f) d = {0, 1};
  d = d.normalized();
  return {LaunchSpeed * d.x, LaunchSpeed * d.y + LaunchLift};
}

void ZQTealmarkItem::Awake() {
  item = GetComponent<Item>();
  rb = GetComponent<eng::Rigidbody2D>();
  col = GetComponent<eng::Collider2D>();
  sprite = GetComponent<eng::SpriteRenderer>();
  audioSource = gameObject()->AddComponent<eng::AudioSource>();
  SetUpSource(audioSource);
  boom = eng::AudioClip::Load(BoomClip);
  // Records a parent the bomb already has, so that its first release is noticed as well.
  lastParent = transform().parent() ? transform().parent()->gameObject() : nullptr;
}

void ZQTealmarkItem::Start() {
  if (audioSource && WorldGeneration::world) audioSource->outputAudioMixerGroup = WorldGroup();
}

void ZQTealmarkItem::Update() {
  eng::GameObject* parent = transform().parent() ? transform().parent()->gameObject() : nullptr;
  const float now = eng::Time::time();
  // Losing the parent is the release. The assignment also disarms: a bomb armed earlier, picked up
  // again and then dropped gently is no longer live.
  if (lastParent.get() && !parent) {
    releasedAt = now;
    armed = rb && rb->velocity().magnitude() >= ThrowArmSpeed;
  }
  lastParent = parent;
  // The speed may rise only after the parent is gone, so the test goes on for 0.24 s. A bomb
  // released at 10.0 s with speed 3 still arms if it reaches 7 by 10.2 s, but not at 10.3 s. A
  // releasedAt of 0 means it was never released.
  if (!armed && !parent && releasedAt > 0 && now - releasedAt <= ArmWindow && rb &&
      rb->velocity().magnitude() >= ThrowArmSpeed)
    armed = true;
}

void ZQTealmarkItem::ArmAndThrow(eng::Vector2 velocity) {
  if (exploded) return;
  transform().SetParent(nullptr, true);
  releasedAt = eng::Time::time();
  armed = true;
  if (rb) {
    rb->SetSimulated(true);
    rb->SetVelocity(velocity);
    rb->SetAngularVelocity(-18 * velocity.x);
    rb->WakeUp();
  }
  // Without this, Update would take the detachment for an ordinary release and could disarm a slow
  // throw: force 5 gives (5, 2.5), a speed of about 5.6, below the 7 needed.
  lastParent.reset();
}

void ZQTealmarkItem::OnCollisionEnter2D(const eng::Collision2D& c) {
  if (exploded || !armed || transform().parent()) return;
  // A softer touch leaves the bomb armed, so a later, harder hit can still set it off.
  if (c.relativeVelocity.magnitude() < MinImpactSpeed) return;
  eng::Collider2D* other = c.collider;
  if (!other) return;
  const int ground = eng::LayerMask::NameToLayer("Ground");
  // Either the tag or the layer marks the ground; the check for a negative index covers a project
  // without a "Ground" layer.
  if (other->gameObject()->CompareTag("BlockGround") || (ground >= 0 && other->gameObject()->layer() == ground))
    Explode();
}

void ZQTealmarkItem::Explode() {
  if (exploded) return;
  // Set before anything else, so another collision during the exit animation cannot cause a second
  // burst.
  exploded = true;
  const eng::Vector3 p = transform().position();
  const eng::Vector2 origin{p.x, p.y};
  if (col) col->SetEnabled(false);
  if (rb) {
    rb->SetVelocity({0, 0});
    rb->SetAngularVelocity(0);
    rb->SetSimulated(false);
  }
  BurstEffects(origin);
  if (boom && audioSource) audioSource->PlayOneShot(boom, 1);
  ZQMultiplayerExtensions::RequestTealmarkExplosionFx(origin.x, origin.y);
  Blast(origin);
  StartRoutine(ExitAnimation());
}

void ZQTealmarkItem::Blast(eng::Vector2 origin) {
  // Bodies present on this device, the local player's among them, are launched directly.
  for (Body* b : eng::Engine::FindObjectsOfType<Body>()) {
    const eng::Vector3 bp = b->transform().position();
    if (eng::Vector2::Distance({bp.x, bp.y}, origin) <= BlastRadius)
      ZQTemporaryNoclipFlight::Launch(b, LaunchVelocity(origin, {bp.x, bp.y}));
  }
  for (BuildingEntity* e : eng::Engine::FindObjectsOfType<BuildingEntity>()) {
    // Other building entities stay put; an animal or dummy without a rigidbody is passed over as
    // well.
    if (!e->animal && !e->GetComponent<ZQBuilderDummy>()) continue;
    auto* erb = e->GetComponent<eng::Rigidbody2D>();
    const eng::Vector3 ep = e->transform().position();
    if (!erb || eng::Vector2::Distance({ep.x, ep.y}, origin) > BlastRadius) continue;
    ZQTemporaryNoclipFlight::LaunchRigidbody(e->gameObject(), erb, LaunchVelocity(origin, {ep.x, ep.y}));
  }
  ZQMultiplayerRuntime* rt = ZQMultiplayerRuntime::Instance;
  if (!ZQMultiplayerState::Enabled || !rt || !rt->IsRunning()) return;
  const int32_t self = rt->LocalNetworkPlayerId();
  for (int32_t id : rt->GetConnectedPlayerIds()) {
    eng::Vector3 pos;
    // The local player is skipped because the loop over bodies has already dealt with it.
    if (id == self || !rt->TryGetPlayerWorldPosition(id, pos)) continue;
    eng::Vector2 d{pos.x - origin.x, pos.y - origin.y};
    if (d.magnitude() > BlastRadius) continue;
    if (d.x * d.x + d.y * d.y < 0.01f) d = {0, 1};
    d = d.normalized();
    // Only a unit direction is sent; the receiving device adds speed and lift in
    // ApplyNetworkBlastToLocal.
    ZQMultiplayerExtensions::RequestTealmarkBlast(id, origin.x, origin.y, d.x, d.y);
  }
}

eng::Routine ZQTealmarkItem::ExitAnimation() {
  const eng::Vector3 baseScale = transform().localScale();
  const float baseRot = transform().rotation();
  const eng::Color baseColor = sprite ? sprite->color : eng::Color::white();
  float t = 0;
  while (true) {
    if (t >= ExitSeconds) {
      eng::Engine::Destroy(gameObject());
      co_return;
    }
    // Unscaled time lets the animation finish even while game time stands still.
    t += eng::Time::unscaledDeltaTime();
    const float q = 1 - std::clamp(t / ExitSeconds, 0.0f, 1.0f);
    // Cubic ease-out, fast at first. Halfway through, q is 0.5 and e is 0.875, so the bomb is
    // about 14 times its size, turned by 630 degrees and at 12.5% of its opacity.
    const float e = 1 - q * q * q;
    transform().SetLocalScale(baseScale * (1 + 15 * e));
    transform().SetRotation(baseRot + 720 * e);
    if (sprite) sprite->color = eng::Color(baseColor.r, baseColor.g, baseColor.b, baseColor.a * (1 - e));
    co_await eng::NextFrame();
  }
}

void ZQTealmarkItem::PlayRemoteExplosionFx(eng::Vector2 origin) {
  BurstEffects(origin);
  auto clip = eng::AudioClip::Load(BoomClip);
  if (!clip) return;
  // The sound gets an object of its own, since no bomb takes part here; it is removed a quarter
  // second after the clip's length.
  auto* go = eng::GameObject::Create("ZQ Tealmark Remote Explosion Audio");
  go->transform().SetPosition({origin.x, origin.y, 0});
  auto* source = go->AddComponent<eng::AudioSource>();
  SetUpSource(source);
  if (WorldGeneration::world) source->outputAudioMixerGroup = WorldGroup();
  source->clip = clip;
  source->Play();
  eng::Engine::Destroy(go, clip->length() + 0.25f);
}

void ZQTealmarkItem::ApplyNetworkBlastToLocal(eng::Vector2 direction) {
  Body* b = ZQMultiplayerExtensions::GetLocalBody();
  if (!b) return;
  // The direction comes from another device, so it is normalised again and a near-zero one becomes
  // straight up.
  if (direction.x * direction.x + direction.y * direction.y < 0.01f) direction = {0, 1};
  direction = direction.normalized();
  ZQTemporaryNoclipFlight::Launch(b, {LaunchSpeed * direction.x, LaunchSpeed * direction.y + LaunchLift});
}
