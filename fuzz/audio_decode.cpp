// Sound files from outside the game (the custom music folder) over arbitrary
// bytes: the decoder refuses them or returns a clip within the decoded bound,
// with a sane rate and channel count and as many samples as it says.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/core/Files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  static const fs::path dir = [] {
    auto d = fs::temp_directory_path() / ("vessrin-fuzz-audio-" + std::to_string(::getpid()));
    fs::create_directories(d);
    eng::EngineConfig cfg;  // headless: the mixer decodes without a device
    cfg.headless = true;
    cfg.dataDir = d;
    new eng::Engine(cfg);
    return d;
  }();
  // The mixer picks its decoder by the bytes; the name says which one a player's file claims to be.
  static const char* const kNames[] = {"track.wav", "track.ogg", "track.mp3"};
  const fs::path file = dir / kNames[size % 3];
  if (!eng::Files::WriteAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  auto clip = eng::AudioClip::DecodeFile(file.string(), "fuzz");
  fs::remove(file);
  if (!clip) return 0;
  if (clip->frequency() <= 0 || clip->channels() < 1 || clip->channels() > 8 || clip->samples() < 0) std::abort();
  const auto& s = clip->data();
  if (static_cast<uint64_t>(s.size()) * sizeof(float) > eng::AudioClip::kMaxDecodedBytes) std::abort();
  if (s.size() != static_cast<size_t>(clip->samples()) * static_cast<size_t>(clip->channels())) std::abort();
  for (float v : s)
    if (!std::isfinite(v)) std::abort();
  return 0;
}
