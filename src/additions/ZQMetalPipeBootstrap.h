#pragma once
// The metal pipe's catalogue row check, making a pipe (from the item template,
// or built in code with a generated picture) and the troll-items starting
// pipe. Lives on the multiplayer runtime's persistent object.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/sprite/Sprite.h"

class Body;
class Item;

class ZQMetalPipeBootstrap : public eng::Component {
 public:
  static ZQMetalPipeBootstrap* instance;
  eng::Handle<Body> observedBody;
  bool sawBody = false;
  bool startingGrantCompleted = false;
  float nextAttempt = 0;

  static void Install();
  static void EnsureRegistered();
  static Item* SpawnMetalPipe(eng::Vector3 position);
  static bool HasMetalPipe(Body* body);
  static bool GiveStartingPipe(Body* body);
  // The 48 × 10 picture of a pipe built in code.
  static eng::SpritePtr FallbackSprite();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
};
