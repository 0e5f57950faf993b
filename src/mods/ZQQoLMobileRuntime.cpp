#include "mods/ZQQoLMobileRuntime.h"

#include <algorithm>

#include "core/ZQPrefs.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

namespace {
bool& EnabledFlag() {
  static bool* f = [] {
    auto* b = new bool(false);
    eng::Statics::RegisterReset("ZQQoLMobileAdapter", [b] { *b = false; });
    return b;
  }();
  return *f;
}
}  // namespace

bool ZQQoLMobileAdapter::Enabled() { return EnabledFlag(); }
void ZQQoLMobileAdapter::Configure(bool enabled) { EnabledFlag() = enabled; }

bool ZQQoLMobileRuntime::AudioSafety() { return ZQPrefs::GetInt(K("audioSafety"), 0) != 0; }
void ZQQoLMobileRuntime::SetAudioSafety(bool on) {
  ZQPrefs::SetInt(K("audioSafety"), on ? 1 : 0);
  ZQPrefs::Save();
}
bool ZQQoLMobileRuntime::LenientWater() { return ZQPrefs::GetInt(K("lenientWater"), 1) != 0; }
void ZQQoLMobileRuntime::SetLenientWater(bool on) {
  ZQPrefs::SetInt(K("lenientWater"), on ? 1 : 0);
  ZQPrefs::Save();
}

void ZQQoLMobileRuntime::ApplyAudioSafety(const std::string& soundId, float& volume, float& pitch) {
  if (!Active() || !AudioSafety()) return;
  pitch = std::min(pitch, 1.25f);
  if (soundId.empty()) return;
  static const char* const kLoud[] = {"sonarmegaouchfixed", "sonarmegaouch", "sonarouch", "explosion",
                                      "warningloop", "lobotomy", "cuteye", "shotgunshot",
                                      "gunrifleshot", "pistolshot", "rifleshot", "pumpend"};
  static const char* const kMedium[] = {"mindwipe", "healthpanel-alert", "laststanddrone", "pumpstart", "cut5",
                                        "megabite", "drillloop", "cut1", "cut2", "cut3", "glass", "zap", "saw",
                                        "selfharm1", "bulbbreak", "beep", "turretcount", "turretsee"};
  std::string id = eng::ToLower(soundId);
  if (id.find("tinnitus") != std::string::npos) {
    volume *= 0.05f;
    return;
  }
  for (const char* l : kLoud)
    if (id.find(l) != std::string::npos) {
      volume *= std::string_view(l).find("shot") != std::string_view::npos ? 0.35f : 0.15f;
      return;
    }
  for (const char* m : kMedium)
    if (id.find(m) != std::string::npos) {
      volume *= 0.5f;
      return;
    }
}
