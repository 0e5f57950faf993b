/*
 * Zooms the world by dividing the camera's orthographic size, and draws and reads the controls
 * that set the zoom. Touches, mouse events and the automatic zoom move only the target or the
 * slider's deflection; LateUpdate then eases the current zoom towards the target and writes the
 * camera. The native size is the camera's size at zoom 1, and both the zoomed size and the
 * restored one derive from it. The pixel-perfect camera is suspended while zoomed and given back
 * afterwards.
 */
#include "port/touch/ZQMobileZoomController.h"
#include "port/touch/ZQMobileControls.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "body/Body.h"
#include "core/ZQGameplayUiInputGuard.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/gui/GuiSkin.h"
#include "engine/gui/GuiSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "player/PixelPerfectCamera.h"
#include "player/PlayerCamera.h"
#include "port/frontend/ZQSevenSettingsCompatMenu.h"
#include "port/runtime/ZQGraphicsQuality.h"
#include "port/touch/ZQMobileZoomConfig.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "port/touch/ZQUnifiedTouchModeManager.h"
#include "world/WorldGeneration.h"

ZQMobileZoomController* ZQMobileZoomController::instance = nullptr;

namespace {
const bool kReset = [] {
  eng::Statics::RegisterReset("ZQMobileZoomController", [] { ZQMobileZoomController::instance = nullptr; });
  return true;
}();

eng::Vector2 GuiScreen() {
  auto* gui = eng::GuiSystem::active();
  return gui ? gui->screenSize() : eng::Screen::size();
}

// The right and bottom edges are excluded, so two rectangles that share an edge never both claim a
// point.
bool Inside(const eng::Rect& r, float x, float y) { return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height; }

std::string Fmt2(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", static_cast<double>(v));
  return b;
}
}  // namespace

// Sets a deadline that RunAutoZoom compares with the same unscaled clock. A later call replaces
// the earlier deadline, even with a shorter one.
void ZQMobileZoomController::NotifyPodEntry(float seconds) {
  if (instance) instance->podUntil = eng::Time::unscaledTime() + std::clamp(seconds, 0.0f, 15.0f);
}

// Screen points count up from the bottom and the layout counts down from the top, so y is flipped:
// on a 720-high screen 600 becomes 120, inside a panel spanning 93.6 to 128.6.
bool ZQMobileZoomController::ShouldBlockScreenPoint(eng::Vector2 p) {
  if (!instance || !instance->ControlsVisible()) return false;
  return Inside(instance->Layout().area, p.x, GuiScreen().y - p.y);
}

float ZQMobileZoomController::CurrentZoom() { return instance ? instance->current : 1.0f; }

void ZQMobileZoomController::ResetZoom() {
  if (instance) instance->ResetState();
}

void ZQMobileZoomController::Install() {
  (void)kReset;
  if (instance) return;
  eng::GameObject::Create(kObjectName)->AddComponent<ZQMobileZoomController>();
}

// The gate for all zooming: a living body in a finished world in the game scene. Callers rely on
// it having checked PlayerCamera::main.
bool ZQMobileZoomController::Ready() {
  if (!ZQMobileZoomConfig::Enabled()) return false;
  PlayerCamera* cam = PlayerCamera::main;
  if (!cam || !cam->body || !cam->body->alive()) return false;
  WorldGeneration* w = WorldGeneration::world;
  if (!w || !w->worldExists() || w->generatingWorld) return false;
  auto* scene = eng::Engine::current().activeScene();
  return scene && scene->name() == "SampleScene";
}

bool ZQMobileZoomController::ControlsVisible() const {
  if (!Ready() || ZQSevenSettingsCompatMenu::IsOpen() || ZQUnifiedTouchModeManager::EndingActive()) return false;
  if (ZQTouchModeConfig::Movement() == ZQMovementMode::None) return false;
  // Like the on-screen controls, only a touch screen gets them: a desktop with
  // a mouse and keyboard zooms nothing and sees no bar over the run.
  if (!eng::Input::touchSupported()) return false;
  // Not null here, since Ready() has passed.
  PlayerCamera* cam = PlayerCamera::main;
  if (cam->brightnessPanel && cam->brightnessPanel->activeInHierarchy()) return false;
  // An open panel, minigame or inventory ring covers the world there is to zoom, and the bar
  // would lie over its top (the health panel's copy of the body's line, the ring's top cells and
  // the line said over them): it makes room as the entry controls do.
  return ZQMobileControls::CurrentPanelMode() == ZQMobileControls::kNone && !cam->radialOpen;
}

// Computes the rectangles anew on each call, so drawing, hit tests and blocking agree. On a 1280
// by 720 screen with no insets and both controls shown, the panel starts at 514 and is 252 wide,
// minus starts at 518, the slider at 561 (137 wide) and plus at 702.
ZQMobileZoomController::Controls ZQMobileZoomController::Layout() const {
  Controls c;
  const eng::Vector2 screen = GuiScreen();
  const float H = screen.y;
  const eng::Rect safe = eng::Screen::safeArea();
  const int iface = ZQMobileZoomConfig::Interface();
  const float s = std::clamp(H / 720.0f, 0.75f, 1.6f);
  c.scale = s;
  c.buttons = iface == 1 || iface == 2;
  c.bar = iface == 0 || iface == 2;
  c.compact = iface == 3;
  float W = s * (c.compact ? 54.0f : (c.bar && c.buttons ? 252.0f : 180.0f));
  // Shrinks the panel to a narrow safe area, but not below 54, the unscaled compact width.
  W = std::min(W, std::max(safe.width - 20, 54.0f));
  float X = safe.x + safe.width * 0.5f - W * 0.5f;
  X = std::min(std::max(X, safe.x + 10), safe.x + safe.width - W - 10);
  // The safe area is measured from the bottom, so its top inset is what remains above it. At
  // height 720 an inset of 80 puts the panel at 106; with none, the 13% line at 93.6 wins.
  const float safeTopGui = H - (safe.y + safe.height);
  const float Y = std::max(safeTopGui + 26 * s, 0.13f * H);
  const float h = 35 * s;
  c.area = {X, Y, W, h};
  // The compact form is all slider: both flags are cleared so that touch handling and drawing skip
  // the buttons and the wide bar.
  if (c.compact) {
    c.slider = {X + 3, Y + 2, W - 6, h - 4};
    c.buttons = c.bar = false;
    return c;
  }
  float barStart = X + 4;
  if (c.buttons) {
    c.minus = {X + 4, Y + 2, h, h - 4};
    barStart = X + 4 + 39 * s;
  }
  const float barLength = (c.buttons ? 145.0f : 126.0f) * s;
  if (c.bar) c.slider = {barStart + 4, Y + 4, barLength - 8, h - 8};
  if (c.buttons) c.plus = {c.bar ? barStart + barLength : barStart, Y + 2, h, h - 4};
  return c;
}

// Freeform steps add to the target, not the eased value, so three quick presses of 0.1 from 1
// reach 1.3 even while the camera lags. Stepping during the automatic zoom marks the choice as the
// player's, which RunAutoZoom then leaves alone.
void ZQMobileZoomController::StepZoom(int d) {
  float t;
  if (ZQMobileZoomConfig::Style() == 1) {
    t = target + ZQMobileZoomConfig::Step() * static_cast<float>(d);
  } else {
    presetIndex = std::clamp(presetIndex + d, 0, ZQMobileZoomConfig::Count() - 1);
    t = ZQMobileZoomConfig::Preset(presetIndex);
  }
  target = std::clamp(t, 1.0f, ZQMobileZoomConfig::Max());
  if (macroActive) manualOverride = true;
}

// Has two meanings: in freeform or compact mode the position sets a rate that LateUpdate applies
// while held; otherwise it picks a preset directly.
void ZQMobileZoomController::SelectBySlider(float x, const Controls& c) {
  const eng::Rect& r = c.slider;
  if (ZQMobileZoomConfig::Style() == 1 || c.compact) {
    sliderHeld = true;
    const float half = r.width * 0.5f;
    const float u = half > 0 ? std::clamp((x - (r.x + half)) / half, -1.0f, 1.0f) : 0.0f;
    // The middle 13% is a dead zone. Subtracting it before the power makes the rate grow from zero
    // at its edge: half deflection gives ((0.5 - 0.13) / 0.87)^1.5, about 0.28, with the sign of
    // the side.
    relativeInput = std::fabs(u) < 0.13f ? 0.0f : std::copysign(std::pow((std::fabs(u) - 0.13f) / 0.87f, 1.5f), u);
    return;
  }
  const float mx = ZQMobileZoomConfig::Max();
  const float t = r.width > 0 ? std::clamp((x - r.x) / r.width, 0.0f, 1.0f) : 0.0f;
  // Maps the bar to 1..maximum and snaps to the nearest preset. With a maximum of 3, a touch at
  // 70% asks for 2.4 and gets the default preset 2.5. The strict comparison below keeps the lowest
  // index among equal presets.
  const float wanted = 1 + (mx - 1) * t;
  int best = 0;
  float bestDist = 1e30f;
  for (int i = 0; i < ZQMobileZoomConfig::Count(); ++i) {
    const float dist = std::fabs(ZQMobileZoomConfig::Preset(i) - wanted);
    if (dist < bestDist) {
      bestDist = dist;
      best = i;
    }
  }
  presetIndex = best;
  target = std::clamp(ZQMobileZoomConfig::Preset(best), 1.0f, mx);
  if (macroActive) manualOverride = true;
}

// Pairs with the BeginUiPointer in HandleTouches and also stops a slider held by the mouse. The
// guard's pointer cache is dropped because the finger's ownership changed.
void ZQMobileZoomController::ReleaseFinger() {
  if (touchFinger >= 0) ZQInput::EndUiPointer(touchFinger);
  sliderHeld = false;
  touchFinger = -1;
  relativeInput = 0;
  ZQGameplayUiInputGuard::InvalidatePointerCache();
}

// Follows one finger from its landing in the panel until it lifts. Other fingers are skipped while
// it is held.
void ZQMobileZoomController::HandleTouches(const Controls& c) {
  const float H = GuiScreen().y;
  bool seen = false;
  for (const auto& t : eng::Input::touches()) {
    const float x = t.position.x, y = H - t.position.y;
    if (touchFinger < 0 && t.phase == eng::TouchPhase::Began && Inside(c.area, x, y)) {
      touchFinger = t.fingerId;
      // The action is fixed at touch-down: a finger that lands on a button never drags the slider,
      // and one that lands elsewhere never presses a button.
      touchAction = c.buttons && Inside(c.minus, x, y) ? -1 : (c.buttons && Inside(c.plus, x, y) ? 1 : 0);
      ZQInput::BeginUiPointer(t.fingerId);
      ZQGameplayUiInputGuard::InvalidatePointerCache();
    }
    if (t.fingerId != touchFinger) continue;
    seen = true;
    if (t.phase == eng::TouchPhase::Ended || t.phase == eng::TouchPhase::Canceled) {
      // A button acts on release and only if the finger is still over it, so sliding off abandons
      // the press.
      if (t.phase == eng::TouchPhase::Ended && touchAction != 0 &&
          Inside(touchAction < 0 ? c.minus : c.plus, x, y))
        StepZoom(touchAction);
      ReleaseFinger();
      return;
    }
    // There is no area test here, so a drag may leave the panel; SelectBySlider clamps its
    // position.
    if (touchAction == 0 && (c.bar || c.compact)) SelectBySlider(x, c);
  }
  // The finger left the list without an end phase; without this it would block the next one from
  // being claimed.
  if (touchFinger >= 0 && !seen) ReleaseFinger();
}

// Acts on the change of wanted against macroActive. At a target of 2.5, opening the crafting panel
// saves 2.5 and sets 1.5, and closing it brings 2.5 back. If the player zooms in between, the
// override keeps their value during the macro and after it.
void ZQMobileZoomController::RunAutoZoom() {
  PlayerCamera* cam = PlayerCamera::main;
  const bool wanted = (cam && ((cam->craftingPanel && cam->craftingPanel->activeInHierarchy()) ||
                               (cam->containerMenu && cam->containerMenu->activeInHierarchy()))) ||
                      eng::Time::unscaledTime() < podUntil;
  const float macro = std::min(ZQMobileZoomConfig::Max(), 1.5f);
  if (wanted && !macroActive) {
    manualOverride = false;
    macroPrevious = target;
    target = macro;
  } else if (wanted) {
    if (!manualOverride) target = macro;
  } else if (macroActive) {
    if (!manualOverride) target = std::clamp(macroPrevious, 1.0f, ZQMobileZoomConfig::Max());
    manualOverride = false;
  }
  macroActive = wanted;
}

// Adrenaline and pain add, then sleep and low stamina scale the sum. Adrenaline 50 and pain 50
// give 1 + 0.25 + 0.15 = 1.4; asleep that becomes 0.84.
float ZQMobileZoomController::SpeedMultiplier() const {
  PlayerCamera* cam = PlayerCamera::main;
  Body* b = cam ? cam->body : nullptr;
  if (!b) return 1;
  float m = 1;
  m += b->curAdrenaline < 0 ? 0.0f : 0.5f * std::min(b->curAdrenaline / 100.0f, 1.0f);
  m += b->averagePain < 0 ? 0.0f : 0.3f * std::min(b->averagePain / 100.0f, 1.0f);
  if (b->sleeping) m *= 0.6f;
  if (b->stamina < 25) m *= 0.75f;
  return std::clamp(m, 0.4f, 2.0f);
}

void ZQMobileZoomController::Bind(eng::Camera* cam) {
  // Must come before the fields change: it gives the previous camera its own native size, which
  // would otherwise be written to the new one.
  RestoreCamera();
  worldCamera = cam;
  pixelCamera = cam->GetComponent<PixelPerfectCamera>();
  nativeSize = cam->orthographicSize;
}

void ZQMobileZoomController::RestoreCamera() {
  if (worldCamera && nativeSize > 0) worldCamera->orthographicSize = nativeSize;
  // Only a pixel camera marked as suspended is enabled again, and not in low-spec mode, where it
  // is to stay under ZQGraphicsQuality.
  if (pixelCameraSuspended && pixelCamera && !ZQGraphicsQuality::LowSpec()) pixelCamera->SetEnabled(true);
  pixelCameraSuspended = false;
}

void ZQMobileZoomController::ApplyZoom() {
  if (!worldCamera) return;
  // In low-spec mode the flag records that the pixel camera had been in use, so a restore after
  // leaving that mode can enable it.
  if (ZQGraphicsQuality::LowSpec() && pixelCamera) {
    if (pixelCamera->enabled() || ZQGraphicsQuality::WasPixelCameraSuspended(pixelCamera)) pixelCameraSuspended = true;
    ZQGraphicsQuality::ApplyPixelCameraQuality(worldCamera, true);
  }
  // Tests both values so the pixel camera stays off through the whole ease, on the way in from 1
  // and on the way back. A native size of 10 at zoom 2 is written as 5.
  if (current > 1.0005f || target > 1.0005f) {
    if (pixelCamera && pixelCamera->enabled()) {
      pixelCamera->SetEnabled(false);
      pixelCameraSuspended = true;
    }
    worldCamera->orthographicSize = nativeSize / std::max(current, 1.0f);
    return;
  }
  worldCamera->orthographicSize = nativeSize / std::max(current, 1.0f);
  RestoreCamera();
}

// The restore comes first because it needs the camera pointers and native size cleared below. The
// null camera makes the next LateUpdate bind and measure afresh.
void ZQMobileZoomController::ResetState() {
  RestoreCamera();
  ReleaseFinger();
  worldCamera = nullptr;
  pixelCamera = nullptr;
  macroActive = manualOverride = false;
  macroPrevious = 1;
  target = 1;
  presetIndex = 0;
  nativeSize = -1;
  current = 1;
  podUntil = 0;
}

void ZQMobileZoomController::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  auto& e = eng::Engine::current();
  e.DontDestroyOnLoad(gameObject());
  // The callback captures this directly, so OnDestroy has to remove it.
  sceneListener_ = e.AddSceneLoadedListener([this](const std::string&, eng::LoadSceneMode) {
    // The old scene's camera is gone: forget it without touching it.
    worldCamera = nullptr;
    pixelCamera = nullptr;
    pixelCameraSuspended = false;
    ResetState();
  });
  ZQGameplayUiInputGuard::overlays.zoomControls = [](eng::Vector2 p) { return ShouldBlockScreenPoint(p); };
}

void ZQMobileZoomController::OnDestroy() {
  // A duplicate destroyed by Awake never registered anything, and must not clear the hook or the
  // pointer of the real instance.
  if (instance != this) return;
  if (auto* e = eng::Engine::currentOrNull()) e->RemoveSceneLoadedListener(sceneListener_);
  ZQGameplayUiInputGuard::overlays.zoomControls = nullptr;
  instance = nullptr;
}

// A lift during the pause may go unreported, so the finger is let go; the zoom itself is kept.
void ZQMobileZoomController::OnApplicationPause(bool paused) {
  if (paused) ReleaseFinger();
}

void ZQMobileZoomController::LateUpdate() {
  if (!Ready()) {
    // Resets only when there is a zoom to undo or a finger to release, so the idle frames that
    // follow do nothing.
    if (worldCamera && (current != 1 || touchFinger >= 0)) ResetState();
    return;
  }
  eng::Camera* cam = eng::Camera::main();
  if (!cam || !cam->orthographic) return;
  if (cam != worldCamera) Bind(cam);
  if (nativeSize <= 0.01f) nativeSize = cam->orthographicSize;
  // A size that differs from the last written one by more than the tolerance was set elsewhere and
  // becomes the new base. With native 10 at zoom 2, 5 is expected within 0.2; finding 8 makes the
  // native size 16.
  const float expected = nativeSize / std::max(current, 1.0f);
  if (std::fabs(cam->orthographicSize - expected) > std::max(0.04f * expected, 0.05f))
    nativeSize = cam->orthographicSize * std::max(current, 1.0f);
  const Controls c = Layout();
  // Hidden controls give up their finger, while the easing below carries on.
  if (ControlsVisible()) HandleTouches(c);
  else if (touchFinger >= 0) ReleaseFinger();
  if (ZQMobileZoomConfig::AutoMacros()) RunAutoZoom();
  else macroActive = manualOverride = false;
  const float mx = ZQMobileZoomConfig::Max();
  const float dt = eng::Time::unscaledDeltaTime();
  if (sliderHeld) {
    // Full deflection with a step of 0.1 moves the target by 0.8 per second, whatever the frame
    // rate.
    target = std::clamp(target + relativeInput * ZQMobileZoomConfig::Step() * dt * 8, 1.0f, mx);
    if (macroActive && relativeInput != 0) manualOverride = true;
  }
  const float configured = ZQMobileZoomConfig::Speed();
  const float speed = configured * (ZQMobileZoomConfig::Dynamic() ? SpeedMultiplier() : 1.0f);
  // Exponential easing, so the pace does not depend on the frame rate. At speed 0.42 and 60 frames
  // a second each frame closes about 12% of the gap; a configured speed of 1 closes it at once.
  const float k = configured >= 0.999f ? 1.0f : 1.0f - std::exp(-18.0f * std::max(speed, 0.05f) * dt);
  current += std::clamp(k, 0.0f, 1.0f) * (std::clamp(target, 1.0f, mx) - current);
  // Easing alone only approaches the target. The snap finishes it, so a return to 1 ends on
  // exactly the native size.
  if (std::fabs(current - target) <= 0.0005f) current = target;
  ApplyZoom();
}

// The mouse's way to the rate slider. The touchFinger checks keep mouse events from moving or
// ending a hold that belongs to a finger.
void ZQMobileZoomController::RelativeSlider(const eng::Rect& r) {
  const eng::Event* ev = eng::Event::current();
  if (ev && eng::GUI::enabled()) {
    const eng::Vector2 m = ev->mousePosition;
    const bool in = Inside(r, m.x, m.y);
    Controls c = Layout();
    c.slider = r;
    if (ev->type == eng::EventType::MouseDown && in) {
      sliderHeld = true;
      SelectBySlider(m.x, c);
      // Consumes the event so that no control drawn later reacts to it.
      eng::Event::current()->Use();
    } else if (ev->type == eng::EventType::MouseUp && sliderHeld && touchFinger < 0) {
      sliderHeld = false;
      relativeInput = 0;
    } else if (ev->type == eng::EventType::MouseDrag && sliderHeld && touchFinger < 0) {
      SelectBySlider(m.x, c);
      eng::Event::current()->Use();
    }
  }
  eng::GUI::Box(r, std::string("‹   ") + (sliderHeld ? "●" : "•") + "   ›", buttonStyle);
}

void ZQMobileZoomController::OnGUI() {
  if (!ControlsVisible()) return;
  eng::GUI::SetDepth(kGuiDepth);
  // The styles are copied from the skin once, on the first visible draw, so a later skin change
  // does not reach them.
  if (!stylesReady) {
    stylesReady = true;
    const eng::GUISkin* skin = eng::GUI::skin();
    boxStyle = skin->box;
    boxStyle.alignment = eng::TextAnchor::MiddleCenter;
    boxStyle.fontSize = 15;
    buttonStyle = skin->button;
    buttonStyle.fontSize = 18;
    buttonStyle.alignment = eng::TextAnchor::MiddleCenter;
    textStyle = skin->label;
    textStyle.alignment = eng::TextAnchor::MiddleCenter;
    textStyle.fontSize = 14;
    textStyle.fontStyle = eng::FontStyle::Bold;
  }
  const Controls c = Layout();
  eng::GUI::Box(c.area, "", boxStyle);
  const bool wasEnabled = eng::GUI::enabled();
  // Touches are handled in LateUpdate; switching the widgets off while one is down keeps it from
  // acting a second time as a mouse event.
  eng::GUI::SetEnabled(wasEnabled && eng::Input::touchCount() == 0);
  if (c.compact) {
    RelativeSlider(c.slider);
  } else {
    if (c.buttons && eng::GUI::Button(c.minus, "−", buttonStyle)) StepZoom(-1);
    if (c.bar) {
      if (ZQMobileZoomConfig::Style() == 1) {
        RelativeSlider(c.slider);
      } else {
        const float mx = ZQMobileZoomConfig::Max();
        const float v = eng::GUI::HorizontalSlider(c.slider, target, 1.0f, mx);
        // The widget returns its input value unless moved, so the tolerance filters out rounding.
        // A real change is turned back into an x position, which lets SelectBySlider snap it to a
        // preset.
        if (std::fabs(v - target) > 1e-6f * std::max(std::fabs(v), std::fabs(target)))
          SelectBySlider(c.slider.x + c.slider.width * (v - 1) / (mx - 1), c);
      }
    }
    if (c.buttons && eng::GUI::Button(c.plus, "+", buttonStyle)) StepZoom(1);
  }
  // Puts the flag back for GUI code that draws after this.
  eng::GUI::SetEnabled(wasEnabled);
  // The caption's font does not scale: its line, 25 px in the fallback fonts of Korean,
  // Chinese and Japanese, needs that height on a small screen too.
  const float captionH = std::max(28 * c.scale, 28.0f);
  // Shows the eased zoom rather than the target, so the number runs along with the picture.
  eng::GUI::Label({c.area.x, c.area.y - captionH - 2 * c.scale, c.area.width, captionH}, "ZOOM " + Fmt2(current) + "×",
                  textStyle);
}
