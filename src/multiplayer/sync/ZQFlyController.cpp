/*
 * Gives an admin two mutually exclusive movement modes on the local body, fly and noclip, and
 * undoes them afterwards. Keys and the static toggles lead to SetFly or SetNoclip, which set the
 * flags and let Apply carry them over to gravity and colliders; FixedUpdate then steers by setting
 * the velocity. The body handle, its saved gravity and the saved collider states belong together,
 * so Restore has to run before a live body is swapped for another.
 */
#include "multiplayer/sync/ZQFlyController.h"

#include <cmath>

#include "body/Body.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "multiplayer/sync/ZQMultiplayerExtensions.h"

using X = ZQMultiplayerExtensions;

ZQFlyController* ZQFlyController::instance = nullptr;

void ZQFlyController::Awake() {
  eng::ClaimSingleton(instance, this, false);
}

void ZQFlyController::OnDestroy() {
  // Without this, a body that outlives the controller would stay weightless or without colliders.
  Restore();
  eng::ReleaseSingleton(instance, this);
}

void ZQFlyController::ToggleFly() {
  if (instance && X::LocalIsAdmin()) instance->SetFly(!instance->fly);
}

void ZQFlyController::ToggleNoclip() {
  if (instance && X::LocalIsAdmin()) instance->SetNoclip(!instance->noclip);
}

void ZQFlyController::ResetLocal() {
  if (!instance) return;
  instance->fly = instance->noclip = false;
  instance->Restore();
}

void ZQFlyController::SetFly(bool value) {
  if (value && !X::LocalIsAdmin()) return;
  // Leaving noclip first turns its colliders back on; the status text it sets is overwritten
  // below.
  if (value && noclip) SetNoclip(false);
  fly = value;
  Apply();
  ZQMultiplayerState::Status = value ? X::L("Fly enabled.", "비행을 켰어.") : X::L("Fly disabled.", "비행을 껐어.");
}

void ZQFlyController::SetNoclip(bool value) {
  if (value && !X::LocalIsAdmin()) return;
  if (value) fly = false;
  noclip = value;
  Apply();
  ZQMultiplayerState::Status =
      value ? X::L("Noclip enabled.", "노클립을 켰어.") : X::L("Noclip disabled.", "노클립을 껐어.");
}

void ZQFlyController::TakeBody(Body* b) {
  body = b;
  originalGravity = b && b->rb ? b->rb->gravityScale() : 1;
}

void ZQFlyController::Apply() {
  // A body is taken only while none is held: reading its gravity again after it was set to 0 would
  // save 0 as the original.
  if (!body.get()) TakeBody(X::GetLocalBody());
  Body* b = body.get();
  if (!b || !b->rb) return;
  b->rb->SetGravityScale(fly || noclip ? 0 : originalGravity);
  if (!noclip) {
    for (auto& [c, on] : colliderStates)
      if (c.get()) c->SetEnabled(on);
    colliderStates.clear();
  } else if (colliderStates.empty()) {
    // Reached only with no saved states, so a second call in noclip cannot record the colliders it
    // disabled itself as originally off.
    for (eng::Collider2D* c : b->gameObject()->GetComponentsInChildren<eng::Collider2D>(true)) {
      colliderStates.emplace_back(c, c->enabled());
      c->SetEnabled(false);
    }
  }
}

void ZQFlyController::Restore() {
  for (auto& [c, on] : colliderStates)
    if (c.get()) c->SetEnabled(on);
  colliderStates.clear();
  if (Body* b = body.get(); b && b->rb) b->rb->SetGravityScale(originalGravity);
  body.reset();
}

void ZQFlyController::Update() {
  if (ZQMultiplayerState::Enabled && X::LocalIsAdmin()) {
    if (ZQInput::GetKeyDown(eng::KeyCode::F6)) ToggleFly();
    else if (ZQInput::GetKeyDown(eng::KeyCode::F7)) ToggleNoclip();
  } else if (fly || noclip) {
    ResetLocal();
  }
}

void ZQFlyController::FixedUpdate() {
  if (!fly && !noclip) return;
  Body* local = X::GetLocalBody();
  // The local body changed while a mode is on: the old one gets its gravity and colliders back,
  // then the mode moves to the new one.
  if (local != body.get()) {
    const bool f = fly, n = noclip;
    Restore();
    fly = f;
    noclip = n;
    TakeBody(local);
    Apply();
  }
  Body* b = body.get();
  if (!b || !b->rb) return;
  b->rb->SetGravityScale(0);
  using K = eng::KeyCode;
  float x = 0, y = 0;
  if (ZQInput::GetKey(K::LeftArrow) || ZQInput::GetKey(K::A)) x -= 1;
  if (ZQInput::GetKey(K::RightArrow) || ZQInput::GetKey(K::D)) x += 1;
  if (ZQInput::GetKey(K::DownArrow) || ZQInput::GetKey(K::S)) y -= 1;
  if (ZQInput::GetKey(K::UpArrow) || ZQInput::GetKey(K::W)) y += 1;
  // Space wins over down: a y of -1 becomes 1.
  if (ZQInput::GetKey(K::Space)) y = std::max(y, 1.0f);
  const float len2 = x * x + y * y;
  // Keeps diagonals from being faster: (1, 1) has length 1.414 and becomes about (0.707, 0.707).
  if (len2 > 1) {
    const float len = std::sqrt(len2);
    x /= len;
    y /= len;
  }
  const float speed = ZQInput::GetKey(K::LeftShift) || ZQInput::GetKey(K::RightShift) ? FastSpeed : Speed;
  const eng::Vector2 target{x * speed, y * speed};
  if (noclip) {
    b->rb->SetVelocity(target);
    return;
  }
  eng::Vector2 v = b->rb->velocity();
  // With a 0.02 s step and Speed 8.5 the brake is 0.85 per step, so a released axis stops from
  // full speed in about ten steps.
  const float brake = speed * 5 * eng::Time::fixedDeltaTime();
  auto axis = [&](float input, float t, float cur) {
    if (std::abs(input) > 0.001f) return t;
    return std::abs(cur) < brake ? 0.0f : cur - std::copysign(brake, cur);
  };
  v.x = axis(x, target.x, v.x);
  v.y = axis(y, target.y, v.y);
  b->rb->SetVelocity(v);
}
