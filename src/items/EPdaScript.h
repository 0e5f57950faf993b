#pragma once
// The PDA: one lore note out of a shuffled order shared by every PDA and
// continued across runs (preferences "pdaSeed" and "pdaIndex"); each PDA keeps
// the note it was given, saved with the run.
#include <string>

#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

class Item;
namespace eng {
class SpriteRenderer;
}

class EPdaScript : public eng::Component {
 public:
  static constexpr const char* kSeedPref = "pdaSeed";
  static constexpr const char* kIndexPref = "pdaIndex";
  static constexpr int kReadExp = 35;

  eng::SpritePtr onSprite, offSprite;
  eng::SpriteRenderer* light = nullptr;  // the screen's glow
  eng::SpriteRenderer* mySprite = nullptr;
  Item* item = nullptr;
  int savedIndex = -1;  // saved
  bool hasBeenRead = false;  // saved

  // Reads the PDA in a text window, in slow motion.
  void Use();
  // This PDA's note (an empty text when the language has no notes).
  std::string GetText();

  void Awake() override;
  void Update() override;
};
