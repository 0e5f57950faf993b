#pragma once
// The player's voice: the breathing loop (louder and faster with exhaustion),
// barks on the bark key, growls at low mood, pain noises at intervals that
// shrink with pain, and yawns when tired. A voice sound keeps the mouth busy
// (the body's eatTime) for a moment, which blocks barks meanwhile.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng
class Body;

class PantSound : public eng::Component {
 public:
  static constexpr const char* kPantClip = "Sounds/pant";

  eng::AudioSource* source = nullptr;
  Body* body = nullptr;
  std::vector<std::shared_ptr<eng::AudioClip>> painSounds, barkSounds, yawnSounds;
  float painTime = 0;
  float yawnTime = 0;

  void Bark();
  // Once a minute of game time, from the body's periodic checks.
  void TryGrowl();

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // A voice one-shot at the body: 3D, pitch varied around the voice, through the world's group.
  void Say(const std::shared_ptr<eng::AudioClip>& clip, bool follow);
};
