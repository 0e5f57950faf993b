#pragma once
// One-shot sound effects: a named clip at a world position, optionally
// following an object, through the world's mixer group, after the mods' loud-
// sound safety. Each sound is a short-lived object that removes itself when
// the clip has finished. Also the guarded setter of mixer parameters.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {
class AudioClip;
class RandomGenerator;
class AudioMixer;
class AudioMixerGroup;
class AudioSource;
class GameObject;
}  // namespace eng

class Sound {
 public:
  // Seconds the sound lasts (clip length over the drawn pitch when pitchShift,
  // else the clip length); 0 and nothing created when the clip is missing.
  static float Play(const std::string& clip, eng::Vector2 pos, bool twoDimensional = false, bool pitchShift = true,
                    eng::GameObject* follow = nullptr, float volume = 1, float pitch = 1, bool noReverb = false,
                    bool ignoreMixer = false);
  static float Play(const std::shared_ptr<eng::AudioClip>& clip, eng::Vector2 pos, bool twoDimensional = false,
                    bool pitchShift = true, eng::GameObject* follow = nullptr, float volume = 1, float pitch = 1,
                    bool noReverb = false, bool ignoreMixer = false);
  // The current layer's sound mixer group, or null outside a layer (the world
  // installs it whenever a layer is created).
  // Where sounds draw their variations (which clip of a set, the pitch): a stream of their
  // own, so a sound played or left out never shifts the game's seeded draws.
  static eng::RandomGenerator& Picks();
  static void SetWorldMixerGroupProvider(std::function<eng::AudioMixerGroup*()> fn);
  static constexpr const char* kObjectName = "a";
  // A low base pitch could draw zero or less (an endless or backward sound):
  // the drawn pitch never goes below this.
  static constexpr float kMinDrawnPitch = 0.05f;
};

// Destroys its object in the first frame in which the object's audio source
// has stopped playing.
class PlayedSoundComponent : public eng::Component {
 public:
  void Update() override;
};

class ZQMixerSafe {
 public:
  // Sets an exposed parameter only when the mixer has it; the answer is asked once per mixer and name.
  static void SetFloat(eng::AudioMixer* mixer, const std::string& name, float value);
  static uint64_t Key(const eng::AudioMixer& mixer, const std::string& name);
};
