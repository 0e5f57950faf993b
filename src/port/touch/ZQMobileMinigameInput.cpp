/*
 * Follows one finger over a minigame and turns it into a position, a delayed press and a queue of
 * keypad taps. Begin, Move, End and Cancel write shared static state; UpdatePressState then turns
 * a finger that rests near the minigame's hand into a press, and InteractionVelocity decides
 * whether the hand's speed counts. The start and end flags last until LateUpdate clears them, so
 * readers must look earlier in the frame. The component itself supplies that clearing and the
 * cancel on loss of focus.
 */
#include "port/touch/ZQMobileMinigameInput.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiRectTransform.h"
#include "minigames/MinigameBase.h"
#include "player/PlayerCamera.h"

std::deque<ZQMobileMinigameInput::KeypadTarget> ZQMobileMinigameInput::KeypadTapQueue;
bool ZQMobileMinigameInput::DirectActive = false;
bool ZQMobileMinigameInput::StartedThisFrame = false;
bool ZQMobileMinigameInput::EndedThisFrame = false;
eng::Vector2 ZQMobileMinigameInput::ScreenPosition;
int ZQMobileMinigameInput::FingerId = ZQMobileMinigameInput::kNoFinger;
eng::Vector2 ZQMobileMinigameInput::pressAnchor;
float ZQMobileMinigameInput::stableFor = 0;
bool ZQMobileMinigameInput::freshMotion = false;
eng::Vector2 ZQMobileMinigameInput::holdPosition;
bool ZQMobileMinigameInput::PressActive = false;
ZQMobileMinigameInput* ZQMobileMinigameInput::instance = nullptr;

namespace {
using Self = ZQMobileMinigameInput;
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQMobileMinigameInput", [] {
    Self::KeypadTapQueue.clear();
    Self::DirectActive = Self::StartedThisFrame = Self::EndedThisFrame = false;
    Self::ScreenPosition = Self::pressAnchor = Self::holdPosition = {};
    Self::FingerId = Self::kNoFinger;
    Self::stableFor = 0;
    Self::freshMotion = Self::PressActive = false;
    Self::instance = nullptr;
  });
  return true;
}();

float Distance(eng::Vector2 a, eng::Vector2 b) {
  eng::Vector2 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

eng::ui::RectTransform* Window() { return MinigameBase::main ? MinigameBase::main->minigameScreen : nullptr; }

eng::Vector2 WindowPosition(const eng::ui::RectTransform* rt) {
  eng::Vector3 p = rt->transform().position();
  return {p.x, p.y};
}
}  // namespace

float ZQMobileMinigameInput::UiScale() {
  float s = PlayerCamera::uiScale;
  // The result is finite and at least 0.001, so callers may divide by it. NaN or infinity gives 1;
  // zero or a negative scale gives 0.001.
  return std::isfinite(s) ? std::max(s, 0.001f) : 1.0f;
}

// The newest finger takes over whatever was tracked before, and its press has to be earned again
// by resting.
void ZQMobileMinigameInput::Begin(int fingerId, eng::Vector2 p) {
  FingerId = fingerId;
  ScreenPosition = pressAnchor = holdPosition = p;
  stableFor = 0;
  freshMotion = false;
  DirectActive = StartedThisFrame = true;
  EndedThisFrame = PressActive = false;
}

void ZQMobileMinigameInput::Move(int fingerId, eng::Vector2 p) {
  if (!DirectActive || fingerId != FingerId) return;
  ScreenPosition = p;
  // Motion is measured from where the press took hold, not from where the finger landed. Once set,
  // the flag stays until the touch ends or a new touch or press begins.
  if (PressActive && Distance(p, pressAnchor) > kMotionPixels * UiScale()) freshMotion = true;
}

void ZQMobileMinigameInput::End(int fingerId, eng::Vector2 p) {
  // Other fingers may lift without ending the tracked touch. Queued keypad taps stay, unlike in
  // Cancel.
  if (fingerId != FingerId) return;
  ScreenPosition = p;
  PressActive = freshMotion = DirectActive = false;
  stableFor = 0;
  EndedThisFrame = true;
  FingerId = kNoFinger;
}

void ZQMobileMinigameInput::Cancel() {
  // An end is reported just when a touch was in progress, so a Cancel while idle raises no false
  // end.
  if (DirectActive) EndedThisFrame = true;
  PressActive = freshMotion = DirectActive = StartedThisFrame = false;
  stableFor = 0;
  FingerId = kNoFinger;
  KeypadTapQueue.clear();
}

void ZQMobileMinigameInput::QueueKeypadTap(eng::Vector2 p) {
  // A full queue drops the new tap and keeps the older ones in order.
  if (KeypadTapQueue.size() >= kMaxKeypadTaps) return;
  if (eng::ui::RectTransform* w = Window())
    KeypadTapQueue.push_back({(p - WindowPosition(w)) * (1.0f / UiScale()), w});
  else
    KeypadTapQueue.push_back({p, nullptr});
}

namespace {
// Undoes the conversion in QueueKeypadTap, so a tap follows its window. With scale 2 and the
// window at (960, 540), a tap at (1060, 540) is stored as (50, 0); if the window moves to (900,
// 540), it comes back as (1000, 540).
eng::Vector2 TapToScreen(const Self::KeypadTarget& t) {
  // The window may have gone with its scene: only the live host's window is trusted.
  if (t.panel && t.panel == Window()) return WindowPosition(t.panel) + t.point * Self::UiScale();
  return t.point;
}
}  // namespace

bool ZQMobileMinigameInput::TryPeekKeypadTap(eng::Vector2& out) {
  out = {};
  if (KeypadTapQueue.empty()) return false;
  out = TapToScreen(KeypadTapQueue.front());
  return true;
}

bool ZQMobileMinigameInput::TryConsumeKeypadTap(eng::Vector2& out) {
  if (!TryPeekKeypadTap(out)) return false;
  KeypadTapQueue.pop_front();
  return true;
}

// Returns true in the one call where the press begins. Later calls return false while PressActive
// stays set.
bool ZQMobileMinigameInput::UpdatePressState(MinigameBase* host) {
  if (!DirectActive) {
    PressActive = false;
    stableFor = 0;
    return false;
  }
  if (PressActive) return false;
  float scale = UiScale();
  // Moving too far makes the present position the new resting place and restarts the wait. Smaller
  // jitter adds up against the same point and does not restart it.
  if (Distance(ScreenPosition, holdPosition) > kMotionPixels * scale) {
    holdPosition = ScreenPosition;
    stableFor = 0;
  }
  if (StartedThisFrame) {
    stableFor = 0;
  } else {
    eng::Vector2 local{};
    if (eng::ui::RectTransform* w = host ? host->minigameScreen : nullptr) {
      local = (ScreenPosition - WindowPosition(w)) * (1.0f / scale);
      // A finger outside the window is compared as if at its edge: x 700 becomes 524.
      local.x = std::clamp(local.x, -524.0f, 524.0f);
      local.y = std::clamp(local.y, -524.0f, 524.0f);
    }
    Body* b = host ? host->body() : nullptr;
    // Pain widens the allowed distance between hand and finger: an average of 100 gives 65, while
    // 20 would give 13 and is raised to 24.
    float reach = std::max(24.0f, 0.65f * (b ? b->averagePain : 0.0f));
    eng::Vector2 hand = host ? host->handPos : eng::Vector2{};
    // The wait runs on unscaled time, so the game's speed does not change how long a finger must
    // rest. It starts over when the hand is out of reach.
    if (Distance(hand, local) <= reach) stableFor += std::max(0.0f, eng::Time::unscaledDeltaTime());
    else stableFor = 0;
  }
  if (stableFor < kPressRestSeconds) return false;
  PressActive = true;
  pressAnchor = ScreenPosition;
  freshMotion = false;
  // The hand's speed from following the finger is dropped, so the press starts at rest.
  if (host) host->handVelocity = {};
  return true;
}

eng::Vector2 ZQMobileMinigameInput::InteractionVelocity(const MinigameBase* host) {
  if (!host) return {};
  // Without a direct touch the hand's speed passes through unchanged. During one it counts as zero
  // until there is fresh motion.
  if (!DirectActive || HasFreshInteractionMotion()) return host->handVelocity;
  return {};
}

void ZQMobileMinigameInput::Install() {
  if (!eng::Engine::FindObjectsOfType<ZQMobileMinigameInput>(true).empty()) return;
  auto* go = eng::GameObject::Create(kObjectName);
  eng::Engine::current().DontDestroyOnLoad(go);
  go->AddComponent<ZQMobileMinigameInput>();
}

void ZQMobileMinigameInput::Awake() {
  if (instance && instance != this) {
    eng::Engine::Destroy(gameObject());
    return;
  }
  instance = this;
}

void ZQMobileMinigameInput::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void ZQMobileMinigameInput::LateUpdate() {
  StartedThisFrame = false;
  EndedThisFrame = false;
}

void ZQMobileMinigameInput::OnApplicationFocus(bool focused) {
  // The finger may lift while the application is in the background, so the touch is ended here
  // instead of waiting for an End that might not come.
  if (!focused) Cancel();
}
