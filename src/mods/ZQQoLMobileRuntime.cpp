#include "mods/ZQQoLMobileRuntime.h"

#include <algorithm>

#include <vector>

#include "body/Body.h"
#include "core/ZQPrefs.h"
#include "player/PlayerCamera.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

namespace {
// Bodies whose starting skills were applied. Weak handles, so that a later
// body at a freed body's address is not mistaken for it.
std::vector<eng::Handle<Body>>& SkillsApplied() {
  static auto* s = [] {
    auto* set = new std::vector<eng::Handle<Body>>();
    eng::Statics::RegisterReset("ZQQoLMobileRuntime.SkillsApplied", [set] { set->clear(); });
    return set;
  }();
  return *s;
}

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
bool ZQQoLMobileRuntime::SkipExitAnimation() { return ZQPrefs::GetInt(K("skipExitAnimation"), 0) != 0; }
void ZQQoLMobileRuntime::SetSkipExitAnimation(bool on) {
  ZQPrefs::SetInt(K("skipExitAnimation"), on ? 1 : 0);
  ZQPrefs::Save();
}
bool ZQQoLMobileRuntime::LenientWater() { return ZQPrefs::GetInt(K("lenientWater"), 1) != 0; }
void ZQQoLMobileRuntime::SetLenientWater(bool on) {
  ZQPrefs::SetInt(K("lenientWater"), on ? 1 : 0);
  ZQPrefs::Save();
}
bool ZQQoLMobileRuntime::UncraftedRecipesOnly() { return ZQPrefs::GetInt(K("uncraftedRecipesOnly"), 0) != 0; }
void ZQQoLMobileRuntime::SetUncraftedRecipesOnly(bool on) {
  ZQPrefs::SetInt(K("uncraftedRecipesOnly"), on ? 1 : 0);
  ZQPrefs::Save();
  if (PlayerCamera::main && PlayerCamera::main->CraftingPanelOpen()) PlayerCamera::main->RefreshRecipeList();
}
bool ZQQoLMobileRuntime::IncludeRecipe(bool visible, bool hasMadeBefore) {
  if (Active() && UncraftedRecipesOnly() && hasMadeBefore) return false;
  return visible;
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

bool ZQQoLMobileRuntime::StartingSkillAllocation() { return ZQPrefs::GetInt(K("startingSkills"), 1) != 0; }
int ZQQoLMobileRuntime::StartSTR() { return ZQPrefs::GetInt("StartSTR", 9); }
int ZQQoLMobileRuntime::StartRES() { return ZQPrefs::GetInt("StartRES", 8); }
int ZQQoLMobileRuntime::StartINT() { return ZQPrefs::GetInt("StartINT", 7); }

void ZQQoLMobileRuntime::ApplyStartingSkills(Body* body) {
  if (!Active() || !StartingSkillAllocation() || Body::loadedRun || !body) return;
  if (!PlayerCamera::main || PlayerCamera::main->body != body) return;
  auto& applied = SkillsApplied();
  std::erase_if(applied, [](const eng::Handle<Body>& h) { return !h; });
  if (std::find(applied.begin(), applied.end(), body) != applied.end()) return;
  Skills& s = body->skills;
  s.STR = StartSTR();
  s.RES = StartRES();
  s.INT = StartINT();
  s.UpdateExpBoundaries();
  s.expSTR = static_cast<float>(s.minSTR);
  s.expRES = static_cast<float>(s.minRES);
  s.expINT = static_cast<float>(s.minINT);
  applied.emplace_back(body);
}
