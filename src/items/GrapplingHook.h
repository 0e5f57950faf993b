#pragma once
// The grappling hook: a first use shoots a hook along the aim, which latches
// where it strikes the ground; a use while it is latched flings the body
// toward it and reels the hook back to the barrel.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

class Body;
namespace eng {
class LineRenderer;
class Rigidbody2D;
class Transform;
}  // namespace eng

class GrapplingHook : public eng::Component {
 public:
  static constexpr const char* kHookTemplate = "Special/GrapplingHookPoint";
  static constexpr float kShotSpeed = 100;
  static constexpr float kPullSpeed = 50;
  static constexpr float kReelSpeed = 100;
  static constexpr float kReelBlend = 0.08f;
  static constexpr float kCatchDistance = 1.5f;
  static constexpr float kShotCharge = 0.02f;

  eng::Handle<eng::Rigidbody2D> hook;  // the hook may go first (a layer change clears it)
  eng::Transform* barrel = nullptr;
  std::string hookTemplate = kHookTemplate;
  bool fired = false;
  bool hookLatched = false;
  bool pulling = false;
  eng::SpritePtr normSprite, firedSprite;
  eng::LineRenderer* lineRenderer = nullptr;

  void Use(Body* body);
  void HookHit();
  // The unit direction from the body to the point it aims at (zero when it aims at itself).
  static eng::Vector3 Facing(const Body* body);

  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // The hook's object template and the grappling hook item's parts.
  static void RegisterTemplates();
  static void AddTo(eng::GameObject* go);

 private:
  eng::Vector2 BarrelPos() const;
  void ShowSprite(const eng::SpritePtr& s);
};

