#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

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
    std::memcpy(s.data(), chunk->abuf, s.size() * sizeof(float));
    clip = std::make_shared<AudioClip>(name, freq, channels, std::move(s));
  }
  Mix_FreeChunk(chunk);
  return clip;
}

}  // namespace eng
