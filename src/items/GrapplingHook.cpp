/*
 * Runs a grappling hook as a small state machine kept in fired, hookLatched, pulling and the hook
 * pointer. The first Use fires a hook body, HookHit pins it where it strikes, and a second Use
 * throws the user's body towards it and starts the reeling. FixedUpdate then steers the hook back
 * to the barrel, and Update removes it on arrival and resets the state for the next shot. Update
 * also redraws the rope while a hook is out.
 */
#include "items/GrapplingHook.h"

#include <cmath>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "items/BatteryItem.h"
#include "items/HookPoint.h"
#include "items/Item.h"
#include "items/ItemPictures.h"
#include "player/PlayerCamera.h"

namespace {
constexpr const char* kDust = "DustSmall";

eng::Vector2 Flat(eng::Vector3 v) { return {v.x, v.y}; }
eng::Vector2 Unit(eng::Vector2 v) { return v.magnitude() > 1e-5f ? v.normalized() : eng::Vector2{}; }
void PlayAt(const char* clip, eng::Vector2 at) {
  body_services::PlaySound(clip, {.clip = {}, .pos = at, .twoDimensional = false, .pitchShift = true});
}
}  // namespace

// Gives a unit vector towards the look point, or zero without a body or with the aim right on it;
// Use then gets an angle of 0 and no shot speed.
eng::Vector3 GrapplingHook::Facing(const Body* body) {
  if (!body) return {};
  const eng::Vector2 d = body->targetLookPos - Flat(body->transform().position());
  if (d.magnitude() <= 1e-5f) return {};
  const eng::Vector2 n = d.normalized();
  return {n.x, n.y, 0};
}

eng::Vector2 GrapplingHook::BarrelPos() const { return Flat(barrel ? barrel->position() : transform().position()); }

void GrapplingHook::ShowSprite(const eng::SpritePtr& s) {
  if (auto* sr = GetComponent<eng::SpriteRenderer>(); sr && s) sr->sprite = s;
}

void GrapplingHook::Start() {
  if (!lineRenderer) lineRenderer = GetComponent<eng::LineRenderer>();
  if (lineRenderer) lineRenderer->SetEnabled(false);
}

void GrapplingHook::Use(Body* body) {
  Item* it = GetComponent<Item>();
  if (!it || it->condition <= 0) return;
  if (!fired) {
    eng::GameObject* go = eng::Templates::Instantiate(hookTemplate, transform().position(), 0);
    auto* rb = go ? go->GetComponent<eng::Rigidbody2D>() : nullptr;
    if (!rb) {
      // Without a rigid body the shot is dropped before any state or charge changes, and the
      // spawned object must not be left behind.
      if (go) eng::Engine::Destroy(go);
      return;
    }
    hook = rb;
    // Set before activation, so the hook knows its owner by the time it can hit something.
    if (auto* hp = go->GetComponent<HookPoint>()) hp->hook = this;
    const eng::Vector3 f = Facing(body);
    go->transform().SetRotation(std::atan2(f.y, f.x) * eng::kRad2Deg);
    go->SetActive(true);
    go->transform().SetPosition(BarrelPos());
    rb->SetVelocity(eng::Vector2{f.x, f.y} * kShotSpeed);
    fired = true;
    if (lineRenderer) lineRenderer->SetEnabled(true);
    ShowSprite(firedSprite);
    eng::Templates::Instantiate(kDust, barrel ? barrel->position() : transform().position(), 0);
    PlayAt("hookfire", Flat(transform().position()));
    if (auto* battery = GetComponent<BatteryItem>()) battery->DrainCharge(kShotCharge);
    return;
  }
  // A use while the hook is still flying or already reeling falls through and does nothing.
  if (hookLatched && !pulling && hook) {
    hookLatched = false;
    pulling = true;
    // HookHit made the hook static, and a static body would not follow the velocity that
    // FixedUpdate sets.
    hook->SetBodyType(eng::RigidbodyType2D::Dynamic);
    if (body) body->SetVelocity(Unit(Flat(hook->transform().position()) - Flat(transform().position())) * kPullSpeed);
    PlayAt("hookpull", Flat(transform().position()));
    if (PlayerCamera::main) PlayerCamera::main->shaker.Shake(50);
  }
}

void GrapplingHook::HookHit() {
  if (pulling || hookLatched || !hook) return;
  hook->SetVelocity({});
  hook->SetBodyType(eng::RigidbodyType2D::Static);
  hookLatched = true;
  // The collider stays off for the rest of the shot, so the hook is reeled back through blocks
  // instead of catching on them.
  if (auto* col = hook->GetComponent<eng::Collider2D>()) col->SetEnabled(false);
  eng::Templates::Instantiate(kDust, hook->transform().position(), 0);
  PlayAt("hookhit", Flat(hook->transform().position()));
}

void GrapplingHook::FixedUpdate() {
  if (!pulling || !hook) return;
  const eng::Vector2 target = Unit(BarrelPos() - Flat(hook->transform().position())) * kReelSpeed;
  const eng::Vector2 v = hook->velocity();
  // Closes a fixed share of the gap to the target velocity at each step, so the hook changes
  // course gradually.
  hook->SetVelocity(v + (target - v) * kReelBlend);
}

void GrapplingHook::Update() {
  // A hook that has vanished during the pull also counts as returned, or the launcher would stay
  // in its fired state.
  if (pulling && (!hook || eng::Vector2::Distance(Flat(hook->transform().position()), BarrelPos()) < kCatchDistance)) {
    if (hook) eng::Engine::Destroy(hook->gameObject());
    hook = nullptr;
    pulling = fired = false;
    if (lineRenderer) lineRenderer->SetEnabled(false);
    ShowSprite(normSprite);
    PlayAt("hookreturn", Flat(transform().position()));
  }
  if (fired && hook && lineRenderer) {
    const eng::Vector2 a = BarrelPos(), b = Flat(hook->transform().position());
    lineRenderer->SetPositionCount(2);
    lineRenderer->SetPosition(0, {a.x, a.y, 0});
    lineRenderer->SetPosition(1, {b.x, b.y, 0});
  }
}

void GrapplingHook::OnDestroy() {
  // The hook was spawned without a parent, so it would outlive the launcher.
  if (hook) eng::Engine::Destroy(hook->gameObject());
}
