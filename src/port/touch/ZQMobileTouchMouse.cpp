/*
 * Turns one finger at a time into a mouse position and virtual key presses in ZQInput. Each update
 * lets go of a due tap pulse, then either looks for a new touch to adopt or feeds the tracked
 * finger into its gesture, which closes through the gameplay or the minigame finish. The gesture
 * records the keys it holds so that cancelling can release them. A tap's short press outlives its
 * gesture and is tracked apart, so scene loads, loss of focus and destruction have to drop both.
 */
#include "port/touch/ZQMobileTouchMouse.h"

#include <algorithm>
#include <cmath>

#include "body/BodyServices.h"
#include "core/KeyBinds.h"
#include "core/ZQGameplayUiInputGuard.h"
#include "core/ZQInput.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiScrollRect.h"
#include "engine/ui/UiSelectable.h"
#include "items/InvButton.h"
#include "minigames/MinigameBase.h"
#include "port/touch/ZQMobileMinigameInput.h"
#include "port/touch/ZQEntryJoystick.h"
#include "port/touch/ZQEntryPauseView.h"
#include "port/touch/ZQEntryPressVisual.h"
#include "port/touch/ZQSpeedControls.h"
#include "port/touch/ZQThrowTouchButton.h"
#include "port/touch/ZQTouchButton.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "port/touch/ZQVirtualJoystickControl.h"
#include "world/WorldGeneration.h"

ZQMobileTouchMouse* ZQMobileTouchMouse::instance = nullptr;

namespace {
// Initialised for its side effect: it registers a reset that clears the instance pointer, which
// Awake would otherwise take for a living twin.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQMobileTouchMouse", [] { ZQMobileTouchMouse::instance = nullptr; });
  return true;
}();

// Unscaled, so the long-press and double-tap windows last the same real time when game time is
// slowed or stopped.
float Now() { return eng::Time::unscaledTime(); }
int64_t FrameNow() { return eng::Time::frameCount(); }
float Distance(eng::Vector2 a, eng::Vector2 b) {
  eng::Vector2 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y);
}
void Haptic(const char* cue) { body_services::Haptic(cue); }
// The press cue of a control names its key, so the attack bind gives the attack cue.
void PressHaptic(int key) { body_services::Haptic("ControlPressed", {static_cast<float>(key)}); }
bool InGameScene() {
  eng::Scene* s = eng::Engine::current().activeScene();
  return s && s->name() == WorldGeneration::kGameScene;
}
}  // namespace

// At 400 dpi this gives 36 pixels; below about 311 dpi the lower bound of 28 holds, and above
// about 644 the upper bound of 58.
float ZQMobileTouchMouse::DragThreshold() {
  float dpi = eng::Screen::dpi();
  if (dpi > 0 && std::isfinite(dpi)) return std::clamp(dpi * 0.09f, 28.0f, 58.0f);
  return 34;
}

// A lookup that throws and one that returns 0 both fall through to the mouse default, so callers
// need no handling for an unbound action.
int ZQMobileTouchMouse::ConfiguredBind(const char* action) {
  int k = 0;
  try {
    k = KeyBinds::GetBind(action);
  } catch (...) {
    k = 0;
  }
  if (k) return k;
  return std::string_view(action) == "attack" ? eng::ToInt(eng::KeyCode::Mouse0) : eng::ToInt(eng::KeyCode::Mouse1);
}

bool ZQMobileTouchMouse::MinigameOpen() { return MinigameBase::main && MinigameBase::main->currentMinigame; }

// The short circuit matters: both pointers are known to be set before IsKeypad is called.
bool ZQMobileTouchMouse::KeypadMinigameOpen() {
  return MinigameOpen() && MinigameBase::main->currentMinigame->IsKeypad();
}

// Asks the cheap geometric checks first and raycasts the UI only if they pass. Without an event
// system there is no UI to hit, so the touch is accepted.
bool ZQMobileTouchMouse::RejectTouch(eng::Vector2 p, int fingerId, bool minigameOpen) {
  if (ZQTouchModeConfig::Movement() == ZQMovementMode::Joystick && ZQVirtualJoystickControl::ContainsScreenPoint(p))
    return true;
  if (ZQGameplayUiInputGuard::ShouldBlockScreenPoint(p)) return true;
  eng::ui::EventSystem* es = eng::ui::EventSystem::current();
  if (!es) return false;
  cachedPointerEventData = eng::ui::PointerEventData{};
  cachedPointerEventData.pointerId = fingerId;
  cachedPointerEventData.position = p;
  cachedPointerEventData.isTouch = true;
  raycastResults.clear();
  es->RaycastAll(cachedPointerEventData, raycastResults);
  // This pass has to cover the whole hit list before the next one. Outside a minigame an inventory
  // button among the hits accepts the touch even if a Selectable is hit too, which the second loop
  // would reject.
  if (!minigameOpen)
    for (const auto& hit : raycastResults)
      if (hit.gameObject && hit.gameObject->GetComponentInParent<InvButton>()) return false;
  // A control anywhere in the list rejects the touch, not just the topmost hit, and the parent
  // search lets a child graphic stand for its control.
  for (const auto& hit : raycastResults) {
    eng::GameObject* go = hit.gameObject;
    if (!go) continue;
    if (go->GetComponentInParent<ZQTouchButton>() || go->GetComponentInParent<ZQThrowTouchButton>() ||
        go->GetComponentInParent<ZQSpeedTouchButton>() || go->GetComponentInParent<ZQSpeedMenuToggle>() ||
        go->GetComponentInParent<ZQEntryPressVisual>() || go->GetComponentInParent<ZQEntryJoystick>() ||
        go->GetComponentInParent<ZQEntryPauseView>() || go->GetComponentInParent<eng::ui::Selectable>() ||
        go->GetComponentInParent<eng::ui::ScrollRect>())
      return true;
  }
  return false;
}

// Harmless with no pulse pending, so the cancel paths can call it unconditionally.
void ZQMobileTouchMouse::ReleasePulse() {
  if (pulseKey != kNoKey) ZQInput::SetVirtualKey(pulseKey, false);
  pulseKey = kNoKey;
  pulseReleaseFrame = -1;
}

// Only one pulse key is remembered, so the earlier one is let go first or it would stay down. A
// pulse pressed in frame 100 is due in frame 102, when Update releases it.
void ZQMobileTouchMouse::PressPulse(int key) {
  ReleasePulse();
  ZQInput::SetVirtualKey(key, true);
  pulseKey = key;
  pulseReleaseFrame = FrameNow() + 2;
}

// Ends the gesture without a tap or a haptic. The reset comes last because g refers into the
// optional.
void ZQMobileTouchMouse::CancelGesture() {
  if (!activeGesture) return;
  Gesture& g = *activeGesture;
  if (g.minigameMode) ZQMobileMinigameInput::Cancel();
  if (g.interactKey != kNoKey) ZQInput::SetVirtualKey(g.interactKey, false);
  if (g.attackKey != kNoKey) ZQInput::SetVirtualKey(g.attackKey, false);
  if (g.minigameMode) ZQInput::EndUiPointer(g.fingerId);
  activeGesture.reset();
}

// Adopts the first acceptable touch in its Began phase. A finger that was rejected, or that landed
// during another gesture, is not picked up later, because its phase has moved on.
void ZQMobileTouchMouse::TryBeginGesture() {
  bool minigame = MinigameOpen();
  for (const eng::Touch& t : eng::Input::touches()) {
    if (t.phase != eng::TouchPhase::Began) continue;
    if (RejectTouch(t.position, t.fingerId, minigame)) continue;
    Gesture g;
    g.fingerId = t.fingerId;
    g.startPosition = g.currentPosition = t.position;
    g.startTime = Now();
    g.minigameMode = minigame;
    activeGesture = g;
    if (minigame) {
      ZQInput::BeginUiPointer(t.fingerId);
      ZQInput::SetVirtualMousePosition(t.position);
      ZQMobileMinigameInput::Begin(t.fingerId, t.position);
      if (!KeypadMinigameOpen()) PressHaptic(ConfiguredBind("attack"));
    } else {
      ZQInput::SetVirtualMousePosition(t.position);
      // Measured from the end of the last tap to the start of this one. At 400 dpi the second tap
      // may land up to 108 pixels away.
      if (Now() - lastTapEndTime <= DoubleTapWindowSeconds &&
          Distance(t.position, lastTapPosition) <= 3 * DragThreshold()) {
        lastTapEndTime = -10;  // a third tap starts no chain
        // The first tap's pulse may still be pending; coming due during the hold, it would release
        // the very key being held.
        ReleasePulse();
        // The local g was already copied into activeGesture, so the hold has to be written to the
        // stored gesture.
        Gesture& a = *activeGesture;
        a.attackHold = true;
        a.attackKey = ConfiguredBind("attack");
        ZQInput::SetVirtualKey(a.attackKey, true);
        PressHaptic(a.attackKey);
      }
    }
    return;  // one gesture at a time
  }
}

// Advances the tracked finger. Movement keeps the greatest distance from the start, so a finger
// that returns to where it began still counts as dragged.
void ZQMobileTouchMouse::ProcessGesture(const eng::Touch& t) {
  Gesture& g = *activeGesture;
  g.currentPosition = t.position;
  g.movement = std::max(g.movement, Distance(t.position, g.startPosition));
  if (t.phase == eng::TouchPhase::Canceled) {
    CancelGesture();
    return;
  }
  bool ended = t.phase == eng::TouchPhase::Ended;
  if (g.minigameMode) {
    ZQInput::SetVirtualMousePosition(t.position);
    ZQMobileMinigameInput::Move(g.fingerId, t.position);
    // A minigame that closes under a resting finger ends the gesture too, so that finger does not
    // carry on as a gameplay touch.
    if (ended || !MinigameOpen()) FinishMinigame(t.position);
    return;
  }
  if (ended) {
    FinishGameplay(t.position);
    return;
  }
  // An attack hold skips the long-press test, so holding longer never turns it into an
  // interaction; the cursor just follows the finger.
  if (!g.attackHold) {
    float held = Now() - g.startTime;
    // With a 36-pixel threshold, a finger 40 pixels away starts the interaction at 0.075 s, a
    // still one at 0.3 s. One lifted before either finishes as a tap, however far it moved.
    if (!g.interactActive &&
        (held >= LongPressSeconds || (held >= DragActivationSeconds && g.movement >= DragThreshold()))) {
      g.interactActive = true;
      g.interactKey = ConfiguredBind("iteminteract");
      // Started in frame 50, the cursor reports the start point in frames 50 and 51 and jumps to
      // the finger in 52, so the press lands on what was first touched.
      g.freezeThroughFrame = FrameNow() + StartPointFreezeFrames;
      ZQInput::SetVirtualMousePosition(g.startPosition);
      ZQInput::SetVirtualKey(g.interactKey, true);
      PressHaptic(g.interactKey);
    }
    if (g.interactActive) {
      ZQInput::SetVirtualMousePosition(FrameNow() <= g.freezeThroughFrame ? g.startPosition : g.currentPosition);
      return;
    }
  }
  ZQInput::SetVirtualMousePosition(g.currentPosition);
}

// Works on a copy because the reset destroys the stored gesture, whose keys still have to be
// released.
void ZQMobileTouchMouse::FinishGameplay(eng::Vector2 at) {
  Gesture g = *activeGesture;
  activeGesture.reset();
  ZQInput::SetVirtualMousePosition(at);
  if (g.attackHold) {
    ZQInput::SetVirtualKey(g.attackKey, false);
    Haptic("UiTick");
  } else if (g.interactActive) {
    ZQInput::SetVirtualKey(g.interactKey, false);
    Haptic("UiTick");
  } else {
    // Neither hold began, so this was a tap. Its time and place are kept for the next touch to
    // test for a double tap.
    int key = ConfiguredBind("attack");
    PressPulse(key);
    lastTapEndTime = Now();
    lastTapPosition = at;
    // Rapid taps all attack, but their haptics are kept at least 0.075 s apart.
    if (Now() >= nextAttackHapticAt) {
      nextAttackHapticAt = Now() + kTapHapticSpacing;
      PressHaptic(key);
    }
  }
}

void ZQMobileTouchMouse::FinishMinigame(eng::Vector2 at) {
  int finger = activeGesture->fingerId;
  activeGesture.reset();
  ZQInput::SetVirtualMousePosition(at);
  ZQMobileMinigameInput::End(finger, at);
  ZQInput::EndUiPointer(finger);
}

// The pulse is released before the scene check, so a key pressed by a tap also comes up after
// leaving the game scene.
void ZQMobileTouchMouse::Update() {
  if (pulseKey != kNoKey && FrameNow() >= pulseReleaseFrame) ReleasePulse();
  if (!InGameScene()) {
    CancelGesture();
    return;
  }
  if (!activeGesture) {
    TryBeginGesture();
  } else {
    const eng::Touch* found = nullptr;
    for (const eng::Touch& t : eng::Input::touches())
      if (t.fingerId == activeGesture->fingerId) found = &t;
    // A finger that vanished from the list without an end phase is cancelled, so its keys come up
    // and no tap is made.
    if (found) ProcessGesture(*found);
    else CancelGesture();
  }
  // Independent of the single gesture: a finger adopted just above is queued here as well, and
  // further fingers can type while it is tracked.
  if (KeypadMinigameOpen())
    for (const eng::Touch& t : eng::Input::touches())
      if (t.phase == eng::TouchPhase::Began && !RejectTouch(t.position, t.fingerId, true))
        ZQMobileMinigameInput::QueueKeypadTap(t.position);
}

void ZQMobileTouchMouse::Install() {
  if (!eng::Engine::FindObjectsOfType<ZQMobileTouchMouse>(true).empty()) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQMobileTouchMouse>();
}

void ZQMobileTouchMouse::Awake() {
  // A duplicate leaves before adding a listener, so its sceneListener_ stays -1 and OnDestroy has
  // nothing to remove.
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
  raycastResults.reserve(24);
  eng::Engine::current().DontDestroyOnLoad(gameObject());
  // The handle is checked on each scene load, so the callback does nothing once the component is
  // gone.
  eng::Handle<ZQMobileTouchMouse> self(this);
  sceneListener_ = eng::Engine::current().AddSceneLoadedListener([self](const std::string&, eng::LoadSceneMode) {
    if (ZQMobileTouchMouse* m = self.get()) {
      m->CancelGesture();
      m->ReleasePulse();
    }
  });
}

// The finger's lift may go unreported while the app is in the background, which would leave a key
// held.
void ZQMobileTouchMouse::OnApplicationFocus(bool focused) {
  if (focused) return;
  CancelGesture();
  ReleasePulse();
}

void ZQMobileTouchMouse::OnDestroy() {
  CancelGesture();
  ReleasePulse();
  // At shutdown the engine may be gone before this component, hence the check.
  if (sceneListener_ >= 0 && eng::Engine::currentOrNull())
    eng::Engine::current().RemoveSceneLoadedListener(sceneListener_);
  if (instance == this) instance = nullptr;
}
