#pragma once
// Audio clips: decoded sample data (float, interleaved) with a name and a
// length. Clips are loaded by resource path through the sound table
// (data/sounds/sounds.json), which names a file (WAV, OGG, MP3 under the
// assets folder) or a sound synthesized from a few parameters. A path the
// table lacks, or a file that is missing or unreadable, gives no clip: the
// caller stays silent.
// A synthesized clip knows its length when loaded; its samples are made off
// the frame by a background worker, or by whoever asks for them first.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);
  // A clip of `frames` frames whose samples `make` returns; it is queued on the worker at once.
  static std::shared_ptr<AudioClip> Deferred(std::string name, int frequency, int channels, int64_t frames,
                                             std::function<std::vector<float>()> make);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;
  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  int64_t samples() const { return frames_; }  // frames (samples per channel)
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
  // The samples: a deferred clip's are made here if the worker has not made them yet
  // (or waited for, if it is making them), so they are always there when played.
  const std::vector<float>& data() const {
    if (!ready_.load(std::memory_order_acquire)) Settle();
    return data_;
  }
  bool ready() const { return ready_.load(std::memory_order_acquire); }
  // Puts a deferred clip's samples at the head of the worker's queue (a clip being played).
  void Hurry() const;

  // By resource path ("Sounds/beep"), case-insensitive; cached; nullptr when missing.
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  // A sound file from outside the game (WAV, OGG or MP3, as the mixer reads them), named
  // `name`; nullptr when it is missing, too large, a link, or cannot be decoded (logged).
  // A file that would decode to more than kMaxDecodedBytes is refused by the
  // length in its header, before it is decoded.
  static std::shared_ptr<AudioClip> DecodeFile(const std::string& path, const std::string& name);
  // The same with the decoding on the audio worker, off the frame: `done` is
  // called there with the clip, or nullptr and the reason (which it may log
  // once back on the main thread).
  using Decoded = std::function<void(std::shared_ptr<AudioClip>, std::string error)>;
  static void DecodeFileAsync(std::string path, std::string name, Decoded done);
  static constexpr uint64_t kMaxDecodeFileBytes = 64u << 20;
  static constexpr uint64_t kMaxDecodedBytes = 256u << 20;  // about 12 minutes of stereo at 44.1 kHz
  // A clip of silence (tests, placeholders).
  static std::shared_ptr<AudioClip> Create(std::string name, float seconds, int frequency = 44100, int channels = 1);
  // Registers a clip under a resource path (replaces a table entry).
  static void Register(std::string_view resourcePath, std::shared_ptr<AudioClip> clip);
  static bool Exists(std::string_view resourcePath);
  // The clip paths of the sound table under a folder ("Sounds" lists "sounds/…"), sorted.
  static std::vector<std::string> List(std::string_view folder);
  // Drops cached clips nobody holds (they load again on demand); returns how many.
  static int UnloadUnused();
  // Forgets cached clips and re-reads the table on next use.
  static void ReloadTable();

 private:
  struct Pending;
  AudioClip(std::string name, int frequency, int channels, int64_t frames, std::unique_ptr<Pending> pending);
  void Settle() const;

  std::string name_;
  int frequency_;
  int channels_;
  int64_t frames_;
  mutable std::vector<float> data_;
  std::unique_ptr<Pending> pending_;
  mutable std::atomic<bool> ready_{true};
};

}  // namespace eng
