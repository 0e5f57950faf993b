#pragma once
// Mixers: a tree of groups, each with volume (dB), pitch, a low-pass cutoff and
// an effect chain (distortion, flanger, echo: our own DSP on the group's bus),
// and named exposed parameters bound to one of those. Sources route
// into a group; a group's values multiply down from its parents. Mixers are
// process-wide content (data/sounds/mixers.json or made in code).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioMixer;

class AudioMixerGroup {
 public:
  const std::string& name() const { return name_; }
  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }
  float volumeDb = 0;         // -80 and below is silence
  float pitch = 1;
  float lowpassCutoff = 22000;  // Hz; 22000 and above is off
  // Effects on the sum of the group's voices, in this order.
  float distort = 0;      // 0 clean .. 1 soft clipping
  float flangeDepth = 0;  // 0..1: the sweep of the flanger's 1..6 ms delay
  float flangeWet = 0;    // the delayed copy's level
  float flangeDry = 1;    // the direct signal's level
  float echoWet = 0;      // 0..1: repeats every 0.35 s
  bool HasEffects() const;
  // The nearest group on the chain to the root whose effects are on, or null.
  const AudioMixerGroup* EffectGroup() const;
  // Values along the chain to the root.
  float EffectiveGain() const;
  float EffectivePitch() const;
  float EffectiveCutoff() const;

 private:
  friend class AudioMixer;
  std::string name_;
  AudioMixer* mixer_ = nullptr;
  AudioMixerGroup* parent_ = nullptr;
};

enum class MixerParameterKind { Volume, Pitch, LowpassCutoff, Value, Distort, FlangeDepth, FlangeWet, FlangeDry, EchoWet };

class AudioMixer {
 public:
  explicit AudioMixer(std::string name);
  const std::string& name() const { return name_; }
  uint32_t instanceId() const { return id_; }

  // The first group made is the master group.
  AudioMixerGroup* AddGroup(const std::string& name, AudioMixerGroup* parent = nullptr);
  AudioMixerGroup* FindGroup(std::string_view name) const;
  std::vector<AudioMixerGroup*> groups() const;
  AudioMixerGroup* master() const { return groups_.empty() ? nullptr : groups_.front().get(); }

  void ExposeParameter(const std::string& name, AudioMixerGroup* group, MixerParameterKind kind);
  bool HasParameter(std::string_view name) const;
  // False when the mixer exposes no such parameter (nothing changes).
  bool SetFloat(std::string_view name, float value);
  bool GetFloat(std::string_view name, float& out) const;
  // Back to the group's value before the first SetFloat.
  bool ClearFloat(std::string_view name);
  // How often GetFloat was asked (callers that cache answers are measured by it).
  int getFloatCalls() const { return getCalls_; }

  // Process-wide mixers by name (loaded from data/sounds/mixers.json on first use).
  static AudioMixer* Find(std::string_view name);
  static AudioMixer* Add(std::unique_ptr<AudioMixer> m);
  static void ReloadAll();

 private:
  struct Param {
    AudioMixerGroup* group;
    MixerParameterKind kind;
    float value;
    float initial;
  };
  std::string name_;
  uint32_t id_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::map<std::string, Param, std::less<>> params_;
  mutable int getCalls_ = 0;
};

}  // namespace eng
