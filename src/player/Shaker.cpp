#include "player/Shaker.h"

#include <cmath>

#include "body/BodyServices.h"
#include "engine/core/Random.h"

void Shaker::Shake(float amount) {
  body_services::Haptic("CameraImpact");
  eng::Vector2 d = eng::Random::insideUnitCircle();
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  d = len > 1e-5f ? eng::Vector2{d.x / len, d.y / len} : eng::Vector2{};
  velocity = velocity + d * amount;
  if (amount > 50) pos = pos + eng::Random::insideUnitCircle();
}
