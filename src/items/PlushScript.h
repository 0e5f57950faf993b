#pragma once
// The plush toy: one of several looks, each with its own squeak, drawn once
// and kept with the run.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/sprite/Sprite.h"

namespace eng {
class AudioClip;
}

class PlushScript : public eng::Component {
 public:
  std::vector<eng::SpritePtr> possibleSprites;
  std::vector<std::shared_ptr<eng::AudioClip>> possibleSounds;  // parallel to the sprites
  std::shared_ptr<eng::AudioClip> selectedSound;
  int index = -1;  // saved; -1 until drawn

  // The plush's template fills the looks and sounds.
  static void Fill(PlushScript* plush);
  static int VariantCount();

  void Squeak();
  void Start() override;
  void OnCollisionEnter2D(const eng::Collision2D& c) override;
};
