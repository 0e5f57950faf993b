/*
 * Refreshes short look and scare timers on the player's body while the object is drawn. Nothing is
 * cancelled on leaving the range or the view; the timers just stop being renewed.
 */
#include "world/LookTarget.h"

#include "body/Body.h"
#include "engine/core/Transform.h"
#include "multiplayer/sync/ZQInvulnerabilityController.h"
#include "player/PlayerCamera.h"

void LookTarget::OnWillRenderObject() {
  Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  if (!body) return;
  const eng::Vector3 me = transform().position(), bp = body->transform().position();
  const eng::Vector2 at{me.x, me.y};
  // Distance is measured in the plane, ignoring depth, and a body exactly at `distance` does not
  // count.
  if (!(eng::Vector2::Distance(at, {bp.x, bp.y}) < distance)) return;
  body->overrideLookTime = kLookTime;
  body->overrideLookPos = at;
  // A protected body still turns its gaze but is spared the scare.
  if (scaredFace && !ZQInvulnerabilityController::IsProtected(body)) body->eyeScareTime = kLookTime;
}
