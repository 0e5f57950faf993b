/*
 * Builds one overlay canvas of touch controls in code and keeps it in step with the game every
 * frame. Awake makes the canvas, listens for scene loads and runs the scene handler once itself;
 * from then on Update settles the gameplay panel first, because the entry and speed controls hang
 * under it and depend on whether it is active. The builders leave their results in member pointers
 * and in the label list, which the per-frame steps read. Most of those steps compare against a
 * remembered value, so an unchanged frame does little work.
 */
#include "port/touch/ZQMobileControls.h"

#include <algorithm>
#include <cctype>

#include "core/UIUtil.h"
#include "core/ZQLanguageRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiCanvasGroup.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "minigames/MinigameBase.h"
#include "player/PlayerCamera.h"
#include "port/touch/ZQControlVisual.h"
#include "port/touch/ZQEntryControlsBuilder.h"
#include "port/touch/ZQEntryPauseView.h"
#include "port/touch/ZQTouchButton.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "port/touch/ZQUnifiedTouchModeManager.h"
#include "world/WorldGeneration.h"

ZQMobileControls* ZQMobileControls::instance = nullptr;

namespace {
// Never destroyed: a texture must not outlive the engine's texture bookkeeping
// at exit. Each engine reset forgets it, so no texture crosses engines.
eng::SpritePtr& FrameCache() {
  static auto* frame = new eng::SpritePtr();
  return *frame;
}

// The lambda runs while this file's statics are initialised; the bool just gives it a place to
// run. The reset clears the component pointer along with the cached frame, so the next engine does
// not start with an object of the last one.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQMobileControls", [] {
    ZQMobileControls::instance = nullptr;
    FrameCache().reset();
  });
  return true;
}();

bool Active(const eng::GameObject* go) { return go && go->activeSelf(); }
// Callers ask every frame, so a state that already matches is left alone, and a null object is
// ignored.
void SetActive(eng::GameObject* go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

// A 16 × 16 frame two pixels wide, sliced so it stays two pixels at any size:
// the shells' outline.
eng::SpritePtr OutlineFrame() {
  eng::SpritePtr& frame = FrameCache();
  if (frame) return frame;
  auto tex = eng::Texture::Create(16, 16, eng::Color::clear());
  // Columns and rows 0, 1, 14 and 15 turn white and the inner 12 × 12 stays clear. The band must
  // stay as wide as the slice border of 2 passed below, or the line would stretch with the button.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      if (x < 2 || y < 2 || x >= 14 || y >= 14) tex->SetPixel(x, y, eng::Color::white());
  frame = eng::Sprite::Create(tex, {0, 0, 16, 16}, {0.5f, 0.5f}, 100, {2, 2, 2, 2});
  return frame;
}

struct ArrowRow {
  const char* glyph;
  eng::KeyCode key;
  eng::Vector2 position;
  float fontSize;
};
// Positions are the lower left corners of the keys, measured from the panel's lower left. With
// keys 126 wide, the left arrow covers x 120 to 246 and the down arrow starts at 260, a gap of 14.
// The up arrow starts at y 285, above the row's top edge at 150 + 112 = 262.
constexpr ArrowRow kArrows[] = {
    {"\u25C0", eng::KeyCode::A, {120, 150}, 42},
    {"\u25BC", eng::KeyCode::S, {260, 150}, 40},
    {"\u25B6", eng::KeyCode::D, {400, 150}, 42},
    {"\u25B2", eng::KeyCode::W, {260, 285}, 42},
};
constexpr eng::Vector2 kArrowSize{126, 112};
}  // namespace

void ZQMobileControls::Bootstrap() {
  if (!eng::Engine::FindObjectsOfType<ZQMobileControls>(true).empty()) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQMobileControls>();
}

void ZQMobileControls::ConfigureRect(eng::ui::RectTransform* rect, eng::Vector2 anchor, eng::Vector2 position,
                                     eng::Vector2 size) {
  rect->SetAnchors(anchor, anchor);
  // The pivot takes the same side as the anchor, so a position measures from a screen corner to
  // the button's matching corner. Anchor (1, 0) gives pivot (1, 0), and a negative x then moves
  // the button inwards. An anchor of exactly 0.5 counts as the lower side.
  rect->SetPivot({anchor.x > 0.5f ? 1.0f : 0.0f, anchor.y > 0.5f ? 1.0f : 0.0f});
  rect->SetAnchoredPosition(position);
  rect->SetSizeDelta(size);
}

eng::GameObject* ZQMobileControls::CreateButtonShell(const std::string& name, eng::GameObject* parent,
                                                     eng::Vector2 size) {
  auto* go = eng::GameObject::Create(name, parent);
  auto* rt = go->AddComponent<eng::ui::RectTransform>();
  rt->SetSizeDelta(size);
  auto* img = go->AddComponent<eng::ui::Image>();
  img->color = {0.025f, 0.035f, 0.055f, 0.48f};
  // The shell's own image is what a touch hits. The outline and the label texts turn raycasts off,
  // so they don't take the touch from the button beneath them.
  img->raycastTarget = true;
  auto* frameGo = eng::GameObject::Create("Outline", go);
  frameGo->AddComponent<eng::ui::RectTransform>()->Stretch();
  auto* frame = frameGo->AddComponent<eng::ui::Image>();
  frame->sprite = OutlineFrame();
  frame->type = eng::ui::Image::Type::Sliced;
  frame->color = ZQControlVisual::kOutlineIdle;
  frame->raycastTarget = false;
  auto* visual = go->AddComponent<ZQControlVisual>();
  visual->image = img;
  visual->outline = frame;
  return go;
}

eng::ui::Text* ZQMobileControls::CreateLabel(eng::GameObject* parent, const std::string& english,
                                             const std::string& korean, float fontSize) {
  auto make = [&](const char* name, eng::Color colour, eng::Vector2 offset) {
    auto* go = eng::GameObject::Create(name, parent);
    go->AddComponent<eng::ui::RectTransform>()->Stretch(offset, offset);
    auto* t = go->AddComponent<eng::ui::Text>();
    t->SetText(english);
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->fontSize = fontSize;
    t->fontStyle = eng::FontStyle::Bold;
    t->color = colour;
    t->raycastTarget = false;
    return t;
  };
  // The outline is a dark copy offset by (2, -2) drawn first.
  auto* shadow = make("Label Outline", {0, 0, 0, 0.82f}, {2, -2});
  auto* label = make("Label", {1, 1, 1, 0.98f}, {0, 0});
  // Both copies are registered, as a language change must rewrite the shadow together with the
  // text above it. They hold English until the next RefreshLabels that does its work.
  localizedLabels.push_back({shadow, english, korean});
  localizedLabels.push_back({label, english, korean});
  return label;
}

std::string ZQMobileControls::LocalizeControl(const std::string& english, const std::string& korean,
                                              const std::string& locale) {
  std::string code = locale;
  // The unsigned char parameter matters: tolower is undefined for negative values other than EOF,
  // which a plain char may hold.
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  // The match is tied to the start of the code, so "ko" and "KO-kr" choose Korean, while "en" or
  // an empty code chooses English.
  return code.rfind("ko", 0) == 0 ? korean : english;
}

eng::GameObject* ZQMobileControls::CreateButton(const std::string& english, const std::string& korean, int key,
                                                eng::Vector2 anchor, eng::Vector2 position, eng::Vector2 size,
                                                float fontSize, bool dpad) {
  eng::GameObject* shell = CreateButtonShell(english, gameplayPanel, size);
  ConfigureRect(shell->GetComponent<eng::ui::RectTransform>(), anchor, position, size);
  auto* b = shell->AddComponent<ZQTouchButton>();
  b->key = key;
  // Besides its use in the button, this flag is how UpdateEntryControls recognises the arrows
  // among the panel's children.
  b->allowDpadChord = dpad;
  b->visual = shell->GetComponent<ZQControlVisual>();
  CreateLabel(shell, english, korean, fontSize);
  return shell;
}

void ZQMobileControls::BuildCanvas() {
  auto* canvasGo = eng::GameObject::Create("ZQ Mobile Canvas", gameObject());
  auto* canvas = canvasGo->AddComponent<eng::ui::Canvas>();
  canvas->renderMode = eng::ui::RenderMode::ScreenSpaceOverlay;
  canvas->SetSortingOrder(kSortOrder);
  auto* scaler = canvasGo->AddComponent<eng::ui::CanvasScaler>();
  scaler->uiScaleMode = eng::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920, 1080};
  scaler->matchWidthOrHeight = 1;
  canvasGo->AddComponent<eng::ui::GraphicRaycaster>();

  // An event system that is already there is used as it is. One made here is kept across scene
  // loads like the canvas, which would otherwise outlive the source of its touch events.
  if (!eng::ui::EventSystem::current()) {
    auto* es = eng::GameObject::Create("ZQ EventSystem");
    eng::Engine::current().DontDestroyOnLoad(es);
    es->AddComponent<eng::ui::EventSystem>();
    es->AddComponent<eng::ui::StandaloneInputModule>();
  }

  auto* safe = eng::GameObject::Create("Safe Area", canvasGo);
  safeAreaRect = safe->AddComponent<eng::ui::RectTransform>();
  safeAreaRect->Stretch();
  // This must exist before any button is made, since CreateButton hangs its shell under
  // gameplayPanel and CreateCompactSpeedControl does nothing without it.
  gameplayPanel = eng::GameObject::Create("Gameplay Controls", safe);
  gameplayPanel->AddComponent<eng::ui::RectTransform>()->Stretch();
  gameplayGroup = gameplayPanel->AddComponent<eng::ui::CanvasGroup>();
  gameplayGroup->alpha = ZQTouchModeConfig::ControlOpacity();

  for (const ArrowRow& a : kArrows)
    CreateButton(a.glyph, a.glyph, eng::ToInt(a.key), {0, 0}, a.position, kArrowSize, a.fontSize, true);

  entryGameplay = ZQEntryControlsBuilder::BuildGameplay(gameplayPanel,
                                                       gameplayPanel->GetComponent<eng::ui::RectTransform>());
  // The zone is found by name and may still be missing at this point; UpdateEntryControls then
  // looks for it again.
  for (const auto& child : entryGameplay->children())
    if (child->name() == "Joystick Zone") entryJoystickZone = child.get();
  // The pause view lies over everything else, outside the gameplay panel.
  entryPause = ZQEntryControlsBuilder::BuildPause(safe);
  entryPause->GetComponent<eng::ui::RectTransform>()->SetAsLastSibling();
  CreateCompactSpeedControl();
  // Comes last because it also fits the entry controls to the screen, and forced because there is
  // no earlier measurement to compare with.
  ApplySafeArea(true);
}

void ZQMobileControls::ApplySafeArea(bool force) {
  int w = eng::Screen::width(), h = eng::Screen::height();
  // A screen size of zero would divide by zero below. Returning before the remembered values
  // change lets a later frame try again.
  if (!safeAreaRect || w <= 0 || h <= 0) return;
  eng::Rect safe = eng::Screen::safeArea();
  // The screen size is compared as well as the rectangle: the same safe area on a screen of
  // another size gives different anchor fractions.
  if (!force && safe.x == lastSafeArea.x && safe.y == lastSafeArea.y && safe.width == lastSafeArea.width &&
      safe.height == lastSafeArea.height && w == lastScreenWidth && h == lastScreenHeight)
    return;
  lastSafeArea = safe;
  lastScreenWidth = w;
  lastScreenHeight = h;
  float fw = float(w), fh = float(h);
  // Pixels become fractions of the screen. On a 2400 × 1080 screen with a safe area from x 100 and
  // 2200 wide, the anchors run from about 0.042 to 0.958. Zero offsets then put the edges exactly
  // on those anchors.
  safeAreaRect->SetAnchors({safe.x / fw, safe.y / fh}, {(safe.x + safe.width) / fw, (safe.y + safe.height) / fh});
  safeAreaRect->SetOffsetMin({0, 0});
  safeAreaRect->SetOffsetMax({0, 0});
  // The aspect ratio is that of the whole screen, not of the safe area: 2400 / 1080 gives about
  // 2.22.
  ZQEntryControlsBuilder::FitToScreen(entryGameplay, fw / fh);
}

void ZQMobileControls::RefreshLabels(bool force) {
  std::string code = ZQLanguageRuntime::CurrentCode();
  // The code is compared each frame, so a language changed in mid-game reaches the labels without
  // a scene load.
  if (!force && code == lastLocale) return;
  lastLocale = code;
  for (auto& l : localizedLabels)
    if (l.text) l.text->SetText(LocalizeControl(l.english, l.korean, code));
}

bool ZQMobileControls::KeepEntryControl(const std::string& name, int mode) {
  switch (mode) {
    case kNone: return true;
    case kHealth:
    case kMinigame: return name == "Pause" || name == "Health";
    case kTrade: return name == "Pause" || name == "Health" || name == "Inventory";
    case kCrafting: return name == "Pause" || name == "Health" || name == "Craft" || name == "Inventory";
    default: return true;
  }
}

bool ZQMobileControls::EntryKeyShown(const std::string& name) {
  // An inactive parent anywhere above makes every key count as hidden, so past this test the
  // child's own flag decides. Transparency is not looked at.
  if (!instance || !instance->entryGameplay || !instance->entryGameplay->activeInHierarchy()) return false;
  for (const auto& child : instance->entryGameplay->children())
    if (child->name() == name) return child->activeSelf();
  return false;
}

// The first match wins. With the wound view open during a minigame the result is kHealth, for
// which KeepEntryControl keeps the same keys as for kMinigame.
int ZQMobileControls::CurrentPanelMode() {
  PlayerCamera* pc = PlayerCamera::main;
  if (!pc) return kNone;
  if (Active(pc->woundView)) return kHealth;
  if (Active(pc->tradeMenu)) return kTrade;
  if (Active(pc->craftingPanel)) return kCrafting;
  if (MinigameBase::main && MinigameBase::main->currentMinigame) return kMinigame;
  return kNone;
}

void ZQMobileControls::UpdateEntryControls() {
  if (!entryGameplay) return;
  bool shown = ZQUnifiedTouchModeManager::ControlsAllowed() &&
               ZQTouchModeConfig::Movement() != ZQMovementMode::None && !ZQEntryPauseView::Visible &&
               !ZQUnifiedTouchModeManager::EndingActive();
  SetActive(entryGameplay, shown);
  // Hidden controls count as having no panel open, so their children are switched back on and are
  // ready when the parent returns. The arrows below ask CurrentPanelMode afresh, since their
  // hiding does not depend on shown.
  int mode = shown ? CurrentPanelMode() : kNone;
  if (!entryJoystickZone)
    for (const auto& child : entryGameplay->children())
      if (child->name() == "Joystick Zone") entryJoystickZone = child.get();
  SetActive(entryJoystickZone, shown && mode == kNone && ZQTouchModeConfig::Movement() == ZQMovementMode::Joystick);
  // The d-pad arrows make room for an open panel as the joystick does: they would lie over
  // its bottom left corner. Their active state stays the touch-mode manager's; a group hides them.
  const bool dpadShown = CurrentPanelMode() == kNone;
  // Several arrows change in the same pass, but releasing everything once is enough.
  bool released = false;
  for (const auto& child : gameplayPanel->children()) {
    auto* b = child->GetComponent<ZQTouchButton>();
    if (!b || !b->allowDpadChord) continue;
    auto* group = child->GetComponent<eng::ui::CanvasGroup>();
    if (!group) group = child->AddComponent<eng::ui::CanvasGroup>();
    // blocksRaycasts doubles as the memory of the last state, so the release and the writes below
    // happen on a change and not every frame.
    if (group->blocksRaycasts == dpadShown) continue;
    if (!dpadShown && !released) {
      ZQUnifiedTouchModeManager::ReleaseEverything();  // a finger on an arrow lets go of its key
      released = true;
    }
    group->alpha = dpadShown ? 1.0f : 0.0f;
    group->interactable = group->blocksRaycasts = dpadShown;
  }
  // The children are set when the mode changes. Going from kNone to kTrade leaves Pause, Health
  // and Inventory on; going back turns all of them on again. The joystick zone is left out because
  // its state was already set above, by its own rule.
  if (mode == entryHideMode) return;
  entryHideMode = mode;
  for (const auto& child : entryGameplay->children())
    if (child.get() != entryJoystickZone) SetActive(child.get(), KeepEntryControl(child->name(), mode));
}

void ZQMobileControls::UpdateGameplayPanel() {
  // Only a touch screen gets the controls; a touch seen on any device counts.
  SetActive(gameplayPanel, lastGameScene && eng::Input::touchSupported());
}

void ZQMobileControls::OnSceneLoaded(const std::string& scene) {
  // The answer is kept because Update evaluates the panel again each frame: touch support may be
  // reported later than the scene load.
  lastGameScene = scene == WorldGeneration::kGameScene;
  UpdateGameplayPanel();
  RefreshLabels(true);
}

void ZQMobileControls::Awake() {
  // A duplicate leaves before it builds or registers anything, so its listener id stays -1 and its
  // OnDestroy does not touch the first one's listener or pointer.
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  BuildCanvas();
  // The callback holds a handle instead of this, so a call that comes after the component is gone
  // finds null and does nothing.
  eng::Handle<ZQMobileControls> self(this);
  sceneListener_ = eng::Engine::current().AddSceneLoadedListener([self](const std::string& s, eng::LoadSceneMode) {
    if (ZQMobileControls* c = self.get()) c->OnSceneLoaded(s);
  });
  // The listener hears of later loads, so the scene already running is handled here. The canvas
  // must be built by now, since the handler switches the panel and fills the labels.
  eng::Scene* active = eng::Engine::current().activeScene();
  OnSceneLoaded(active ? active->name() : "");
}

void ZQMobileControls::Update() {
  UpdateGameplayPanel();
  ApplySafeArea(false);
  RefreshLabels(false);
  // Reads entryHideMode as the previous frame's UpdateEntryControls left it, as that step runs
  // after this one.
  UpdateStockSpeedControls();
  UpdateEntryControls();
  if (gameplayGroup && gameplayGroup->alpha != ZQTouchModeConfig::ControlOpacity())
    gameplayGroup->alpha = ZQTouchModeConfig::ControlOpacity();
}

void ZQMobileControls::OnDestroy() {
  // During shutdown the engine may already be gone, and then there is no list left to remove the
  // listener from.
  if (sceneListener_ >= 0 && eng::Engine::currentOrNull())
    eng::Engine::current().RemoveSceneLoadedListener(sceneListener_);
  if (instance == this) instance = nullptr;
}
