// The quality-of-life runtime object: light scaling, the sound-cannon watch,
// the autosave and the save on pause, pausing on focus loss, and the run
// timer and warning arrow of the game scene.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "body/Body.h"
#include "creatures/Talker.h"
#include "creatures/SoundCannon.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiStyle.h"
#include "engine/gui/GuiSystem.h"
#include "engine/render/Light2D.h"
#include "engine/render/Screen.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "multiplayer/session/ZQMultiplayerState.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "run/SaveSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "world/WorldGeneration.h"

// Claimed in Awake and released in OnDestroy. The engine callbacks compare it with this, so a
// surplus copy of the component does nothing.
ZQQoLMobileRuntime* ZQQoLMobileRuntime::instance = nullptr;

namespace {

bool InGameScene() {
  eng::Engine* e = eng::Engine::currentOrNull();
  eng::Scene* s = e ? e->activeScene() : nullptr;
  return s && s->name() == "SampleScene";
}

// The tolerance is relative, a millionth of the larger value, with a tiny floor for zero. The
// floor matters: with a light scale of 0 a light is written as 0, and without it 0 would not equal
// 0, so ApplyLights would take the darkened value for a new base and lose the real one.
bool Approximately(float a, float b) {
  const float m = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) < std::max(1e-6f * m, 8 * std::numeric_limits<float>::denorm_min());
}

// Ignores case and matches inside the name, so "MuzzleFlash" counts.
bool FlashLike(const std::string& name) {
  const std::string n = eng::ToLower(name);
  for (const char* w : {"flash", "lightning", "explosion", "muzzle"})
    if (n.find(w) != std::string::npos) return true;
  return false;
}

// Falls back to the screen's own size when no GUI system is active.
eng::Vector2 ScreenSize() {
  auto* gui = eng::GuiSystem::active();
  return gui ? gui->screenSize() : eng::Screen::size();
}

// Whether the player can hear the cannon's warning: a chipped run, hearing mostly intact.
bool CanHearWarning(const Body& b) {
  // A hearing loss of exactly 50 still hears the warning.
  return WorldGeneration::world && !WorldGeneration::unchipped() && b.hearingLoss <= 50;
}

}  // namespace

void ZQQoLMobileRuntime::Install() {
  // Repeated calls are harmless. Nothing is created without an engine or during a scene unload, so
  // a caller must still check instance afterwards, as ApplySoon does.
  if (instance || eng::Engine::currentOrNull() == nullptr || eng::Engine::IsUnloadingScene()) return;
  auto* go = eng::GameObject::Create(kObjectName);
  // The object outlives scene changes, and its deadlines and light records with it.
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQQoLMobileRuntime>();
}

void ZQQoLMobileRuntime::ApplySoon() {
  Install();
  if (instance) instance->nextSweep = 0;
}

// The common condition of the timed autosave, the save on pause and the stop on focus loss.
bool ZQQoLMobileRuntime::CanMutateWorld() {
  return InGameScene() && !ZQMultiplayerState::Enabled && PlayerCamera::main && PlayerCamera::main->body;
}

// 3725 seconds give 01:02:05: 1 hour, 62 - 60 = 2 minutes, 3725 % 60 = 5 seconds. Two digits are a
// minimum, so 360000 gives 100:00:00.
std::string ZQQoLMobileRuntime::TimerText(int64_t n) {
  char buf[48];
  const int64_t h = n / 3600;
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", static_cast<long long>(h),
                static_cast<long long>(n / 60 - 60 * h), static_cast<long long>(n % 60));
  return buf;
}

void ZQQoLMobileRuntime::Awake() {
  if (!eng::ClaimSingleton(instance, this)) return;
  // The first autosave is due a full period after creation. The deadline is in unscaled time, so
  // it keeps approaching while the game's time is stopped.
  nextAutosave = eng::Time::unscaledTime() + AutosaveMinutes() * 60;
}

void ZQQoLMobileRuntime::OnDestroy() { eng::ReleaseSingleton(instance, this); }

void ZQQoLMobileRuntime::Update() {
  if (instance != this) return;
  if (!Active()) {
    // Runs on every frame while the mod is off, but the first call empties the records and later
    // ones find nothing to do.
    RestoreLights();
    return;
  }
  const float t = eng::Time::unscaledTime();
  if (t >= nextSweep) {
    nextSweep = t + 1;
    ApplyLights();
  }
  if (t >= nextCannonSweep) {
    nextCannonSweep = t + 0.15f;
    ScanSoundCannons();
  }
  // The deadline does not move while saving is impossible, so an autosave that fell due in the
  // menu happens on the first update in which the world can be saved again.
  if (Autosave() && CanMutateWorld() && t >= nextAutosave) {
    // The deadline moves first: a refused or failed save waits a full period.
    nextAutosave = t + AutosaveMinutes() * 60;
    try {
      SaveSystem::SaveCurrentLayer();
    } catch (...) {
    }
  }
}

// The stored handle is checked as well as the id, so the record of a destroyed light yields -1.
float ZQQoLMobileRuntime::OriginalIntensity(const eng::Light2D* light) const {
  if (!light) return -1;
  auto it = originalLights.find(light->instanceId());
  return it != originalLights.end() && it->second.light ? it->second.value : -1;
}

// Scales from the recorded base, never from the current intensity, so repeated sweeps do not add
// up: base 2 at scale 0.5 gives 1 each time. If the game then sets the light to 3, that differs
// from the applied 1, becomes the new base and gives 1.5.
void ZQQoLMobileRuntime::ApplyLights() {
  const float s = LightScale();
  const bool antiFlash = AntiFlash();
  for (eng::Light2D* l : eng::Engine::FindObjectsOfType<eng::Light2D>(true)) {
    if (!l || l->pendingDestroy()) continue;
    const uint64_t id = l->instanceId();
    auto orig = originalLights.find(id);
    auto applied = appliedLights.find(id);
    if (orig == originalLights.end() || !orig->second.light ||
        (applied != appliedLights.end() && !Approximately(l->intensity, applied->second.value)))
      originalLights[id] = {l, l->intensity};  // new, or something else set it since the last sweep
    float v = s * originalLights[id].value;
    // The cap follows the scaling and only lowers: 0.2 stays 0.2, 1 becomes 0.35. The capped value
    // is what gets recorded as applied, so the next sweep does not take it for an outside change.
    if (antiFlash && FlashLike(l->gameObject()->name())) v = std::min(v, 0.35f);
    l->intensity = v;
    appliedLights[id] = {l, v};
  }
}

void ZQQoLMobileRuntime::RestoreLights() {
  for (auto& [id, rec] : originalLights)
    if (eng::Light2D* l = rec.light.get()) l->intensity = rec.value;
  // Both maps are emptied, so switching the mod on again records fresh bases.
  originalLights.clear();
  appliedLights.clear();
}

void ZQQoLMobileRuntime::ScanSoundCannons() {
  // The old target is kept for the comparison below, then cleared, so an early return also takes
  // the arrow off the screen.
  SoundCannon* previous = warningCannon.get();
  warningCannon = nullptr;
  PlayerCamera* cam = PlayerCamera::main;
  if (!SoundCannonWarning() || !cam || !cam->body) return;
  Body& b = *cam->body;
  const eng::Vector3 bp = b.transform().position();
  float best = std::numeric_limits<float>::infinity();
  SoundCannon* found = nullptr;
  for (SoundCannon* c : eng::Engine::FindObjectsOfType<SoundCannon>()) {
    if (!c || !c->charging) continue;
    const eng::Vector3 p = c->transform().position();
    // Squared distance in the plane is enough, as only the order matters; on a tie the first
    // cannon found stays.
    const float d = (p.x - bp.x) * (p.x - bp.x) + (p.y - bp.y) * (p.y - bp.y);
    if (d < best) {
      best = d;
      found = c;
    }
  }
  warningCannon = found;
  const float t = eng::Time::unscaledTime();
  // Speaks when the target changes, with more than a second between remarks. A cannon seen idle by
  // one scan and charging by a later one counts as new. The start value of -99 keeps the first
  // remark from being held back.
  if (found && found != previous && t - lastCannonSpeech > 1 && CanHearWarning(b) && b.talker) {
    b.talker->Talk(ZQPortLocaleV106::L4("..무슨 소리지?", kCannonRemark, "..那是什么声音？", "..何の音だ？"), nullptr,
                   true, true);
    lastCannonSpeech = t;
  }
}

eng::Rect ZQQoLMobileRuntime::TimerRect(eng::Vector2 screen) {
  // The top right corner, under the HUD's time-speed readout and icons when they show
  // (they sit in that corner too; a label over them would hide both).
  float top = 12;
  if (PlayerCamera* cam = PlayerCamera::main) {
    const float H = static_cast<float>(eng::Screen::height());
    // Converts screen pixels to GUI units: a GUI height of 1080 on a 2160 pixel screen gives 0.5.
    const float toGui = H > 0 ? screen.y / H : 1;
    std::vector<eng::Component*> row(cam->speedImages.begin(), cam->speedImages.end());
    row.push_back(cam->timescaleText);
    for (eng::Component* c : row) {
      auto* rt = c && c->gameObject()->activeInHierarchy() ? c->GetComponent<eng::ui::RectTransform>() : nullptr;
      if (!rt) continue;
      const eng::Rect r = rt->worldRect();  // y up
      // World y grows upwards and GUI y downwards, so H - r.y is how far the element's lower edge
      // lies below the top. With H 1080, r.y 1000 and a factor of 1, top becomes 80 + 6 = 86. The
      // lowest element decides.
      top = std::max(top, (H - r.y) * toGui + 6);
    }
  }
  // Starting 230 from the right edge with a width of 210 leaves a margin of 20.
  return {screen.x - 230, top, 210, 42};
}

void ZQQoLMobileRuntime::OnGUI() {
  if (instance != this || !Active() || !InGameScene()) return;
  const eng::Vector2 scr = ScreenSize();
  if (Timer()) {
    eng::GUIStyle style(eng::GUI::skin()->label);
    // A GUI height of 1080 gives size 24, 720 gives 16, and 1440 would give 32 but stops at 26.
    style.fontSize = static_cast<int>(eng::RoundHalfEven(std::clamp(scr.y / 45, 14.0f, 26.0f)));
    style.alignment = eng::TextAnchor::UpperRight;
    style.normal.textColor = eng::Color::white();
    const auto n = static_cast<int64_t>(std::max(0.0f, eng::Time::timeSinceLevelLoad()));
    eng::GUI::Label(TimerRect(scr), TimerText(n), style);
  }
  DrawSoundCannonWarning();
}

void ZQQoLMobileRuntime::DrawSoundCannonWarning() {
  SoundCannon* c = warningCannon.get();
  PlayerCamera* cam = PlayerCamera::main;
  if (!SoundCannonWarning() || !c || !cam || !cam->body || !CanHearWarning(*cam->body)) return;
  const eng::Vector3 cp = c->transform().position();
  const eng::Vector3 bp = cam->body->transform().position();
  const float dx = cp.x - bp.x, dy = cp.y - bp.y;
  // With the cannon practically on the player there is no direction to show.
  if (dx * dx + dy * dy < 0.001f) return;
  const eng::Vector2 scr = ScreenSize();
  const float b = std::clamp(scr.y * 0.07f, 36.0f, 76.0f);
  // The arrow pulses by 12 percent around its base size, about once every 1.2 seconds: at a height
  // of 1080 the base is 75.6 and the size runs from about 66.5 to 84.7.
  const float a = (std::sin(eng::Time::unscaledTime() * 5.2f) * 0.12f + 1) * b;
  const eng::Vector2 pivot{0.5f * scr.x, 0.18f * scr.y};
  const eng::Affine2D saved = eng::GUI::matrix();
  // GUI y points down, hence -dy, and the glyph points up when unrotated, hence + 90. A cannon
  // straight above gives -90 + 90 = 0, one to the right 0 + 90 = 90, a quarter turn clockwise.
  eng::GUIUtility::RotateAroundPivot(std::atan2(-dy, dx) * 57.29578f + 90, pivot);
  eng::GUIStyle style(eng::GUI::skin()->label);
  style.fontStyle = eng::FontStyle::Bold;
  style.alignment = eng::TextAnchor::MiddleCenter;
  style.fontSize = static_cast<int>(eng::RoundHalfEven(a));
  style.normal.textColor = eng::Color{1, 0.9f, 0.15f, 0.98f};
  eng::GUI::Label({pivot.x - a, pivot.y - a, 2 * a, 2 * a}, "▲", style);
  // Without this, whatever is drawn next would be rotated too.
  eng::GUI::SetMatrix(saved);
}

void ZQQoLMobileRuntime::OnApplicationPause(bool paused) {
  // Saves on the way out only, and leaves the autosave deadline as it is. A failed save is
  // swallowed so that no exception leaves the callback.
  if (!paused || instance != this) return;
  if (!Active() || !Autosave() || !CanMutateWorld()) return;
  try {
    SaveSystem::SaveCurrentLayer();
  } catch (...) {
  }
}

void ZQQoLMobileRuntime::OnApplicationFocus(bool focused) {
  if (focused || instance != this) return;
  // Only stops time; coming back leaves it to the player to resume.
  if (Active() && PauseOnUnfocus() && CanMutateWorld()) eng::Time::SetTimeScale(0);
}
