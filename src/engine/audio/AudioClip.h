#pragma once
// Audio clips: decoded sample data (float, interleaved) with a name and a
// length. Clips are loaded by resource path through the sound table
// (data/sounds/sounds.json), which names a file (WAV, OGG, MP3 under the
// assets folder) or a sound synthesized from a few parameters. A path the
// table lacks, or a file that is missing or unreadable, gives no clip: the
// caller stays silent.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class AudioClip {
 public:
  AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);
  const std::string& name() const { return name_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  int64_t samples() const { return frames_; }  // frames (samples per channel)
  float length() const { return frequency_ > 0 ? static_cast<float>(frames_) / frequency_ : 0.0f; }
  const std::vector<float>& data() const { return data_; }

  // By resource path ("Sounds/beep"), case-insensitive; cached; nullptr when missing.
  static std::shared_ptr<AudioClip> Load(std::string_view resourcePath);
  // A sound file from outside the game (WAV, OGG or MP3, as the mixer reads them), named
  // `name`; nullptr when it is missing, too large, a link, or cannot be decoded (logged).
  static std::shared_ptr<AudioClip> DecodeFile(const std::string& path, const std::string& name);
  static constexpr uint64_t kMaxDecodeFileBytes = 64u << 20;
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
  std::string name_;
  int frequency_;
  int channels_;
  int64_t frames_;
  std::vector<float> data_;
};

}  // namespace eng
