#pragma once
// A worn item that draws extra pieces on further limbs, its pieces, and the
// per-character look of worn items.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

class Body;
class Item;
class WearableSpriteSwap;
namespace eng { class GameObject; }

class Wearable : public eng::Component {
 public:
  std::vector<std::string> secondaryLimbs;
  std::vector<eng::SpritePtr> secondaryLimbSprites;
  std::vector<eng::GameObject*> secondaryObjects;

  void CreateSprites(Body* body, WearableSpriteSwap* swap);
  void ClearSprites();
  void Awake() override;
  void OnDestroy() override { ClearSprites(); }
};

// One piece of a worn item on a secondary limb.
class WearableExtension : public eng::Component {
 public:
  Item* reference = nullptr;
};

class WearableSpriteSwap : public eng::Component {
 public:
  std::vector<eng::SpritePtr> sprites;  // by character type
  std::vector<float> customScale;       // by character type; 0 means unit scale
};
