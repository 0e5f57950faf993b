#include "run/ZQMusicVolumeController.h"

#include <algorithm>

#include "core/ZQPrefs.h"
#include "engine/audio/AudioListener.h"

float ZQMusicVolumeController::MasterVolume01() { return std::clamp(ZQPrefs::GetFloat(MasterKey, 1.0f), 0.0f, 1.0f); }

void ZQMusicVolumeController::SetMasterVolume01(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  ZQPrefs::SetFloat(MasterKey, v);
  ZQPrefs::Save();
  eng::AudioListener::SetVolume(v);
}

float ZQMusicVolumeController::Volume01() { return std::clamp(ZQPrefs::GetFloat(MusicKey, 1.0f), 0.0f, 1.0f); }

void ZQMusicVolumeController::SetVolume01(float v) {
  ZQPrefs::SetFloat(MusicKey, std::clamp(v, 0.0f, 1.0f));
  ZQPrefs::Save();
}
