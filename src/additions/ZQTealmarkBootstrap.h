#pragma once
// The bomb's catalogue row, the starting copy of the troll-items option, and
// making a bomb (from the item template, or a fallback built in code). Lives on
// the multiplayer runtime's persistent object; runs in every scene.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

class Body;
class Item;

class ZQTealmarkBootstrap : public eng::Component {
 public:
  static ZQTealmarkBootstrap* instance;
  eng::Handle<Body> observedBody;
  bool sawBody = false;
  float nextAttempt = 0;
  bool startingGrantCompleted = false;

  static void Install();
  static void EnsureRegistered();
  static bool HasTealmark(Body* body);
  static Item* SpawnTealmark(eng::Vector3 position);
  // The generated 24 × 24 picture of the fallback bomb.
  static eng::SpritePtr FallbackSprite();
  // A volley bomb: 1.15 ahead of the body and 0.55 up, thrown along its facing.
  static void SpawnAndThrow(Body* body, float facing, float force);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
