#pragma once
// A dead body in the world: a human corpse may have a few items around it,
// shakes the player the first time they come near (less with every corpse seen),
// draws the player's look while near, and bursts into gore when broken apart.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

class CorpseScript : public eng::Component {
 public:
  static constexpr const char* kTemplate = "corpse";
  static constexpr const char* kAnimalTemplate = "animalcorpse";
  static constexpr float kNear = 7;
  static constexpr int kDune = 2;

  std::vector<eng::SpritePtr> startSprites;
  bool didComment = false;
  bool animalCorpse = false;
  std::vector<std::string> categories;

  static void RegisterTemplates();
  void Start() override;
  void Update() override;
  void OnDestroy() override;
};
