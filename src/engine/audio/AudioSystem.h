#pragma once
// The audio system: mixes the voices of every playing source. Two outputs:
// SDL_mixer's device (the voices are mixed by our own callback, so pitch and
// low-pass apply) and a null output for headless runs and tests, where
// playback time advances with the engine's unscaled clock and every start is
// recorded. Both share the voice bookkeeping, so a source behaves the same.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace eng {

class AudioSource;
class AudioMixerGroup;

// One start of a sound, as recorded.
struct AudioPlayRecord {
  std::string clip;
  std::string object;  // name of the source's object
  bool oneShot = false;
  bool loop = false;
  float volume = 1, pitch = 1, spatialBlend = 0;
  Vector3 position;
  std::string group;   // mixer group name, "" for none
  int64_t frame = 0;
};

// A voice as it sounds now.
struct AudioVoiceInfo {
  uint64_t id = 0;
  std::string clip;
  double time = 0;  // seconds into the clip
  float gain = 0, pan = 0, pitch = 1, cutoff = 22000;
  bool loop = false, paused = false, oneShot = false;
};

class AudioSystem : public EngineSystem {
 public:
  enum class Output { Null, Device };
  explicit AudioSystem(Output out);
  ~AudioSystem() override;
  // The current engine's system, installed on first use (the device output
  // when the engine has a window and a device opens, else the null output).
  static AudioSystem& current();
  static AudioSystem* currentOrNull();

  void BeginFrame() override;  // null output: advance playback by the frame's time
  void EndFrame() override;    // push gains, pans and pitches; end finished voices
  int SystemOrder() const override { return 50; }
  Output output() const { return output_; }

  const std::vector<AudioPlayRecord>& played() const { return played_; }
  void ClearRecord() { played_.clear(); }
  std::vector<AudioVoiceInfo> voices() const;

  // --- Used by AudioSource ----------------------------------------------------------
  uint64_t StartVoice(AudioSource* src, std::shared_ptr<AudioClip> clip, bool oneShot, float volumeScale,
                      double startSeconds);
  void StopVoice(uint64_t id);
  void StopSource(const AudioSource* src);  // every voice of the source
  void SetPaused(uint64_t id, bool paused);
  bool IsPlaying(uint64_t id) const;
  bool SourcePlaying(const AudioSource* src) const;
  double VoiceTime(uint64_t id) const;
  void Seek(uint64_t id, double seconds);
  // Fills `out` (interleaved stereo float frames) from the voices; the device
  // callback uses it, and tests may call it on the null output.
  void Mix(float* out, int frames, int deviceRate);

  // Null output: while capturing, each frame's playback is mixed for real and
  // kept (stereo, kDeviceRate), so headless runs can be listened to.
  void StartCapture();
  bool capturing() const { return capturing_; }
  const std::vector<float>& captured() const { return captured_; }
  // The capture as a 16-bit stereo WAV file (written atomically); false on failure.
  bool SaveCaptureWav(const std::string& path) const;

  static constexpr int kDeviceRate = 44100;

 private:
  struct Voice;
  struct EffectBus;
  void UpdateVoice(Voice& v, Vector3 listener);
  void MixVoice(Voice& v, float* dst, int frames, int deviceRate);
  void RunEffects(EffectBus& bus, int frames, int deviceRate);
  Output output_;
  mutable std::mutex mu_;
  std::vector<std::unique_ptr<Voice>> voices_;
  // The voices of each source not yet ended: a source's end stops its own voices without a walk over
  // every voice (a sweep of falling liquid starts thousands of short ones between two frame ends).
  std::unordered_map<const AudioSource*, std::vector<Voice*>> bySource_;
  std::vector<AudioPlayRecord> played_;
  uint64_t nextId_ = 1;
  bool deviceOpen_ = false;
  std::vector<std::unique_ptr<EffectBus>> buses_;  // one per group with effects on, kept for its delay lines
  bool capturing_ = false;
  double captureCarry_ = 0;
  std::vector<float> captured_;
};

}  // namespace eng
