/*
 * Runs a persistent service that draws the pause menu in the game scene and re-enables the
 * gameplay canvases. OnGUI draws the buttons and records their rects in touchRegions; Update tests
 * lifted fingers against those rects, and both routes end in Execute, which drops the second
 * report of one tap. A scene load resets the per-run state and blocks input until the pointer has
 * been released. The pause state itself lives in the camera's brightness panel, so hiding that
 * panel is what closes the menu.
 */
#include "port/frontend/ZQGameplayUIRecovery.h"

#include "player/PauseHandler.h"

#include <algorithm>

#include "additions/ZQExitBehavior.h"
#include "additions/ZQSelfDestructController.h"
#include "body/Body.h"
#include "core/Locale.h"
#include "core/ZQLanguageRuntime.h"
#include "core/ZQPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiCanvas.h"
#include "mods/ZQQoLMobileRuntime.h"
#include "player/DeathScreen.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQKoreanFontBootstrap.h"
#include "port/frontend/ZQModernTheme.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQSevenPauseQuotes.h"
#include "port/frontend/ZQSevenSettingsRouter.h"

ZQGameplayUIRecovery* ZQGameplayUIRecovery::instance = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQGameplayUIRecovery", [] { ZQGameplayUIRecovery::instance = nullptr; });
  return true;
}();

constexpr const char* kGameScene = "SampleScene";
constexpr const char* kMobileControlsRoot = "ZQ Mobile Controls";

bool InGameScene() {
  auto* e = eng::Engine::currentOrNull();
  return e && e->activeScene() && eng::EqualsIgnoreCase(e->activeScene()->name(), kGameScene);
}

int Scaled(float s, float n) { return static_cast<int>(eng::RoundHalfEven(s * n)); }

eng::Vector2 GuiScreen() {
  auto* gui = eng::GuiSystem::active();
  return gui ? gui->screenSize() : eng::Screen::size();
}

// The safe area in GUI pixels of the bottom-left origin; the whole GUI screen
// when the screen facts describe another size (a test's GUI override).
eng::Rect SafeArea(eng::Vector2 screen) {
  const eng::Vector2 s = eng::Screen::size();
  if (std::abs(s.x - screen.x) > 0.5f || std::abs(s.y - screen.y) > 0.5f) return {0, 0, screen.x, screen.y};
  return eng::Screen::safeArea();
}

// A finger in its ended or cancelled phase counts as already up. If reading the input throws, the
// answer is also "not down", so a failing input source can't hold the menu blocked.
bool PointerDown() {
  try {
    if (eng::Input::GetMouseButton(0)) return true;
    for (const auto& t : eng::Input::touches())
      if (t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled) return true;
  } catch (...) {
  }
  return false;
}
}  // namespace

void ZQGameplayUIRecovery::Install() {
  (void)kReset;
  // Two checks, because instance is set in Awake, while the search also finds an inactive
  // component.
  if (instance || eng::Engine::FindObjectOfType<ZQGameplayUIRecovery>(true)) return;
  auto* go = eng::GameObject::Create(kObjectName);
  go->AddComponent<ZQGameplayUIRecovery>();
}

std::string ZQGameplayUIRecovery::LocalizedOther(const std::string& key, const std::string& fallback) {
  try {
    std::string v = Locale::GetOther(key);
    // A result equal to the key itself, ignoring case, is treated as a missing translation, like a
    // blank one. If "pauseexit" comes back as "PauseExit", the button reads the fallback "Exit".
    if (eng::Trim(v).empty() || eng::EqualsIgnoreCase(v, key)) return fallback;
    return v;
  } catch (...) {
    return fallback;
  }
}

std::string ZQGameplayUIRecovery::PauseSettingsDescription() {
  try {
    std::string q = ZQSevenPauseQuotes::GetCurrentPauseQuote();
    if (!eng::Trim(q).empty()) return q;
  } catch (...) {
  }
  return ZQSevenPauseQuotes::kFallbackQuote;
}

// A failure here means the ordinary exit, so the self-destruct path is not entered on an unknown
// state.
bool ZQGameplayUIRecovery::IsGiveUpContext() {
  try {
    return ZQExitBehavior::ShouldUse701GiveUp();
  } catch (...) {
    return false;
  }
}

// Outside the give-up context the number of presses is ignored. Inside it the number picks the
// row: 0 shows "Give up", 2 shows "Are you ABSOLUTELY sure?", and 4 or more stays on the last row,
// which also has its own description.
ZQGameplayUIRecovery::ExitLook ZQGameplayUIRecovery::ExitButtonLook(bool giveUp, int presses) {
  if (!giveUp) return {LocalizedOther("pauseexit", "Exit"), "", {0.52f, 0.08f, 0.1f, 1}};
  struct Row {
    const char* key;
    const char* fallback;
    eng::Color color;
  };
  static const Row rows[5] = {{"pausegiveup", "Give up", {0.68f, 0.11f, 0.13f, 1}},
                              {"pausegiveup2", "Are you sure?", {0.82f, 0.07f, 0.08f, 1}},
                              {"pausegiveup3", "Are you ABSOLUTELY sure?", {0.92f, 0.035f, 0.04f, 1}},
                              {"pausegiveup4", "Are you that desperate to die?", {1, 0, 0, 1}},
                              {"pausegiveup5", "INTRACRANIAL EXPLOSIVE DEVICE ARMED", {0.38f, 0, 0, 1}}};
  const Row& r = rows[std::clamp(presses, 0, 4)];
  std::string dsc = presses < 4 ? LocalizedOther("pausegiveupdsc", "Abandon this life")
                                : LocalizedOther("pausegiveup5dsc",
                                                 "Your brain matter is about to become one with your immediate "
                                                 "surroundings.");
  return {LocalizedOther(r.key, r.fallback), dsc, r.color};
}

float ZQGameplayUIRecovery::Gamma() { return ZQPrefs::GetFloat(kGammaPref, 0); }

void ZQGameplayUIRecovery::SetGamma(float step) {
  // The step may be negative. From 0.98 a step of 0.05 lands on 1, and from 0.02 a step down lands
  // on 0.
  const float g = std::clamp(Gamma() + step, 0.0f, 1.0f);
  ZQPrefs::SetFloat(kGammaPref, g);
  ZQPrefs::Save();
  // Without a camera the value is still stored; there is just no volume to update yet.
  if (PlayerCamera::main) PlayerCamera::main->UpdateGammaVolume();
}

void ZQGameplayUIRecovery::Awake() {
  // A second copy destroys itself before it registers a listener. Its OnDestroy then returns at
  // the instance check and leaves the first copy's state alone.
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  pixel = eng::Texture::White();
  RefreshUiFont(true);
  // The callback captures this, so OnDestroy has to remove the listener before the object goes
  // away.
  sceneListener_ = eng::Engine::current().AddSceneLoadedListener(
      [this](const std::string& name, eng::LoadSceneMode) { OnSceneLoaded(name); });
  // The scene that is already active was loaded before the listener existed, so its load is
  // handled by hand.
  if (auto* s = eng::Engine::current().activeScene()) OnSceneLoaded(s->name());
}

void ZQGameplayUIRecovery::OnDestroy() {
  if (instance != this) return;
  if (sceneListener_ >= 0)
    if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  sceneListener_ = -1;
  instance = nullptr;
  pixel.reset();
}

// Forgets what belonged to the previous scene. The camera pointer and the button rects must not be
// used after the load, and a give-up confirmation begun in one run must not carry into the next.
// Setting nextRepair to 0 makes the next Update in the game scene repair at once.
void ZQGameplayUIRecovery::OnSceneLoaded(const std::string& name) {
  player = nullptr;
  nextRepair = 0;
  quitPressCount = 0;
  wasPauseOpen = false;
  lastBodyAlive = true;
  touchRegions.clear();
  lastAction = PauseAction::None;
  lastActionAt = -10;
  // A tap that led to this load may still be held, so pause input waits for the block to pass and
  // for the pointer to be up.
  inputBlockedUntil = eng::Time::realtimeSinceStartup() + kInputBlock;
  waitForPointerRelease = true;
  if (eng::EqualsIgnoreCase(name, kGameScene)) StartRoutine(RepairAfterLoad());
}

void ZQGameplayUIRecovery::FindPlayer() {
  // The cached camera is kept only while it is still the current main one. Otherwise main is taken
  // again, and a search that includes inactive objects is the last resort.
  if (player && player == PlayerCamera::main) return;
  player = PlayerCamera::main;
  if (!player) player = eng::Engine::FindObjectOfType<PlayerCamera>(true);
}

void ZQGameplayUIRecovery::RepairGraphics() {
  // The retained UI of this engine carries no per-graphic material, so there is
  // no stable UI material to strip: the repair is the canvases'.
  EnsureGameplayCanvases();
}

// Treats the two kinds of canvas differently. The player's main canvas is activated even when its
// object was switched off. Canvases under the mobile controls root get their components enabled
// only if the object is already active in the hierarchy, so controls hidden on purpose stay
// hidden.
void ZQGameplayUIRecovery::EnsureGameplayCanvases() {
  FindPlayer();
  auto enable = [](eng::GameObject* go) {
    if (!go) return;
    if (!go->activeSelf()) go->SetActive(true);
    if (auto* c = go->GetComponent<eng::ui::Canvas>()) c->SetEnabled(true);
    if (auto* r = go->GetComponent<eng::ui::GraphicRaycaster>()) r->SetEnabled(true);
  };
  if (player) enable(player->mainCanvas);
  for (auto* c : eng::Engine::FindObjectsOfType<eng::ui::Canvas>(true)) {
    eng::GameObject* go = c->gameObject();
    if (go->transform().root()->gameObject()->name() != kMobileControlsRoot || !go->activeInHierarchy()) continue;
    c->SetEnabled(true);
    if (auto* r = go->GetComponent<eng::ui::GraphicRaycaster>()) r->SetEnabled(true);
  }
}

// Repairs several times because canvases and the camera may appear after the load callback: on the
// next frame, at that frame's end, and once more after waiting up to 30 frames for a camera. The
// last repair runs even if none was found.
eng::Routine ZQGameplayUIRecovery::RepairAfterLoad() {
  co_await eng::NextFrame();
  RepairGraphics();
  co_await eng::EndOfFrame();
  RepairGraphics();
  for (int i = 0; i < 30; ++i) {
    co_await eng::NextFrame();
    FindPlayer();
    if (player) break;
  }
  RepairGraphics();
}

void ZQGameplayUIRecovery::Update() {
  if (instance != this || !InGameScene()) return;
  FindPlayer();
  if (player && player->body) {
    const bool alive = player->body->alive();
    // Only the change from dead to alive clears the presses, so a revived player starts the
    // give-up confirmation from the beginning.
    if (alive && !lastBodyAlive) quitPressCount = 0;
    lastBodyAlive = alive;
  }
  // Unscaled time keeps the 20-second repair running while the game is paused with a time scale of
  // 0.
  const float now = eng::Time::unscaledTime();
  if (now >= nextRepair) {
    nextRepair = now + 20;
    RepairGraphics();
  }
  HandleTouchInput();
}

namespace {
// The touch screen's pause view stands in for the pause menu while it hides the panel.
bool PanelStoodIn() { return PauseHandler::main && PauseHandler::main->ContainerHidden(); }
}  // namespace

// Static counterpart of PauseShown for outside callers. It asks PlayerCamera::main directly, as
// the cached player belongs to the instance and is refreshed only in its own calls.
bool ZQGameplayUIRecovery::DrawsPauseOverlay() {
  PlayerCamera* cam = PlayerCamera::main;
  return instance && InGameScene() && cam && cam->brightnessPanel && cam->brightnessPanel->activeSelf() &&
         !PanelStoodIn();
}

bool ZQGameplayUIRecovery::PauseShown() const {
  return InGameScene() && player && player->brightnessPanel && player->brightnessPanel->activeSelf() &&
         !PanelStoodIn();
}

// Not a pure query: the first call that finds the pointer up and the block over clears the waiting
// flag, which stays clear until the next scene load. After a load at 10.0 s the block ends at
// 10.35 s, but a finger held until 11 s keeps input closed until then.
bool ZQGameplayUIRecovery::PauseInputReady() {
  const float now = eng::Time::realtimeSinceStartup();
  if (waitForPointerRelease) {
    if (PointerDown() || now < inputBlockedUntil) return false;
    waitForPointerRelease = false;
  }
  return now >= inputBlockedUntil;
}

// Uses the rects from the latest OnGUI pass, so a button must have been drawn before it can be
// touched. At most one action runs per call.
void ZQGameplayUIRecovery::HandleTouchInput() {
  if (!PauseShown() || !PauseInputReady()) return;
  const eng::Vector2 screen = GuiScreen();
  try {
    for (const auto& t : eng::Input::touches()) {
      if (t.phase != eng::TouchPhase::Ended) continue;
      // Touches count y from the bottom and GUI rects from the top: on a screen 1080 high, a touch
      // at y 200 is tested at 880.
      const float gx = t.position.x, gy = screen.y - t.position.y;
      // Walked from last drawn to first, so the button on top wins where rects overlap.
      for (auto it = touchRegions.rbegin(); it != touchRegions.rend(); ++it) {
        const eng::Rect& r = it->rect;
        if (gx >= r.x && gx < r.x + r.width && gy >= r.y && gy < r.y + r.height) {
          Execute(it->action);
          return;
        }
      }
    }
  } catch (...) {
  }
}

void ZQGameplayUIRecovery::Execute(PauseAction action) {
  const float now = eng::Time::unscaledTime();
  // One tap can arrive both as a GUI click and as a raw touch; the repeat within 0.22 seconds is
  // dropped. A different action passes at once. Without this a single tap would step the
  // brightness twice or count as two give-up presses.
  if (action == lastAction && now - lastActionAt < kDebounce) return;
  lastAction = action;
  lastActionAt = now;
  if (!player) return;
  switch (action) {
    case PauseAction::Resume:
      // Hiding the panel makes PauseShown false, and the next OnGUI clears the touch rects.
      if (player->brightnessPanel) player->brightnessPanel->SetActive(false);
      break;
    case PauseAction::GammaMinus: SetGamma(-kGammaStep); break;
    case PauseAction::GammaPlus: SetGamma(kGammaStep); break;
    case PauseAction::Settings: ZQSevenSettingsRouter::OpenFromPause(); break;
    case PauseAction::MainMenu: HandleMainMenuPress(); break;
    case PauseAction::None: break;
  }
}

// Picks one of three ways out. In the give-up context each press advances the confirmation and the
// fourth starts the self-destruct, unless the mobile option to skip the animation is on, which
// loads the menu on the first press. Otherwise ZQExitBehavior gets the first chance to handle the
// exit, and the death screen's way out is used when it declines.
void ZQGameplayUIRecovery::HandleMainMenuPress() {
  const bool giveUp = IsGiveUpContext();
  if (giveUp && ZQQoLMobileRuntime::Active() && ZQQoLMobileRuntime::SkipExitAnimation()) {
    quitPressCount = 0;
    // Put back to 1 before leaving, so that the menu does not start with a time scale set during
    // the run or the pause.
    eng::Time::SetTimeScale(1);
    eng::Engine::current().LoadScene(ZQExitBehavior::kMenuScene);
    return;
  }
  if (giveUp) {
    quitPressCount = std::min(quitPressCount + 1, 4);
    // A sound that fails to play must not stop the confirmation from advancing.
    try {
      ZQSelfDestructController::PlayTryQuitSound(quitPressCount);
    } catch (...) {
    }
    if (quitPressCount >= 4) ZQSelfDestructController::BeginFrom701Pause();
    return;
  }
  if (ZQExitBehavior::HandleToMainMenu()) return;
  eng::Time::SetTimeScale(1);
  DeathScreen::ToMainMenu();  // the tutorial: the plain way out
}

// Called on each GUI pass, so it returns early while the language is unchanged and a font is held.
// With no font held, the lookup is tried again on each call.
void ZQGameplayUIRecovery::RefreshUiFont(bool force) {
  std::string code;
  try {
    code = ZQLanguageRuntime::CurrentCode();
  } catch (...) {
  }
  if (code.empty()) code = "EN";
  if (!force && uiFont && eng::EqualsIgnoreCase(uiFontLocale, code)) return;
  eng::FontPtr f;
  try {
    f = ZQKoreanFontBootstrap::GetLegacyFontForLocale(code);
  } catch (...) {
  }
  if (f == uiFont && eng::EqualsIgnoreCase(uiFontLocale, code)) return;
  uiFont = f;
  uiFontLocale = code;
  // The styles hold the old font, so they are thrown away here and EnsureStyles builds them again
  // at the next draw.
  titleStyle.reset();
  bodyStyle.reset();
  buttonStyle.reset();
  smallStyle.reset();
  styleHeight = -1;
}

void ZQGameplayUIRecovery::EnsureStyles(eng::Vector2 screen) {
  if (titleStyle && styleHeight == static_cast<int>(screen.y)) return;
  styleHeight = static_cast<int>(screen.y);
  // Sizes are given for 1920 by 1080 and follow the tighter side. At 1280 by 720 the factor is
  // 0.667, so the title's 44 becomes 29; the clamp keeps small screens readable.
  const float s = std::clamp(std::min(screen.x / 1920, screen.y / 1080), 0.58f, 1.45f);
  eng::GUISkin* skin = eng::GUI::skin();
  auto label = [&](float n, bool bold, eng::TextAnchor a, eng::Color c) {
    auto st = std::make_unique<eng::GUIStyle>(skin->label);
    st->font = uiFont;
    st->fontSize = Scaled(s, n);
    st->fontStyle = bold ? eng::FontStyle::Bold : eng::FontStyle::Normal;
    st->alignment = a;
    st->wordWrap = true;
    st->normal.textColor = c;
    return st;
  };
  titleStyle = label(44, true, eng::TextAnchor::MiddleCenter, eng::Color::white());
  bodyStyle = label(21, true, eng::TextAnchor::MiddleLeft, eng::Color::white());
  smallStyle = label(18, false, eng::TextAnchor::MiddleCenter, {0.78f, 0.77f, 0.9f, 1});
  buttonStyle = std::make_unique<eng::GUIStyle>(skin->button);
  buttonStyle->font = uiFont;
  buttonStyle->fontSize = Scaled(s, 21);
  buttonStyle->fontStyle = eng::FontStyle::Bold;
  buttonStyle->alignment = eng::TextAnchor::MiddleCenter;
  for (eng::GUIStyleState* st : {&buttonStyle->normal, &buttonStyle->hover, &buttonStyle->active}) {
    // A plain white background takes on exactly the tint that DrawPauseButton sets, in place of
    // the skin's own button picture.
    st->background = pixel;
    st->textColor = eng::Color::white();
  }
}

// Draws an icon with an invisible button over it, or a labelled button where no icon exists, as
// for the brightness steps. The GUI's enabled flag and background colour are global state and are
// put back before the action runs.
void ZQGameplayUIRecovery::DrawPauseButton(const eng::Rect& r, const std::string& label, PauseAction action,
                                           const ExitLook& exit) {
  const eng::Color oldBack = eng::GUI::backgroundColor();
  const bool oldEnabled = eng::GUI::enabled();
  eng::GUI::SetBackgroundColor(action == PauseAction::MainMenu ? exit.color : eng::Color{0.22f, 0.14f, 0.38f, 1});
  eng::GUI::SetEnabled(oldEnabled && PauseInputReady());
  const char* icon = action == PauseAction::Resume     ? "control_backBtn"
                     : action == PauseAction::Settings ? "control_settingsBtn"
                     : action == PauseAction::MainMenu ? "control_menuBtn"
                                                       : nullptr;
  eng::TexturePtr tex;
  if (icon) tex = ZQModernTheme::MenuIcon(icon);
  bool clicked = false;
  if (tex) {
    eng::GUI::DrawTexture(r, tex, eng::ScaleMode::ScaleToFit);
    clicked = eng::GUI::Button(r, eng::GUIContent("", label), eng::GUIStyle::none());
    if (action == PauseAction::MainMenu)
      eng::GUI::Label({r.x - 0.55f * r.width, r.y - 0.5f * r.height, 2.1f * r.width, 0.46f * r.height}, label,
                      *smallStyle);  // above the button, clear of it
  } else {
    clicked = eng::GUI::Button(r, label, *buttonStyle);
  }
  eng::GUI::SetEnabled(oldEnabled);
  eng::GUI::SetBackgroundColor(oldBack);
  // Recorded even while the button is disabled, since HandleTouchInput makes its own readiness
  // check.
  touchRegions.push_back({r, action});
  if (clicked) Execute(action);
}

void ZQGameplayUIRecovery::OnGUI() {
  if (instance != this) return;
  RefreshUiFont(false);
  if (!InGameScene()) {
    touchRegions.clear();
    wasPauseOpen = false;
    return;
  }
  FindPlayer();
  if (!PauseShown()) {
    touchRegions.clear();
    wasPauseOpen = false;
    return;
  }
  // True on the first pass after the panel opens, so the quote changes once per opening and not on
  // each pass.
  if (!wasPauseOpen) {
    wasPauseOpen = true;
    try {
      ZQSevenPauseQuotes::PickNewQuote();
    } catch (...) {
    }
  }
  const eng::Vector2 screen = GuiScreen();
  EnsureStyles(screen);
  // The list is rebuilt on each pass; otherwise rects would pile up and old positions would still
  // react.
  touchRegions.clear();
  eng::GUI::SetDepth(kGuiDepth);
  eng::GUI::DrawTexture({0, 0, screen.x, screen.y}, pixel, eng::ScaleMode::StretchToFill, true, 0,
                        {0.005f, 0.004f, 0.015f, 0.88f});
  const eng::Rect A = SafeArea(screen);
  // The layout is in units of a 480 by 270 screen fitted into the safe area, so a full 1920 by
  // 1080 area gives 4 pixels per unit.
  const float a = std::min(A.width / 480, A.height / 270);
  // Turns the safe area's bottom-left origin into a distance from the top: with height 1080, A.y 0
  // and A.height 1040, the content starts 40 pixels down.
  const float top = screen.y - (A.y + A.height);
  const float L = A.x + 18 * a, R = A.x + A.width;
  eng::GUI::Label({L, top + 48 * a, 0.43f * A.width, 44 * a}, LocalizedOther("gamesetpause", "Pause"), *titleStyle);
  eng::GUI::Label({L, top + 92 * a, 0.43f * A.width, 38 * a}, PauseSettingsDescription(), *smallStyle);
  const int pct = static_cast<int>(eng::RoundHalfEven(Gamma() * 100));
  eng::GUI::Label({L, top + 140 * a, 0.43f * A.width, 30 * a},
                  LocalizedOther("zq_pause_brightness", "Brightness") + "  " + std::to_string(pct) + "%", *bodyStyle);
  // Worked out once before the buttons, so the exit button and its description match within a pass
  // even if a click changes the count midway.
  const ExitLook exit = ExitButtonLook(IsGiveUpContext(), quitPressCount);
  DrawPauseButton({L, top + 170 * a, 38 * a, 30 * a}, "−", PauseAction::GammaMinus, exit);
  DrawPauseButton({L + 44 * a, top + 170 * a, 38 * a, 30 * a}, "+", PauseAction::GammaPlus, exit);
  DrawPauseButton({R - 144 * a, top + 84 * a, 50 * a, 50 * a}, LocalizedOther("pausereturn", "Return"),
                  PauseAction::Resume, exit);
  DrawPauseButton({R - 70 * a, top + 84 * a, 50 * a, 50 * a},
                  ZQPortLocaleV106::L4("설정", "Settings", "设置", "設定"), PauseAction::Settings, exit);
  DrawPauseButton({R - 70 * a, top + 160 * a, 50 * a, 50 * a}, exit.label, PauseAction::MainMenu, exit);
  eng::GUI::Label({R - 144 * a, top + 214 * a, 124 * a, 40 * a}, exit.description, *smallStyle);
}
