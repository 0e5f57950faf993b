#pragma once
// A timed launch with every collider switched off: the target passes through
// terrain for up to 2.75 s (less once it has slowed down), then its colliders
// come back as they were.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

class Body;
namespace eng {
class Collider2D;
class GameObject;
class Rigidbody2D;
}  // namespace eng

class ZQTemporaryNoclipFlight : public eng::Component {
 public:
  static constexpr float Duration = 2.75f, SlowSpeed = 11, MinFlight = 0.62f;

  std::vector<std::pair<eng::Handle<eng::Collider2D>, bool>> states;
  eng::Handle<Body> body;
  eng::Handle<eng::Rigidbody2D> rootRb;
  float startedAt = 0, endAt = 0;

  static void Launch(Body* body, eng::Vector2 velocity);
  static void LaunchRigidbody(eng::GameObject* target, eng::Rigidbody2D* rb, eng::Vector2 velocity);

  void FixedUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Begin(Body* b, eng::Vector2 velocity);
  void BeginRigidbody(eng::Rigidbody2D* rb, eng::Vector2 velocity);
  void SwitchOff();
  void Restore();
};
