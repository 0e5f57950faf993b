#include "additions/ZQWallTraversal.h"

#include <algorithm>
#include <string>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "core/KeyBinds.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerCamera.h"

void ZQWallTraversal::Bootstrap() {
  eng::GameObject* go = eng::GameObject::Create(ObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQWallTraversal>();
}

namespace {
// Whether a box of the body's shape cast `distance` toward `side` meets the ground layer.
bool WallWithin(Body* b, int side, float distance) {
  const int ground = eng::LayerMask::NameToLayer("Ground");
  if (ground < 0) return false;
  const eng::Vector3 p = b->transform().position();
  const eng::Vector2 centre = eng::Vector2{p.x, p.y} + b->col->offset();
  const eng::Vector2 size = b->col->size() * 0.92f;
  return static_cast<bool>(
      eng::Physics2D::BoxCast(centre, size, 0, {static_cast<float>(side), 0}, distance, 1u << ground));
}
}  // namespace

int ZQWallTraversal::WallSide(Body* b) {
  if (!b || !b->col) return 0;
  const float distance = std::max(b->col->edgeRadius() + 0.16f, 0.12f);
  const bool right = WallWithin(b, 1, distance);
  const bool left = WallWithin(b, -1, distance);
  if (right && !left) return 1;
  if (left && !right) return -1;
  if (left && right) return b->moveDir.x >= 0 ? 1 : -1;
  return 0;
}

void ZQWallTraversal::Update() {
  Body* b = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  body = b;
  if (!b || !b->rb || !b->col || !b->standing || b->grounded || b->climbing()) return;
  const int touching = WallSide(b);
  int side = touching;
  const bool up = ZQInput::GetKey(KeyBinds::GetBind("up"));
  const bool jump = ZQInput::GetKeyDown(KeyBinds::GetBind("jump"));
  // A climb that runs past the top of a low lip goes on up the wall that stands back above it
  // (the pod's sides): the body is drawn over to it instead of dropping back.
  float pull = 0.35f;
  const float nowGame = eng::Time::time();
  if (touching == 0 && up && climbSide != 0 && nowGame - lastClimbTime <= kStepBackGrace &&
      WallWithin(b, climbSide, kStepBackReach)) {
    side = climbSide;
    pull = kStepBackPull;
  }
  if (!up) climbSide = 0;
  if (side != 0 && up && b->stamina > 0.5f) {
    climbSide = side;
    lastClimbTime = nowGame;
    const float dt = eng::Time::deltaTime();
    const float target = 3.8f + 2.4f * std::clamp(b->stamina / 100.0f, 0.0f, 1.0f);
    eng::Vector2 v = b->rb->velocity();
    const float maxStep = 32 * dt;
    // The step's gravity is held off as well: the velocity has moved toward the target once the
    // frame's physics has run. Without it the game's own gravity (55) outweighs the pull (32)
    // and a body held up beside a wall only slides down more slowly.
    const float fall = eng::Physics2D::gravity().y * b->rb->gravityScale() * dt;
    v.y = v.y + std::clamp(target - v.y, -maxStep, maxStep) - fall;
    const float k = std::clamp(8 * dt, 0.0f, 1.0f);
    v.x = v.x + k * (side * pull - v.x);
    b->rb->SetVelocity(v);
    b->stamina = std::max(0.0f, b->stamina - 4.2f * dt);
    const float now = eng::Time::unscaledTime();
    if (now >= nextGripHaptic) {
      nextGripHaptic = now + 0.24f;
      body_services::Haptic("UiTick");
    }
  }
  if (touching != 0 && jump) StartRoutine(VerifyWallJump(touching));
}

eng::Routine ZQWallTraversal::VerifyWallJump(int side) {
  co_await eng::NextFrame();
  Body* b = body.get();
  if (!b || !b->rb || b->grounded) co_return;
  const float now = eng::Time::unscaledTime();
  // Within 0.25 s of the last fallback jump a press only fires the cue.
  if (now >= nextFallbackJump && b->rb->velocity().y < 0.35f * b->jumpSpeed) {
    nextFallbackJump = now + 0.25f;
    const float js = std::max(b->jumpSpeed, 8.0f);
    b->rb->SetVelocity({-side * js * 0.92f, js});
    b->stamina = std::max(0.0f, b->stamina - 0.7f);
  }
  // The jump cue: the press of the jump key.
  body_services::Haptic("ControlPressed:" + std::to_string(eng::ToInt(eng::KeyCode::Space)));
}
