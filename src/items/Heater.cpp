#include "items/Heater.h"

#include <algorithm>

#include "body/Body.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "player/PlayerCamera.h"

void Heater::OnWillRenderObject() {
  const float now = eng::Time::time();
  if (now - lastTime_ < kInterval) return;
  lastTime_ = now;
  Body* body = PlayerCamera::main ? PlayerCamera::main->body : nullptr;
  if (!body) return;
  const eng::Vector3 a = transform().position(), b = body->transform().position();
  if (eng::Vector2::Distance({a.x, a.y}, {b.x, b.y}) > maxDistance) return;
  body->temperature += (desiredTemp - body->temperature) * std::clamp(tempLerpStrength, 0.0f, 1.0f);
}
