#pragma once
// An admin's local fly tools in a session: fly (gravity off, steered velocity)
// and noclip (gravity and colliders off). They act on the local body only and
// send nothing; F6 and F7 switch them, as do the chat's "/fly" and "/noclip"
// and the builder's FLY button.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class Body;
namespace eng { class Collider2D; }

class ZQFlyController : public eng::Component {
 public:
  static ZQFlyController* instance;
  static constexpr float Speed = 8.5f, FastSpeed = 13.5f;

  bool fly = false, noclip = false;
  eng::Handle<Body> body;
  float originalGravity = 1;
  std::vector<std::pair<eng::Handle<eng::Collider2D>, bool>> colliderStates;

  static bool FlyEnabled() { return instance && instance->fly; }
  static bool NoclipEnabled() { return instance && instance->noclip; }
  static void ToggleFly();
  static void ToggleNoclip();
  static void ResetLocal();
  void SetFly(bool value);
  void SetNoclip(bool value);

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

 private:
  void Apply();
  void Restore();
  void TakeBody(Body* b);
};
