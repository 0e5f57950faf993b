#include "world/LookTarget.h"

#include "body/Body.h"
#include "engine/core/Transform.h"
#include "player/PlayerCamera.h"

void LookTarget::OnWillRenderObject() {
  Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  if (!body) return;
  const eng::Vector3 me = transform().position(), bp = body->transform().position();
  const eng::Vector2 at{me.x, me.y};
  if (!(eng::Vector2::Distance(at, {bp.x, bp.y}) < distance)) return;
  body->overrideLookTime = kLookTime;
  body->overrideLookPos = at;
  // The port's invulnerability is meant to spare a protected body the scare;
  // there is no such protection yet, so every body is scared.
  if (scaredFace) body->eyeScareTime = kLookTime;
}
