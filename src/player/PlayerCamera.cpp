/*
 * Assembles the game scene's camera object and drives the controller's frame. A static object
 * registers the settings callbacks and the template installer at process start.
 * CreateGameSceneCamera later builds the object inactive and activates it; Awake then spawns the
 * character into body, and Start builds the panels that the frame code reads. Update passes one
 * set of pointer hits through hover and then dragging, and LateUpdate follows with alerts, shaders
 * and line of sight before it clears currentTrader. The settings live in statics, so they outlast
 * a controller, while panel and body pointers may be null and are tested here before use.
 */
#include "player/PlayerCamera.h"
#include "port/frontend/ZQNativePauseState.h"
#include "run/PantSound.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "body/BodyTemplate.h"
#include "core/ConsoleScript.h"
#include "core/Locale.h"
#include "core/Settings.h"
#include "core/Sound.h"
#include "core/UIUtil.h"
#include "core/Utils.h"
#include "core/ScreenLayers.h"
#include "core/ZQPrefs.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/gui/Stacking.h"
#include "engine/input/Cursor.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/BodySlots.h"
#include "player/DelayedAchievement.h"
#include "player/GlobalDark.h"
#include "player/PanelKit.h"
#include "player/HearDamageSound.h"
#include "player/PixelPerfectCamera.h"
#include "port/touch/ZQMobileZoomController.h"
#include "player/ScreenEffects.h"
#include "player/SnowBackdrop.h"
#include "player/VisionMask.h"
#include "run/PreRunScript.h"
#include "run/SaveSystem.h"
#include "world/WorldGeneration.h"

PlayerCamera* PlayerCamera::main = nullptr;

// These defaults are repeated in ResetSettingStatics, so a changed default belongs in both places.
// lineOfSightRes differs there on mobile, where the reset gives 256.
bool PlayerCamera::alwaysExpandDescriptions = false;
float PlayerCamera::inventoryUseLeniency = 0.95f;
bool PlayerCamera::autoJump = true;
bool PlayerCamera::clearerRecipes = false;
int PlayerCamera::lineOfSightRes = 512;
float PlayerCamera::screenShakeMult = 1;
float PlayerCamera::brightness = 0;
bool PlayerCamera::fastCam = false;

const char* const PlayerCamera::kUISounds[8] = {"click",         "miniclick",      "close", "healthpanelon",
                                                "inventoryopen", "inventoryclose", "deny",  "time"};

namespace {
void ResetSettingStatics() {
  PlayerCamera::alwaysExpandDescriptions = false;
  PlayerCamera::inventoryUseLeniency = 0.95f;
  PlayerCamera::autoJump = true;
  PlayerCamera::clearerRecipes = false;
  PlayerCamera::lineOfSightRes = eng::Application::isMobilePlatform() ? 256 : 512;
  PlayerCamera::screenShakeMult = 1;
  PlayerCamera::brightness = 0;
  PlayerCamera::fastCam = false;
}

// A setting that holds another type reads as false here, whereas the two helpers below return
// their fallback instead.
bool BoolValue(const Setting& s) {
  auto v = s.GetValue();
  const bool* b = std::get_if<bool>(&v);
  return b && *b;
}
float FloatValue(const Setting& s, float fallback) {
  // The local copy must outlive the pointer that get_if takes into it. get_if matches the exact
  // type, so an integer value is not converted and yields the fallback.
  auto v = s.GetValue();
  const float* f = std::get_if<float>(&v);
  return f ? *f : fallback;
}
int IntValue(const Setting& s, int fallback) {
  auto v = s.GetValue();
  const int32_t* i = std::get_if<int32_t>(&v);
  return i ? *i : fallback;
}

// The player's statics follow their settings from the start of the process.
struct PlayerStaticsRegistration {
  // Runs during static initialisation, whose order against other source files is unspecified, so
  // nothing here may depend on their static objects. Building templates is left to the installer
  // phase; this step just stores callbacks.
  PlayerStaticsRegistration() {
    eng::Statics::RegisterReset("PlayerCamera.settings", ResetSettingStatics);
    PlayerCamera::RegisterSettingsTargets();
    eng::Engine::AddInstaller(eng::InstallerPhase::Registration, "PlayerCamera.RegisterTemplates",
                              [] { PlayerCamera::RegisterCharacterTemplates(); });
  }
};
const PlayerStaticsRegistration playerStaticsRegistration;

// Looks at the whole hierarchy, so a panel that is itself active under a hidden parent counts as
// closed. A null pointer, as before the panels are built, counts as closed too.
bool ActiveObject(const eng::GameObject* go) { return go && go->activeInHierarchy(); }
}  // namespace

// The number callbacks pass the current static as the fallback, so a value of the wrong type
// leaves the old number standing.
void PlayerCamera::RegisterSettingsTargets() {
  Settings::RegisterTarget("alwaysexpand", [](const Setting& s) { alwaysExpandDescriptions = BoolValue(s); });
  Settings::RegisterTarget("inventoryuseleniency",
                           [](const Setting& s) { inventoryUseLeniency = FloatValue(s, inventoryUseLeniency); });
  Settings::RegisterTarget("autojump", [](const Setting& s) { autoJump = BoolValue(s); });
  Settings::RegisterTarget("clearerrecipes", [](const Setting& s) { clearerRecipes = BoolValue(s); });
  // For example, 4096 becomes 1024 and 20 becomes 128.
  Settings::RegisterTarget("lineofsightcount", [](const Setting& s) {
    // Outside values (a hand-edited file) are held to the setting's range.
    lineOfSightRes = std::clamp(IntValue(s, lineOfSightRes), 128, 1024);
  });
  Settings::RegisterTarget("screenshake", [](const Setting& s) { screenShakeMult = FloatValue(s, screenShakeMult); });
  Settings::RegisterTarget("brightness", [](const Setting& s) { brightness = FloatValue(s, brightness); });
  Settings::RegisterTarget("fastcamera", [](const Setting& s) { fastCam = BoolValue(s); });
  // Unlike the others this one has no static to write, so without a live controller the change is
  // dropped here; Start reads the stored setting when the next controller begins.
  Settings::RegisterTarget("pixelate", [](const Setting& s) {
    // The controller may belong to a scene that is gone.
    if (main && !main->pendingDestroy()) main->ApplyPixelate(BoolValue(s));
  });
}

void PlayerCamera::RegisterCharacterTemplates() {
  for (int chr = 0; chr < 3; ++chr) {
    // chr is captured by value because the callback runs after the loop has ended.
    eng::Templates::Register(kCharacterTemplates[chr], [chr](const eng::TemplateContext& ctx) -> eng::GameObject* {
      Body* b = BodyTemplate::CreateBody(chr, {}, ctx.parent);
      // The slots and the sound component need a body, so a failed creation ends here and the
      // template yields null.
      if (!b) return nullptr;
      BodySlots::Build(b);
      b->gameObject()->AddComponent<PantSound>();
      return b->gameObject();
    });
  }
  eng::Templates::Register(GlobalDark::kTemplate, [](const eng::TemplateContext&) { return GlobalDark::Build(); });
}

void PlayerCamera::UnregisterCharacterTemplates() {
  for (const char* t : kCharacterTemplates) eng::Templates::Unregister(t);
  eng::Templates::Unregister(GlobalDark::kTemplate);
}

// Returns the controller after activation. The mask and the screen passes are separate root
// objects, reached from the controller through LOSHole and the shared pass materials.
PlayerCamera* PlayerCamera::CreateGameSceneCamera() {
  auto* go = eng::GameObject::Create("Main Camera");
  go->SetActive(false);  // every part is in place before the controller's creation step
  go->SetTag("MainCamera");
  go->transform().SetPosition({0, 0, -3});
  auto* cam = go->AddComponent<eng::Camera>();
  cam->orthographicSize = 11;
  cam->backgroundColor = {0.03f, 0.03f, 0.04f, 1};
  go->AddComponent<eng::AudioListener>();  // world sounds are heard from where the view is
  go->AddComponent<PixelPerfectCamera>();

  auto* los = eng::GameObject::Create("LOSHole");
  auto* mask = los->AddComponent<VisionMask>();
  auto maskMat = eng::Material::Create("Sprites/Default");
  maskMat->SetColor(eng::Color{0.0f, 0.0f, 0.0f, 1});
  mask->SetSharedMaterial(maskMat);
  mask->sortingOrder = 30000;

  auto* fx = eng::GameObject::Create("ScreenPasses");
  auto* effects = fx->AddComponent<ScreenEffects>();
  // One above the mask's 30000, which keeps the screen passes sorted after the vision mask.
  effects->sortingOrder = 30001;

  auto* pc = go->AddComponent<PlayerCamera>();
  pc->LOSHole = mask;
  pc->mainScreenPass = effects->mainPass;
  pc->damagePass = effects->damagePass;
  pc->bonusPass = effects->bonusPass;
  pc->blurPass = effects->blurPass;
  pc->backgroundSnow = SnowBackdrop::Create(go);
  go->SetActive(true);
  return pc;
}

// 1024 is also the upper bound that the lineofsightcount callback clamps to.
PlayerCamera::PlayerCamera() { lineOfSightPoints.reserve(1024); }

void PlayerCamera::Awake() {
  // The newest controller is the one: a new game scene's replaces the last.
  static const bool resetRegistered = [] {
    // The function-local static makes this registration happen once per process, however many
    // controllers wake.
    eng::Statics::RegisterReset("PlayerCamera.main", [] { main = nullptr; });
    return true;
  }();
  (void)resetRegistered;
  main = this;
  HandleMessage("LifePodShake", [this](const std::any&) { LifePodShake(); });
  ZQPrefs::SetInt("lastchar", PreRunScript::characterSelected);
  // If the template is not registered the spawn returns null and body stays null, which is why
  // later code tests body before using it.
  if (eng::GameObject* spawned = SpawnCharacter(PreRunScript::characterSelected)) {
    body = spawned->GetComponent<Body>();
    if (!body) body = spawned->GetComponentInChildren<Body>(true);
  }
}

// zqLastCursor starts at -1, and at that value the pointer picture is left alone.
void PlayerCamera::OnDestroy() {
  // The menu and other scenes show the system's own pointer again.
  if (zqLastCursor >= 0) eng::Cursor::SetPicture(nullptr, {0, 0});
  // These are the names RegisterScreenPanels used, so the two must keep sharing kScreenPanels or
  // entries would stay behind after the controller is gone.
  for (const char* name : kScreenPanels) eng::Stacking::Remove(name);
  eng::ReleaseSingleton(main, this);
}

// Any number other than 0 or 1 falls to the third template, so -1 or 7 still gives a character.
// The caller has to store the body; nothing is assigned here.
eng::GameObject* PlayerCamera::SpawnCharacter(int chr) {
  const char* path = kCharacterTemplates[chr == 0 ? 0 : (chr == 1 ? 1 : 2)];
  if (!eng::Templates::Exists(path)) return nullptr;
  return Utils::Create(path, 0, 0, 0);
}

void PlayerCamera::Start() {
  // One flag per limb, sized once from the spawned body.
  if (body) showInfection.assign(body->limbs.size(), false);
  HearDamageSound::Create(gameObject());
  BuildWorldAids();
  satSmooth = 1;
  if (auto* s = Settings::Get<SettingBool>("pixelate")) ApplyPixelate(s->value);
  UpdateGammaVolume();
  // A new run's character: the health panel shows it, the save keeps it.
  if (!SaveSystem::loadedRun && body) {
    // The cast drops the fraction: a roll of 145 with a multiplier of 0.75 gives 108.75, stored as
    // 108.
    const int height = static_cast<int>(static_cast<float>(eng::Random::Range(130, 161)) * body->heightMultiplier);
    SaveSystem::ApplyCharacterDetails({height, eng::Random::Range(10, 26), eng::Random::Range(1, 100000),
                                       eng::Random::Range(0, 10)});
  }
  // Unforced and silent: a new scene makes no time sound, and the refusals in SetTimeScale still
  // apply.
  SetTimeScale(SpeedType::Normal, false, false);
  ConsoleScript::RegisterPlayerDetails();
  BuildInventoryPanel();
  BuildHud();
  BuildGunMenu();
  BuildCraftingPanel();
  BuildTradePanel();
  BuildItemCustomizer();
  // Has to follow the Build calls, because it reads the panel pointers and skips those that are
  // null; run earlier, the panels would not take the pointer.
  RegisterScreenPanels();
}

void PlayerCamera::RegisterScreenPanels() {
  // A shown part of the panel (or of what it holds, such as a toolbar standing above it)
  // takes the pointer.
  // Not the health panel: it covers the screen, and items of the world are dragged from
  // behind it onto its limbs.
  eng::GameObject* roots[] = {tradeMenu, itemCustomizer, containerMenu, craftingPanel};
  // The index pairs each root with its name, so roots and kScreenPanels must list the panels in
  // the same order: trade, customizer, container, crafting.
  for (size_t i = 0; i < std::size(roots); ++i) {
    if (!roots[i]) continue;
    // The callback keeps a handle rather than the raw pointer, since the stacking list may ask
    // after the panel object has been destroyed.
    eng::Stacking::AddPanel({kScreenPanels[i], ScreenLayers::kGamePanels,
                             [h = eng::Handle<eng::GameObject>(roots[i])](eng::Vector2 p) {
                               return panel_kit::HitsUnder(h.get(), p);
                             }});
  }
}

void PlayerCamera::UpdateGammaVolume() {
  // A stored preference of 1.7 is applied as 1. The field is updated even when there is no screen
  // pass to receive it.
  gamma = std::clamp(ZQPrefs::GetFloat(kGammaPref, 0), 0.0f, 1.0f);
  if (mainScreenPass) mainScreenPass->SetFloat("_Gamma", gamma);
}

void PlayerCamera::ApplyPixelate(bool on) {
  pixelPerfectEnabled = on;
  if (auto* p = GetComponent<PixelPerfectCamera>()) p->SetEnabled(on);
}

bool PlayerCamera::HealthPanelOpen() const { return ActiveObject(woundView); }
bool PlayerCamera::CraftingPanelOpen() const { return ActiveObject(craftingPanel); }
bool PlayerCamera::TradeMenuOpen() const { return ActiveObject(tradeMenu); }
bool PlayerCamera::ItemCustomizerOpen() const { return ActiveObject(itemCustomizer); }
bool PlayerCamera::PauseMenuOpen() const { return ActiveObject(brightnessPanel); }

// --- The frame ---------------------------------------------------------------------

void PlayerCamera::Update() {
  // Cleared before the handlers run so that last frame's choice does not linger; HandleCursorIcon
  // comes last and sees what they picked.
  cursor = 0;
  HandleVariables();
  HandleInput();
  HandleWorldUI();
  HandleLimbInfectionShows();
  HandleDepthLine();
  HandleTimescaleIcons();
  HandleCurrentlyHeldIcon();
  HandleBlockPlaceGhost();
  HandleRadiationOverlay();
  {
    const UiHits& hits = UIUtil::GetEventSystemRaycastResults();
    UsableObject* usable = nullptr;
    // Fills usable by reference with what the pointer is over, and HandleDragging acts on it, so
    // hover must come first. Both work from the same hits.
    HandleMouseOver(hits, usable);
    HandleDragging(hits, usable);
  }
  HandleCameraPosition();
  HandleWoundView();
  HandleTradeMenu();
  HandleRadialMenu();
  // The first frame in which no trader registered itself closes the panel.
  if (!currentTrader && TradeMenuOpen()) ToggleTradeMenu();
  HandleTraderOnscreenText();
  HandleAmbientSound();
  HandleCursorIcon();
}

// The timers run on below zero and are not clamped, so compare them with a threshold rather than
// testing for exactly 0. The threat music timer follows game time and stands still while the time
// scale is 0; the other two keep counting.
void PlayerCamera::HandleVariables() {
  zoomTime -= eng::Time::unscaledDeltaTime();
  threatMusicTime -= eng::Time::deltaTime();
  pinnedRecipeUpdateTime -= eng::Time::unscaledDeltaTime();
}

void PlayerCamera::LateUpdate() {
  UpdateCraftingPanel();
  // Comparing with the previous frame plays one sound per change, whichever code flipped
  // radialOpen.
  if (radialOpen != previousRadialOpen) {
    PlayUISound(radialOpen ? UISoundType::InventoryOpen : UISoundType::InventoryClose, 1);
    previousRadialOpen = radialOpen;
  }
  UpdateAlert();
  HandleHealthPanelButtonSprite();
  HandleOnscreenCharacterTalkText();
  HandleSelectedItemOverlay();
  HandleThrowLine();
  HandleGunMenu();
  HandleScreenShaders();
  HandleLineOfSight();
  // A trader in reach registers again before it is drawn.
  currentTrader = nullptr;
}

// --- Time scale ---------------------------------------------------------------------

void PlayerCamera::SetTimeScale(SpeedType speedType, bool switchSound, bool force) {
  // A refused request leaves both the engine's scale and curTimeScale untouched. Code that must
  // change speed during a pause, the self-destruct, the end screen or forced stillness has to pass
  // force.
  if (!force && (PauseMenuOpen() || ZQNativePauseState::IsFrozen() || selfDestructActive || didDeathScreen || (body && body->forceNoMovement))) return;
  curTimeScale = speedType;
  const int mode = static_cast<int>(speedType);
  struct Mode {
    float scale;
    float pitch;  // 0: never sounds
  };
  // Indexed by SpeedType, so the order must match the enum: SuperFast is 2 and gives scale 20 with
  // the sound at pitch 1.5, while Paused is 6 and gives scale 0 in silence.
  static constexpr Mode kModes[7] = {{1, 0.8f}, {5, 1.1f}, {20, 1.5f}, {25, 0}, {3.5f, 0}, {0.16f, 0}, {0, 0}};
  if (mode < 0 || mode > 6) return;
  const Mode& m = kModes[mode];
  eng::Time::SetTimeScale(m.scale);
  if (switchSound && m.pitch > 0) PlayUISound(UISoundType::Time, m.pitch);
}

// The request is dropped at biome depth 11. Elsewhere it sounds, and it can still be refused
// because it is not forced.
void PlayerCamera::AutoTimeScaleSet(SpeedType sc) {
  if (WorldGeneration::world && WorldGeneration::world->biomeDepth == 11) return;
  SetTimeScale(sc, true, false);
}

// --- Sounds and alerts ------------------------------------------------------------------

void PlayerCamera::PlayUISound(UISoundType sound, float pitch) {
  int i = static_cast<int>(sound);
  // The bound is tied to the eight names in kUISounds; a new sound needs the enum, the array and
  // this check changed together.
  if (i < 0 || i > 7) return;
  PlayUISound(kUISounds[i], pitch);
}

void PlayerCamera::PlayUISound(const std::string& sound, float pitch) {
  Sound::Play(sound, {0, 0}, true, false, nullptr, 1, pitch, false, true);
}

// A new alert replaces the current one at once, with no queue. The state is stored before the
// widget test, so the accessors answer even when the popup has not been built.
void PlayerCamera::DoAlert(const std::string& text, bool important) {
  alertText_ = text;
  alertImportant_ = important;
  alertTime_ = 6;
  if (!alertBack || !alertLabel) return;
  // The text goes in first because the plate's width is measured from it below.
  alertLabel->SetText(text);
  if (auto* rt = alertBack->gameObject()->GetComponent<eng::ui::RectTransform>()) {
    rt->SetAnchoredPosition(alertPosition());
    // The plate fits the line, within the reference screen's width.
    const float w = std::clamp(alertLabel->preferredWidth() + 64, 240.0f, 1700.0f);
    rt->SetSizeDelta({w, 72});
  }
}

// The text is taken by value because the coroutine is still using it after the caller's string may
// be gone. The wait is in real seconds, so a paused game does not hold the alert back.
eng::Routine PlayerCamera::DoAlertDelayed(std::string text, bool important, float delay) {
  co_await eng::WaitRealSeconds(delay);
  DoAlert(text, important);
}

void PlayerCamera::UpdateAlert() {
  alertTime_ -= eng::Time::unscaledDeltaTime();
  // With 6 s at the start, alpha climbs to 1 at 5.5 s left and 2 at 5 s, where both formulas meet,
  // then falls through 1 at 2.5 s to 0 at the end. The line therefore fades in over half a second
  // and out over the last two and a half.
  alertAlpha_ = alertTime_ > 5 ? (6 - alertTime_) * 2 : alertTime_ * 0.4f;
  if (!alertBack || !alertLabel) return;
  const bool shown = alertAlpha_ > 0;
  if (alertBack->gameObject()->activeSelf() != shown) alertBack->gameObject()->SetActive(shown);
  const eng::Color c{1, 1, 1, alertAlpha_};
  alertBack->color = c;
  alertLabel->color = c;
}

// Each call adds its own component, so several achievements can wait at the same time.
void PlayerCamera::DoAchievementDelayed(float time, const std::string& ach) {
  auto* d = gameObject()->AddComponent<DelayedAchievement>();
  d->timer = time;
  d->ach = ach;
}

// A second warning replaces the first position and restarts the 5 seconds.
void PlayerCamera::WarnSoundCannon(eng::Vector2 pos) {
  soundCannonPos = pos;
  soundCannonWarnTime = 5;
}

void PlayerCamera::LifePodShake() {
  shaker.Shake(400);
  ZQMobileZoomController::NotifyPodEntry(4);
}

// Falls by 15 for each unit of globalMuteTime: 2 gives -30, 6 would give -90 and is held at -80,
// and a negative time gives 0.
float PlayerCamera::muteTimeVolume() const { return std::clamp(-15 * globalMuteTime, -80.0f, 0.0f); }

// Shows one unit, cut down to a whole number: 45 s shows 45 with the seconds text, 90 s shows 1
// with the minutes text, and 3 h 20 min shows 3 with the hours text. From 86400 s on, a fixed text
// replaces the number.
std::string PlayerCamera::TimeToString(std::chrono::duration<double> span) {
  const double s = span.count();
  const long long days = static_cast<long long>(s / 86400), hours = static_cast<long long>(s / 3600);
  const long long minutes = static_cast<long long>(s / 60), seconds = static_cast<long long>(s);
  // The counts are totals, not remainders, so the largest unit must be tested first; a span of two
  // days also has 48 hours.
  if (days > 0) return Locale::GetOther("longtime");
  if (hours >= 1) return std::to_string(hours) + Locale::GetOther("hours");
  if (minutes < 1) return std::to_string(seconds) + Locale::GetOther("seconds");
  return std::to_string(minutes) + Locale::GetOther("minutes");
}
