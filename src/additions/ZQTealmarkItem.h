#pragma once
// The port's throwable bomb ("tealmark"). Thrown hard enough it arms; armed, it
// bursts on striking the ground and launches every body, animal and training
// dummy within 9.5 units through the walls for a moment (ZQTemporaryNoclipFlight).
// The blast hurts nobody and breaks no block. In a session the burst is shown to
// everyone and remote players in range are launched on their own devices.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class Item;
class ItemInfo;
namespace eng {
class AudioClip;
class AudioSource;
class Collider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
}  // namespace eng

class ZQTealmarkItem : public eng::Component {
 public:
  static constexpr const char* ItemId = "tealmark";
  static constexpr const char* BoomClip = "sounds/tealmark_boom";
  static constexpr float ThrowArmSpeed = 7, MinImpactSpeed = 4.3f, BlastRadius = 9.5f, LaunchSpeed = 82;
  static constexpr float LaunchLift = 17, ArmWindow = 0.24f, ExitSeconds = 0.55f;

  Item* item = nullptr;
  eng::Rigidbody2D* rb = nullptr;
  eng::Collider2D* col = nullptr;
  eng::SpriteRenderer* sprite = nullptr;
  eng::AudioSource* audioSource = nullptr;
  std::shared_ptr<eng::AudioClip> boom;
  eng::Handle<eng::GameObject> lastParent;  // the parent object seen last frame
  float releasedAt = 0;
  bool armed = false;
  bool exploded = false;

  static std::unique_ptr<ItemInfo> CreateInfo();
  void ArmAndThrow(eng::Vector2 velocity);
  void Explode();
  static void PlayRemoteExplosionFx(eng::Vector2 origin);
  static void ApplyNetworkBlastToLocal(eng::Vector2 direction);
  // The launch of a target at `position` by a burst at `origin`.
  static eng::Vector2 LaunchVelocity(eng::Vector2 origin, eng::Vector2 position);

  // A 3D source without doppler, log roll-off between 2 and 34, as the bomb and the remote burst use.
  static void SetUpSource(eng::AudioSource* source);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;

 private:
  void Blast(eng::Vector2 origin);
  eng::Routine ExitAnimation();
};
