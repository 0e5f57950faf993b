/*
 * Polls the raw touches and turns them into relative cursor motion, clicks, drags and a key held
 * by a second finger. Update ends a due pulse, then looks after the second finger, then begins,
 * moves or finishes the primary one, whose id is in fingerId (negative when idle). The cursor
 * position itself lives in ZQInput, and OnGUI only draws it. FinishPrimary and ResetState both
 * return to idle and let go of the drag and second-finger keys.
 */
#include "port/touch/ZQTrackpadPointer.h"

#include <algorithm>

#include "core/KeyBinds.h"
#include "core/ZQInput.h"
#include "core/ZQInputDriver.h"
#include "core/ZQVuzEnvironment.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "engine/sprite/Texture.h"
#include "engine/ui/UiEventSystem.h"
#include "minigames/MinigameBase.h"
#include "port/touch/ZQHaptics.h"
#include "port/touch/ZQMobileMinigameInput.h"
#include "port/touch/ZQSevenPortTouchOverlay.h"
#include "port/touch/ZQSpeedControls.h"
#include "port/touch/ZQThrowTouchButton.h"
#include "port/touch/ZQTouchButton.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "port/touch/ZQVirtualJoystickControl.h"

std::vector<eng::ui::RaycastResult> ZQTrackpadPointer::RaycastResults;

namespace {
const int kMouse0 = eng::ToInt(eng::KeyCode::Mouse0);
float Now() { return eng::Time::unscaledTime(); }
bool MinigameOpen() { return MinigameBase::main && MinigameBase::main->currentMinigame; }
bool KeypadOpen() { return MinigameOpen() && MinigameBase::main->currentMinigame->IsKeypad(); }
// The direct minigame touch can be held under another finger id, and this check keeps the trackpad
// from moving or ending one it did not begin.
bool OwnsMinigameTouch() {
  return ZQMobileMinigameInput::DirectActive && ZQMobileMinigameInput::FingerId == ZQTrackpadPointer::MiniFinger;
}
eng::Vector2 Cursor() {
  eng::Vector3 m = ZQInput::mousePosition();
  return {m.x, m.y};
}
const eng::Touch* FindTouch(int finger) {
  for (const eng::Touch& t : eng::Input::touches())
    if (t.fingerId == finger) return &t;
  return nullptr;
}
// A touch missing from the list counts as lifted, so callers need no separate null test.
bool Gone(const eng::Touch* t) {
  return !t || t->phase == eng::TouchPhase::Ended || t->phase == eng::TouchPhase::Canceled;
}
}  // namespace

bool ZQTrackpadPointer::RejectTouch(eng::Vector2 p, int finger) {
  if (ZQSevenPortTouchOverlay::ContainsScreenPoint(p)) return true;
  if (ZQTouchModeConfig::Movement() == ZQMovementMode::Joystick && ZQVirtualJoystickControl::ContainsScreenPoint(p))
    return true;
  eng::ui::EventSystem* es = eng::ui::EventSystem::current();
  if (!es) return false;
  eng::ui::PointerEventData data;
  data.pointerId = finger;
  data.position = p;
  data.isTouch = true;
  RaycastResults.clear();
  es->RaycastAll(data, RaycastResults);
  // Only these three control types keep a touch for themselves. Other UI under the finger does not
  // stop it from driving the cursor.
  for (const auto& hit : RaycastResults) {
    eng::GameObject* go = hit.gameObject;
    if (go && (go->GetComponentInParent<ZQTouchButton>() || go->GetComponentInParent<ZQThrowTouchButton>() ||
               go->GetComponentInParent<ZQSpeedTouchButton>()))
      return true;
  }
  return false;
}

void ZQTrackpadPointer::ReleasePulse() {
  if (pulseKey) ZQInput::SetVirtualKey(pulseKey, false);
  pulseKey = 0;
  pulseReleaseFrame = -1;
}

void ZQTrackpadPointer::Pulse(int key) {
  ZQHaptics::UiTick();
  // A pulse still pending is lifted first, because pulseKey remembers a single key and overwriting
  // it would leave the old one held.
  ReleasePulse();
  ZQInput::SetVirtualKey(key, true);
  pulseKey = key;
  // A tap finished on frame 100 stores 101, so the key stays down until Update runs on frame 101
  // or later.
  pulseReleaseFrame = eng::Time::frameCount() + 1;
}

void ZQTrackpadPointer::ReleaseTwoFinger() {
  // Releases the key remembered at the press and does not look the bind up again, so a rebind
  // during the hold can't leave the old key down.
  if (twoFingerLongPressActive) ZQInput::SetVirtualKey(twoFingerLongPressKey, false);
  twoFingerLongPressActive = false;
}

void ZQTrackpadPointer::ResetState() {
  if (OwnsMinigameTouch()) ZQMobileMinigameInput::Cancel();
  if (dragging) ZQInput::SetVirtualKey(kMouse0, false);
  ReleaseTwoFinger();
  dragging = secondFingerCandidate = twoFingerUsed = false;
  fingerId = secondFingerId = -1;
}

void ZQTrackpadPointer::OnEnable() {
  ResetState();
  // The cursor shows up where the pointer was (the screen's centre when there
  // was none). Being added to the manager's object is no switch to trackpad.
  if (ZQTouchModeConfig::Pointer() == ZQPointerMode::Trackpad) ZQInput::SetVirtualMousePosition(Cursor());
}

void ZQTrackpadPointer::OnDisable() {
  ResetState();
  // The timed release sits in Update, which a disabled component can't count on, so a pending
  // click is lifted here.
  ReleasePulse();
}

void ZQTrackpadPointer::BeginPrimary() {
  for (const eng::Touch& t : eng::Input::touches()) {
    // Only a touch in its first frame can become primary. A finger rejected then, or already down
    // when the trackpad took over, has to be lifted and put down again.
    if (t.phase != eng::TouchPhase::Began || RejectTouch(t.position, t.fingerId)) continue;
    fingerId = t.fingerId;
    lastPos = downPos = t.position;
    downTime = Now();
    // The minigame touch begins at the cursor, not under the finger. With a keypad open neither
    // branch runs, and the tap is settled when the finger lifts.
    if (MinigameOpen() && !KeypadOpen()) {
      ZQMobileMinigameInput::Begin(MiniFinger, Cursor());
    } else if (!MinigameOpen() && Now() - lastTapTime <= DoubleTapSeconds &&
               (t.position - lastTapPos).magnitude() <= DoubleTapDistancePx) {
      dragging = true;
      // Clearing a pending pulse keeps its timed release from lifting the Mouse0 that the drag is
      // about to hold.
      ReleasePulse();
      ZQInput::SetVirtualKey(kMouse0, true);
      ZQHaptics::UiTick();
    }
    ZQInputDriver::MarkTouchPointerUsed();
    return;  // one touch at a time
  }
}

void ZQTrackpadPointer::MoveCursor(eng::Vector2 delta) {
  // A finger motion of 10 px at sensitivity 1.5 moves the cursor 15 px. The cursor is set before
  // the minigame touch so that the latter gets the new position.
  ZQInput::SetVirtualMousePosition(Cursor() + delta * ZQTouchModeConfig::TrackpadSensitivity());
  if (OwnsMinigameTouch()) ZQMobileMinigameInput::Move(MiniFinger, Cursor());
}

void ZQTrackpadPointer::FinishPrimary(eng::Vector2 at, bool cancelled) {
  if (OwnsMinigameTouch()) ZQMobileMinigameInput::End(MiniFinger, Cursor());
  // A drag ends without recording a tap, so a touch right after it does not start another drag.
  // Otherwise a lift after 0.15 s and 12 px counts as a tap (limits 0.22 s and 18 px), unless a
  // second finger took part.
  if (dragging) {
    ZQInput::SetVirtualKey(kMouse0, false);
    dragging = false;
  } else if (!cancelled && (at - downPos).magnitude() <= TapMovePx && Now() - downTime <= TapSeconds &&
             !twoFingerUsed) {
    // The click goes to the cursor, not the finger. Minigames other than keypads get no pulse, as
    // their direct touch was ended above.
    if (KeypadOpen()) ZQMobileMinigameInput::QueueKeypadTap(Cursor());
    else if (!MinigameOpen()) Pulse(kMouse0);
    lastTapTime = Now();
    lastTapPos = at;
  }
  ReleaseTwoFinger();
  secondFingerCandidate = twoFingerUsed = false;
  secondFingerId = fingerId = -1;
}

void ZQTrackpadPointer::HandleSecondFinger() {
  if (!ZQTouchModeConfig::TrackpadTwoFingerLongPress()) {
    ReleaseTwoFinger();
    return;
  }
  if (!secondFingerCandidate) {
    if (fingerId < 0) return;
    for (const eng::Touch& t : eng::Input::touches()) {
      if (t.fingerId == fingerId || t.phase != eng::TouchPhase::Began || RejectTouch(t.position, t.fingerId)) continue;
      // twoFingerUsed stays set until the primary finger is finished, even if the second lifts
      // earlier, so the gesture doesn't also end in a click.
      secondFingerCandidate = twoFingerUsed = true;
      secondFingerId = t.fingerId;
      secondFingerDown = t.position;
      twoFingerStart = Now();
      break;
    }
    if (!secondFingerCandidate) return;
  }
  const eng::Touch* t = FindTouch(secondFingerId);
  if (!t) {
    ReleaseTwoFinger();
    return;
  }
  float moved = (t->position - secondFingerDown).magnitude();
  // Starting the hold allows 26 px of movement, but ending it takes more than 52. At 40 px no hold
  // can start, yet one already running goes on.
  if (moved <= TwoFingerMoveTolerancePx && Now() - twoFingerStart >= TwoFingerLongPressSeconds &&
      !twoFingerLongPressActive) {
    int key = 0;
    // A lookup that throws or yields 0 falls back to Mouse1, so the long press has a key either
    // way.
    try {
      key = KeyBinds::GetBind("iteminteract");
    } catch (...) {
      key = 0;
    }
    twoFingerLongPressKey = key ? key : eng::ToInt(eng::KeyCode::Mouse1);
    twoFingerLongPressActive = true;
    ZQInput::SetVirtualKey(twoFingerLongPressKey, true);
    ZQHaptics::ControlPressed(twoFingerLongPressKey);
  }
  if (Gone(t) || moved > DoubleTapDistancePx) {
    ReleaseTwoFinger();
    secondFingerCandidate = false;
    secondFingerId = -1;
  }
}

void ZQTrackpadPointer::Update() {
  // Runs before the mode check so that a click still gets released when the pointer mode has just
  // changed.
  if (pulseKey && eng::Time::frameCount() >= pulseReleaseFrame) ReleasePulse();
  if (ZQTouchModeConfig::Pointer() != ZQPointerMode::Trackpad) return;
  HandleSecondFinger();
  if (fingerId < 0) {
    BeginPrimary();
    return;
  }
  const eng::Touch* t = FindTouch(fingerId);
  if (!t) {
    // The touch vanished without an end phase, so it is finished as cancelled at its last known
    // place and can't click.
    FinishPrimary(lastPos, true);
    return;
  }
  if (t->phase == eng::TouchPhase::Canceled) {
    FinishPrimary(t->position, true);
    return;
  }
  eng::Vector2 delta = t->position - lastPos;
  lastPos = t->position;
  // The motion reported with the Ended phase is not applied, so the click lands where the cursor
  // already stood.
  if (t->phase == eng::TouchPhase::Moved || t->phase == eng::TouchPhase::Stationary) MoveCursor(delta);
  else if (t->phase == eng::TouchPhase::Ended) FinishPrimary(t->position, false);
}

void ZQTrackpadPointer::OnGUI() {
  if (ZQTouchModeConfig::Pointer() != ZQPointerMode::Trackpad || !ZQVuzEnvironment::IsGameplayReady()) return;
  eng::GUI::SetDepth(kGuiDepth);
  float sw = static_cast<float>(eng::Screen::width()), sh = static_cast<float>(eng::Screen::height());
  eng::Vector2 c = Cursor();
  // The cursor's y grows upwards and the GUI's downwards: on a 1080 px high screen a cursor at y
  // 200 is drawn at 880.
  float x = std::clamp(c.x, 0.0f, sw), y = std::clamp(sh - c.y, 0.0f, sh);
  // The size follows the screen height within limits. At 720 px the ratio 0.67 is raised to 0.75,
  // giving arms of 9 px and the minimum thickness of 2.
  float s = std::clamp(sh / 1080, 0.75f, 1.45f), a = 12 * s, t = std::max(2.4f * s, 2.0f);
  auto white = eng::Texture::White();
  auto bar = [&](eng::Rect r, eng::Color col) {
    eng::GUI::DrawTexture(r, white, eng::ScaleMode::StretchToFill, true, 0, col);
  };
  const eng::Color outline{0, 0, 0, 0.92f};
  // Both dark bars come before the white ones, or the second outline would cut across the white
  // cross.
  bar({x - a - 2, y - t - 1, 2 * (a + 2), 2 * (t + 1)}, outline);
  bar({x - t - 1, y - a - 2, 2 * (t + 1), 2 * (a + 2)}, outline);
  bar({x - a, y - t / 2, 2 * a, t}, eng::Color::white());
  bar({x - t / 2, y - a, t, 2 * a}, eng::Color::white());
}
