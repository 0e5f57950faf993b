#pragma once
// The ringing in the player's ears: a loop whose loudness follows the body's
// hearing loss or brain damage, whichever is worse, silent once the body dies.
#include "engine/core/Component.h"

class Body;
namespace eng {
class AudioSource;
class GameObject;
}  // namespace eng

class HearDamageSound : public eng::Component {
 public:
  static constexpr const char* kClip = "Sounds/hearingring";

  eng::AudioSource* source = nullptr;

  // The ringing as a child of the controller's object, with its looping source.
  static HearDamageSound* Create(eng::GameObject* parent);
  static float Volume(const Body& b);
  void Start() override;
  void Update() override;
};
