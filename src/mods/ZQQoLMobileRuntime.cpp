/*
 * Switches the mod on and off, keeps its options, and supplies the hooks for recipes, sounds and
 * starting skills. A setter writes through S or a clamping helper, which saves the store at once,
 * and some then push the change on: a light sweep, a rebuilt recipe list, the radiation line, the
 * sight mask flag. The hooks test the gate first and their own option next, so in them an option
 * counts only while the mod is on. The gate, the list of treated bodies and the mask flag are
 * statics with a registered reset.
 */
#include "mods/ZQQoLMobileRuntime.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "body/Body.h"
#include "creatures/RadiationLine.h"
#include "mods/ZQQoLState.h"
#include "core/ZQPrefs.h"
#include "player/PlayerCamera.h"
#include "engine/core/Handle.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"

namespace {
// Bodies whose starting skills were applied. Weak handles, so that a later
// body at a freed body's address is not mistaken for it.
std::vector<eng::Handle<Body>>& SkillsApplied() {
  // The vector is allocated once and stays, so the pointer captured by the reset callback remains
  // valid; a reset empties it instead of replacing it.
  static auto* s = [] {
    auto* set = new std::vector<eng::Handle<Body>>();
    eng::Statics::RegisterReset("ZQQoLMobileRuntime.SkillsApplied", [set] { set->clear(); });
    return set;
  }();
  return *s;
}

// The gate itself: off at start and off again after a reset, until Configure switches it on.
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
void ZQQoLMobileAdapter::Configure(bool enabled) {
  EnabledFlag() = enabled;
  if (!enabled) RemoveToolbar();
  // Needed in both directions. It creates the runtime object if there is none; after switching on,
  // the next Update sweeps the lights, and after switching off, Update puts them back whatever the
  // sweep deadline says.
  ZQQoLMobileRuntime::ApplySoon();
}

// Booleans are stored as integers, and any value other than 0 reads as true.
bool ZQQoLMobileRuntime::B(const std::string& key, bool defaultValue) {
  return ZQPrefs::GetInt(key, defaultValue ? 1 : 0) != 0;
}
void ZQQoLMobileRuntime::S(const std::string& key, bool value) {
  ZQPrefs::SetInt(key, value ? 1 : 0);
  ZQPrefs::Save();
}

namespace {
// NaN and infinities are dropped before the write, since std::clamp would let a NaN through into
// the store. With the limits 1 and 30, a value of 45 is stored as 30 and 0.2 as 1.
void SetClampedFloat(const std::string& key, float v, float lo, float hi) {
  if (!std::isfinite(v)) return;
  ZQPrefs::SetFloat(key, std::clamp(v, lo, hi));
  ZQPrefs::Save();
}
// The range 0 to 20 is fixed here because the three starting levels are the only users.
void SetClampedInt(const std::string& key, int v) {
  ZQPrefs::SetInt(key, std::clamp(v, 0, 20));
  ZQPrefs::Save();
}
}  // namespace

bool ZQQoLMobileRuntime::Timer() { return B(K("timer"), true); }
void ZQQoLMobileRuntime::SetTimer(bool on) { S(K("timer"), on); }
bool ZQQoLMobileRuntime::PauseOnUnfocus() { return B(K("pauseUnfocus"), false); }
void ZQQoLMobileRuntime::SetPauseOnUnfocus(bool on) { S(K("pauseUnfocus"), on); }
bool ZQQoLMobileRuntime::Autosave() { return B(K("autosave"), true); }
void ZQQoLMobileRuntime::SetAutosave(bool on) { S(K("autosave"), on); }
float ZQQoLMobileRuntime::AutosaveMinutes() { return ZQPrefs::GetFloat(K("autosaveMinutes"), 5); }
void ZQQoLMobileRuntime::SetAutosaveMinutes(float minutes) { SetClampedFloat(K("autosaveMinutes"), minutes, 1, 30); }
bool ZQQoLMobileRuntime::SoundCannonWarning() { return B(K("soundCannonWarning"), true); }
void ZQQoLMobileRuntime::SetSoundCannonWarning(bool on) { S(K("soundCannonWarning"), on); }
bool ZQQoLMobileRuntime::AudioSafety() { return B(K("audioSafety"), false); }
void ZQQoLMobileRuntime::SetAudioSafety(bool on) { S(K("audioSafety"), on); }
bool ZQQoLMobileRuntime::SkipExitAnimation() { return B(K("skipExitAnimation"), false); }
void ZQQoLMobileRuntime::SetSkipExitAnimation(bool on) { S(K("skipExitAnimation"), on); }
bool ZQQoLMobileRuntime::LenientWater() { return B(K("lenientWater"), true); }
void ZQQoLMobileRuntime::SetLenientWater(bool on) { S(K("lenientWater"), on); }
bool ZQQoLMobileRuntime::StartingSkillAllocation() { return B(K("startingSkills"), true); }
void ZQQoLMobileRuntime::SetStartingSkillAllocation(bool on) { S(K("startingSkills"), on); }
// The starting levels use plain keys without the K prefix, so adding the prefix would lose the
// values already stored.
int ZQQoLMobileRuntime::StartSTR() { return ZQPrefs::GetInt("StartSTR", 9); }
void ZQQoLMobileRuntime::SetStartSTR(int level) { SetClampedInt("StartSTR", level); }
int ZQQoLMobileRuntime::StartRES() { return ZQPrefs::GetInt("StartRES", 8); }
void ZQQoLMobileRuntime::SetStartRES(int level) { SetClampedInt("StartRES", level); }
int ZQQoLMobileRuntime::StartINT() { return ZQPrefs::GetInt("StartINT", 7); }
void ZQQoLMobileRuntime::SetStartINT(int level) { SetClampedInt("StartINT", level); }
bool ZQQoLMobileRuntime::AnimalAttackAssist() { return B(K("animalAttackAssist"), true); }
void ZQQoLMobileRuntime::SetAnimalAttackAssist(bool on) { S(K("animalAttackAssist"), on); }
bool ZQQoLMobileRuntime::DisableLineOfSight() { return B(K("disableLineOfSight"), false); }
void ZQQoLMobileRuntime::SetDisableLineOfSight(bool on) {
  S(K("disableLineOfSight"), on);
  LineOfSightMaskCleared() = false;
}
bool ZQQoLMobileRuntime::UncraftedRecipesOnly() { return B(K("uncraftedRecipesOnly"), false); }
void ZQQoLMobileRuntime::SetUncraftedRecipesOnly(bool on) {
  S(K("uncraftedRecipesOnly"), on);
  // The option is saved before the rebuild, because IncludeRecipe reads it back from the
  // preferences.
  if (PlayerCamera::main && PlayerCamera::main->CraftingPanelOpen()) PlayerCamera::main->RefreshRecipeList();
}
bool ZQQoLMobileRuntime::DisableRadline() { return B("radlinedisable", false); }
void ZQQoLMobileRuntime::SetDisableRadline(bool on) {
  S("radlinedisable", on);
  // Works one way only: switching the option off does not bring the line back from here.
  if (on && RadiationLine::line) RadiationLine::line->Deactivate();
}
bool ZQQoLMobileRuntime::AntiFlash() { return B(K("antiFlash"), false); }
void ZQQoLMobileRuntime::SetAntiFlash(bool on) {
  S(K("antiFlash"), on);
  // Without this the lights would follow only at the next regular sweep, up to a second later.
  ApplySoon();
}
float ZQQoLMobileRuntime::LightScale() { return ZQPrefs::GetFloat(K("lightScale"), 1); }
void ZQQoLMobileRuntime::SetLightScale(float scale) {
  SetClampedFloat(K("lightScale"), scale, 0, 2);
  ApplySoon();
}
float ZQQoLMobileRuntime::EffectScale() { return ZQPrefs::GetFloat(K("effectScale"), 1); }
// No sweep is requested, because ApplyScreenEffectScale reads the value afresh on each call.
void ZQQoLMobileRuntime::SetEffectScale(float scale) { SetClampedFloat(K("effectScale"), scale, 0, 1); }

// Can only remove a recipe; one that comes in hidden stays hidden.
bool ZQQoLMobileRuntime::IncludeRecipe(bool visible, bool hasMadeBefore) {
  if (Active() && UncraftedRecipesOnly() && hasMadeBefore) return false;
  return visible;
}

// Matches lower-case fragments anywhere in the id and stops at the first hit, in the order
// tinnitus, loud, medium, so the factors never multiply. From a volume of 1, an id with
// "explosion" ends at 0.15, one with "rifleshot" at 0.35 and one with "beep" at 0.5; an id without
// a match keeps its volume.
void ZQQoLMobileRuntime::ApplyAudioSafety(const std::string& soundId, float& volume, float& pitch) {
  if (!Active() || !AudioSafety()) return;
  // The pitch cap comes before the id checks, so it also holds for sounds without an id or a
  // match.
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
      // The test looks at the list entry, not the sound's id: the four entries containing "shot"
      // are cut to 0.35, the other loud ones to 0.15.
      volume *= std::string_view(l).find("shot") != std::string_view::npos ? 0.35f : 0.15f;
      return;
    }
  for (const char* m : kMedium)
    if (id.find(m) != std::string::npos) {
      volume *= 0.5f;
      return;
    }
}


void ZQQoLMobileRuntime::ApplyStartingSkills(Body* body) {
  if (!Active() || !StartingSkillAllocation() || Body::loadedRun || !body) return;
  // Creatures and other bodies are left alone; only the one the main camera follows is given the
  // levels.
  if (!PlayerCamera::main || PlayerCamera::main->body != body) return;
  auto& applied = SkillsApplied();
  // Handles of destroyed bodies go first, so the list does not grow from run to run.
  std::erase_if(applied, [](const eng::Handle<Body>& h) { return !h; });
  // A second call must not throw the player back to the starting levels after progress was made.
  if (std::find(applied.begin(), applied.end(), body) != applied.end()) return;
  Skills& s = body->skills;
  s.STR = StartSTR();
  s.RES = StartRES();
  s.INT = StartINT();
  // The levels must be written before this call and the min fields read after it, so that the
  // experience matches the new levels and not the old ones.
  s.UpdateExpBoundaries();
  s.expSTR = static_cast<float>(s.minSTR);
  s.expRES = static_cast<float>(s.minRES);
  s.expINT = static_cast<float>(s.minINT);
  // Recorded only once the levels are in; a call that returned early leaves the body eligible for
  // a later one.
  applied.emplace_back(body);
}

bool& LineOfSightMaskCleared() {
  static bool* f = [] {
    auto* b = new bool(false);
    eng::Statics::RegisterReset("ZQQoLMobileRuntime.lineOfSightMaskCleared", [b] { *b = false; });
    return b;
  }();
  return *f;
}
