#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace eng {
namespace {
bool tried = false;
bool open = false;
}  // namespace

void AudioThreadCleanup() { SDL_TLSCleanup(); }

bool AudioDeviceOpen(bool headless) {
  if (tried) return open;
  tried = true;
  if (headless) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("Audio unavailable: ") + SDL_GetError());
    return false;
  }
  Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
  if (Mix_OpenAudio(AudioSystem::kDeviceRate, AUDIO_F32SYS, 2, 1024) != 0) {
    Log::Warning(std::string("Audio device did not open: ") + Mix_GetError());
    return false;
  }
  open = true;
  return true;
}

bool AudioDeviceIsOpen() { return open; }

namespace {
// SDL's WAVE reader allocates the size a chunk declares before reading it, so a
// file of a few bytes that claims a 2 GB data chunk asks for 2 GB. The chunk
// sizes are checked against the bound first, and the format's channels, rate and
// sample size against what a sound file has; files of other kinds pass.
const char* WaveRefusal(const std::string& path, uint64_t maxBytes) {
  std::ifstream in(path, std::ios::binary);
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return nullptr;
  // The mixer takes any RIFF file for a WAVE one, whatever its form type says.
  if (std::memcmp(head, "RIFF", 4) != 0) return nullptr;
  for (int chunks = 0; chunks < 4096; ++chunks) {
    unsigned char c[8];
    if (!in.read(reinterpret_cast<char*>(c), sizeof c)) return nullptr;
    const uint32_t size = c[4] | c[5] << 8 | c[6] << 16 | static_cast<uint32_t>(c[7]) << 24;
    if (size > maxBytes) return "Sound file too long: ";
    if (std::memcmp(c, "fmt ", 4) == 0 && size >= 16) {
      // The mixer's converter has no bounds of its own: a rate of millions or no
      // channels makes it size its buffers from an overflowed product.
      unsigned char f[16];
      if (!in.read(reinterpret_cast<char*>(f), sizeof f)) return nullptr;
      const uint32_t channels = f[2] | f[3] << 8;
      const uint32_t rate = f[4] | f[5] << 8 | f[6] << 16 | static_cast<uint32_t>(f[7]) << 24;
      const uint32_t bits = f[14] | f[15] << 8;
      if (channels < 1 || channels > 8 || rate < 1000 || rate > 384000 || bits < 1 || bits > 64) return "Sound file unreadable: ";
      in.seekg(static_cast<std::streamoff>(size - 16) + (size & 1), std::ios::cur);
      continue;
    }
    in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
  }
  return nullptr;
}
}  // namespace

std::shared_ptr<AudioClip> AudioDecodeFile(const std::string& path, const std::string& name, uint64_t maxDecodedBytes,
                                           std::string* error) {
  if (!open) return nullptr;
  auto warn = [error](const std::string& m) {
    if (error) *error = m;
    else Log::Warning(m);
  };
  int freq = 0, channels = 0;
  Uint16 format = 0;
  Mix_QuerySpec(&freq, &format, &channels);
  if (maxDecodedBytes > 0)
    if (const char* refusal = WaveRefusal(path, maxDecodedBytes)) {
      warn(refusal + path);
      return nullptr;
    }
  if (maxDecodedBytes > 0) {
    // The length from the file's own header, read as a stream, before the
    // whole file is converted to the device's format: a small file at a low
    // rate can decode to gigabytes.
    Mix_Music* probe = Mix_LoadMUS(path.c_str());
    const double seconds = probe ? Mix_MusicDuration(probe) : -1;
    if (probe) Mix_FreeMusic(probe);
    const double bytes = seconds * freq * channels * sizeof(float);
    if (!(seconds >= 0) || bytes > static_cast<double>(maxDecodedBytes)) {
      warn(seconds >= 0 ? "Sound file too long: " + path : "Sound file length unknown: " + path);
      return nullptr;
    }
  }
  Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
  if (!chunk) {
    warn("Sound file unreadable: " + path + " (" + Mix_GetError() + ")");
    return nullptr;
  }
  std::shared_ptr<AudioClip> clip;
  if (maxDecodedBytes > 0 && chunk->alen > maxDecodedBytes) {
    warn("Sound file too long: " + path);
  } else if (format == AUDIO_F32SYS && (channels == 1 || channels == 2)) {
    std::vector<float> s(chunk->alen / sizeof(float));
    if (!s.empty()) std::memcpy(s.data(), chunk->abuf, s.size() * sizeof(float));  // an empty vector has no data
    clip = std::make_shared<AudioClip>(name, freq, channels, std::move(s));
  }
  Mix_FreeChunk(chunk);
  return clip;
}

}  // namespace eng
