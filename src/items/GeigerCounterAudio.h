#pragma once
// The Geiger counter: while switched on and charged, its ticking follows the
// radiation at the player, one of six loops from silence to a roar.
#include <array>
#include <memory>

#include "engine/core/Component.h"

class Item;
namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

class GeigerCounterAudio : public eng::Component {
 public:
  std::array<std::shared_ptr<eng::AudioClip>, 6> radiationClips{};
  eng::AudioSource* audioSource = nullptr;
  Item* item = nullptr;
  bool active = false;  // saved: switched on

  // 0 at no radiation, 5 at full; the steps between by intensity.
  static int GetClipIndex(float intensity);
  // The counter's template fills the six loops.
  static void Fill(GeigerCounterAudio* counter);

  void Start() override;
  void Update() override;
};
