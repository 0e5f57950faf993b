#pragma once
// Engine-internal: the SDL_mixer device shared by clip decoding and the
// device output. Headless, it opens SDL's dummy driver so files can still be
// decoded; nothing is then heard.
#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class AudioClip;

// Opens the device once; false when no device can be opened.
bool AudioDeviceOpen(bool headless);
bool AudioDeviceIsOpen();
// Decodes a WAV, OGG or MP3 file into a clip at the device's format; nullptr on
// failure, or when it would take more than maxDecodedBytes (0: no bound). The
// reason is logged, or given in *error (off the main thread, where nothing logs).
std::shared_ptr<AudioClip> AudioDecodeFile(const std::string& path, const std::string& name,
                                           uint64_t maxDecodedBytes = 0, std::string* error = nullptr);
// Frees what the backend kept for the calling thread (its error text); a thread of ours that decoded
// calls it before it ends.
void AudioThreadCleanup();

}  // namespace eng
