/*
 * Turns raw touches into virtual keys, a move axis and UI pointer captures, polled in Update. A
 * frame first ends a due X press, then releases everything if the overlay may not show, then frees
 * lifted fingers, offers new touches to the keys and finally serves the pad. Keys choose first,
 * and a finger held by a key, in fingerToControl, cannot also take the pad through moveFinger. Hit
 * tests and drawing share KeyRect and PadRect, in GUI coordinates with y pointing down, so a
 * control is hit where it is drawn.
 */
#include "port/touch/ZQSevenPortTouchOverlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ZQInput.h"
#include "core/ZQVuzEnvironment.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Screen.h"
#include "port/frontend/ZQPortLocaleV106.h"
#include "port/frontend/ZQRecoveredUiTheme.h"
#include "port/touch/ZQ484TouchProfile.h"
#include "port/touch/ZQHaptics.h"
#include "port/touch/ZQTouchModeConfig.h"
#include "port/touch/ZQUnifiedTouchModeManager.h"

using eng::KeyCode;
using eng::ToInt;

ZQSevenPortTouchOverlay* ZQSevenPortTouchOverlay::Instance = nullptr;

// x and y are fractions of the safe area, used with scale only when the profile supplies no
// element for profileIndex. fingerToControl stores positions in this table, not key codes, which
// lets Space appear on two buttons.
const ZQSevenPortTouchOverlay::Def ZQSevenPortTouchOverlay::Controls[15] = {
    {ToInt(KeyCode::Escape), 0.03917348f, 0.19092627f, 1, "ESC", 0},
    {ToInt(KeyCode::BackQuote), 0.8803272f, 0.08695652f, 1, "~", 1},
    {ToInt(KeyCode::Tab), 0.03917348f, 0.38657844f, 1, "TAB", 2},
    {ToInt(KeyCode::Backspace), 0.9405941f, 0.08695652f, 1, "\u232B", 3},
    {ToInt(KeyCode::Return), 0.9405941f, 0.21644613f, 1, "CHAT", 4},
    {ToInt(KeyCode::Space), 0.8213517f, 0.86862004f, 1, "JUMP", 6},
    {ToInt(KeyCode::R), 0.03917348f, 0.58601135f, 1, "R", 7},
    {ToInt(KeyCode::Mouse0), 0.12871288f, 0.38941398f, 1.2f, "LMB", 8},
    {ToInt(KeyCode::Mouse1), 0.21696083f, 0.5f, 1.2f, "RMB", 9},
    {ToInt(KeyCode::C), 0.9405941f, 0.34782609f, 1, "C", 10},
    {ToInt(KeyCode::Space), 0.9009901f, 0.86862004f, 1, "JUMP", 11},
    {ToInt(KeyCode::Q), 0.2970297f, 0.9130435f, 1, "Q", 12},
    {ToInt(KeyCode::B), 0.9405941f, 0.47826087f, 1, "BUILDER", 13},
    {ToInt(KeyCode::T), 0.2970297f, 0.76086956f, 1, "T", 14},
    {ToInt(KeyCode::F), 0.8803272f, 0.21700001f, 1, "FLY", 15},
};

namespace {
// The bool exists only to run the registration during static initialisation.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQSevenPortTouchOverlay", [] { ZQSevenPortTouchOverlay::Instance = nullptr; });
  return true;
}();
constexpr float kPadDead = 0.18f;
// Half-open: left and top edges inside, right and bottom outside.
bool Inside(const eng::Rect& r, eng::Vector2 p) {
  return p.x >= r.x && p.x < r.x + r.width && p.y >= r.y && p.y < r.y + r.height;
}
// Screen points have y up, GUI points y down: on a screen 1080 high, y 1000 becomes 80.
eng::Vector2 ToGui(eng::Vector2 screen) { return {screen.x, static_cast<float>(eng::Screen::height()) - screen.y}; }
// Key height before its scale: a safe height of 1080 gives 66.96, while 600 would give 37.2 and is
// raised to 48.
float Base(const eng::Rect& safe) { return std::clamp(safe.height * 0.062f, 48.0f, 92.0f); }
// A finger absent from the touch list counts as lifted, so a missed Ended phase cannot leave a key
// held.
bool Gone(const eng::Touch* t) {
  return !t || t->phase == eng::TouchPhase::Ended || t->phase == eng::TouchPhase::Canceled;
}
const eng::Touch* FindTouch(int finger) {
  for (const eng::Touch& t : eng::Input::touches())
    if (t.fingerId == finger) return &t;
  return nullptr;
}
}  // namespace

eng::Rect ZQSevenPortTouchOverlay::SafeAreaGui() {
  eng::Rect s = eng::Screen::safeArea();
  float sw = static_cast<float>(eng::Screen::width()), sh = static_cast<float>(eng::Screen::height());
  if (s.width <= 0) return {0, 0, sw, sh};
  // Flips the origin to the top: on a screen 1080 high, a safe area at y 60 with height 1000
  // starts at 1080 - 1060 = 20.
  return {s.x, sh - (s.y + s.height), s.width, s.height};
}

eng::Rect ZQSevenPortTouchOverlay::KeyRect(const Def& def) {
  eng::Rect safe = SafeAreaGui();
  float base = Base(safe);
  auto found = ZQ484TouchProfile::TryElement(def.profileIndex);
  float x = found.found ? found.x : def.x, y = found.found ? found.y : def.y;
  float scale = found.found ? found.scale : def.scale;
  float h = scale * base;
  std::string label = def.label;
  // Compares the untranslated label, so the width does not change with the language. With a height
  // of 66.96, CHAT becomes about 103.8 wide.
  float wmul = def.key == ToInt(KeyCode::Space) ? 1.35f : (label == "CHAT" || label == "BUILDER") ? 1.55f : 1;
  float width = h * wmul;
  eng::Vector2 c{safe.x + safe.width * x, safe.y + safe.height - safe.height * y};
  return {c.x - width / 2, c.y - h / 2, width, h};
}

eng::Rect ZQSevenPortTouchOverlay::PadRect() {
  eng::Rect safe = SafeAreaGui();
  auto dpad = ZQ484TouchProfile::TryDpad();
  // Half the pad's side: a safe height of 1080 with the built-in scale 1.3 gives 133.4, so the pad
  // is about 267 wide.
  float r = std::clamp(safe.height * 0.095f * (dpad.found ? dpad.scale : 1.3f), 78.0f, 170.0f);
  eng::Vector2 c{safe.x + safe.width * (dpad.found ? dpad.x : 0.13861386f),
                 safe.y + safe.height - safe.height * (dpad.found ? dpad.y : 0.80340266f)};
  return {c.x - r, c.y - r, 2 * r, 2 * r};
}

std::string ZQSevenPortTouchOverlay::Label(const Def& def) {
  std::string l = def.label;
  if (l == "CHAT") return ZQPortLocaleV106::L4("채팅", "CHAT", "聊天", "チャット");
  if (l == "BUILDER") return ZQPortLocaleV106::L4("빌더", "BUILDER", "建造", "ビルダー");
  if (l == "FLY") return ZQPortLocaleV106::L4("비행", "FLY", "飞行", "飛行");
  return l;
}

bool ZQSevenPortTouchOverlay::ShouldShowNow() const {
  return OverlayVisible && !ZQUnifiedTouchModeManager::EndingActive() && ZQVuzEnvironment::ShowKeyboardOverlay() &&
         ZQTouchModeConfig::Movement() != ZQMovementMode::None && ZQUnifiedTouchModeManager::ControlsAllowed();
}

bool ZQSevenPortTouchOverlay::ContainsScreenPoint(eng::Vector2 p) {
  ZQSevenPortTouchOverlay* o = Instance;
  if (!o || !o->enabled() || !o->ShouldShowNow()) return false;
  eng::Vector2 g = ToGui(p);
  // In ZQDPad mode this pad is neither drawn nor served, so it must not claim points either.
  if (ZQTouchModeConfig::Movement() != ZQMovementMode::ZQDPad && Inside(PadRect(), g)) return true;
  for (const Def& def : Controls)
    if (Inside(KeyRect(def), g)) return true;
  return false;
}

void ZQSevenPortTouchOverlay::Awake() { Instance = this; }

void ZQSevenPortTouchOverlay::OnDestroy() {
  // Cleared only while it still points here, so destroying an older overlay does not unhook a
  // newer one.
  if (Instance == this) Instance = nullptr;
  ReleaseEverything();
}

void ZQSevenPortTouchOverlay::ReleaseKeyFinger(int finger) {
  auto it = fingerToControl.find(finger);
  if (it == fingerToControl.end()) return;
  ZQInput::SetVirtualKey(Controls[it->second].key, false);
  ZQInput::EndUiPointer(finger);
  fingerToControl.erase(it);
}

void ZQSevenPortTouchOverlay::ReleasePad() {
  if (moveFinger != -1) ZQInput::EndUiPointer(moveFinger);
  moveFinger = -1;
  // Sends a key-up only for a direction the pad itself pressed; the axis below is zeroed in either
  // case.
  auto up = [](bool& held, KeyCode k) {
    if (held) ZQInput::SetVirtualKey(k, false);
    held = false;
  };
  up(w, KeyCode::W);
  up(a, KeyCode::A);
  up(s, KeyCode::S);
  up(d, KeyCode::D);
  ZQInput::SetVirtualMoveAxis({0, 0});
}

void ZQSevenPortTouchOverlay::ReleaseEverything() {
  // Ids are copied first because ReleaseKeyFinger erases from the map, which would invalidate the
  // iterator of a loop over it.
  std::vector<int> fingers;
  for (auto& [f, i] : fingerToControl) fingers.push_back(f);
  for (int f : fingers) ReleaseKeyFinger(f);
  if (ragdollReleaseFrame >= 0) ZQInput::SetVirtualKey(KeyCode::X, false);
  ragdollReleaseFrame = -1;
  ReleasePad();
}

void ZQSevenPortTouchOverlay::ApplyPad(eng::Vector2 gui) {
  eng::Rect pad = PadRect();
  eng::Vector2 centre{pad.x + pad.width / 2, pad.y + pad.height / 2};
  float r = std::max(std::min(pad.width, pad.height) / 2, 1.0f);
  eng::Vector2 v = (gui - centre) / r;  // y points down
  float len = v.magnitude();
  // Limits the push to length 1 in the pad's corners and beyond its edge: (1, 1) has length 1.41
  // and becomes (0.71, 0.71), which holds D and S together.
  if (len > 1) v = v / len;
  // Only changes reach ZQInput; a direction that stays held is not pressed again each frame.
  auto set = [](bool& held, KeyCode k, bool next) {
    if (held == next) return;
    held = next;
    ZQInput::SetVirtualKey(k, next);
  };
  set(w, KeyCode::W, v.y < -kPadDead);
  set(s, KeyCode::S, v.y > kPadDead);
  set(d, KeyCode::D, v.x > kPadDead);
  set(a, KeyCode::A, v.x < -kPadDead);
  // Latched until the next touch on the pad, so a finger that moved out and came back no longer
  // counts as a tap.
  if (v.magnitude() > kPadDead) joyFingerLeftDeadzone = true;
  // y is negated so that up is positive. The dead zone applies to the keys only: a push of 0.1
  // presses none but still moves the axis.
  ZQInput::SetVirtualMoveAxis({v.x, -v.y});
}

// Judges a pad touch as it lifts. A tap lasts at most 0.24 s within the dead zone, and lifts may
// be at most 0.55 s apart: lifts at 1.0, 1.4 and 1.9 s press X, while 1.0, 1.4 and 2.0 s start
// again at one.
void ZQSevenPortTouchOverlay::EvaluateTripleTap() {
  float now = eng::Time::unscaledTime();
  if (joyFingerLeftDeadzone || now - joyFingerDownTime > 0.24f) {
    joyTapCount = 0;
    return;
  }
  if (now - joyLastTapTime > 0.55f) joyTapCount = 0;
  joyLastTapTime = now;
  if (++joyTapCount < 3) return;
  joyTapCount = 0;
  ZQInput::SetVirtualKey(KeyCode::X, true);
  // A press in frame 100 is let go by Update in frame 102, so X stays down for the whole of frame
  // 101.
  ragdollReleaseFrame = eng::Time::frameCount() + 2;
  ZQHaptics::ControlPressed(eng::ToInt(KeyCode::X));
}

void ZQSevenPortTouchOverlay::Update() {
  if (ragdollReleaseFrame >= 0 && eng::Time::frameCount() >= ragdollReleaseFrame) {
    ZQInput::SetVirtualKey(KeyCode::X, false);
    ragdollReleaseFrame = -1;
  }
  if (!ShouldShowNow()) {
    // Repeats every frame while hidden; once nothing is held, it only zeroes the axis again.
    ReleaseEverything();
    return;
  }
  std::vector<int> lifted;
  for (auto& [finger, index] : fingerToControl)
    if (Gone(FindTouch(finger))) lifted.push_back(finger);
  for (int f : lifted) ReleaseKeyFinger(f);
  for (const eng::Touch& t : eng::Input::touches()) {
    // Only a touch that begins on a key presses it. Sliding onto a key does nothing, and sliding
    // off keeps the first key held until the finger lifts.
    if (t.phase != eng::TouchPhase::Began || fingerToControl.count(t.fingerId) || t.fingerId == moveFinger) continue;
    eng::Vector2 g = ToGui(t.position);
    for (int i = 0; i < 15; ++i) {
      if (!Inside(KeyRect(Controls[i]), g)) continue;
      fingerToControl[t.fingerId] = i;
      ZQInput::BeginUiPointer(t.fingerId);
      ZQInput::SetVirtualKey(Controls[i].key, true);
      ZQHaptics::ControlPressed(Controls[i].key);
      // Where keys overlap, the earlier table entry wins, as one finger holds one key.
      break;
    }
  }
  if (ZQTouchModeConfig::Movement() == ZQMovementMode::ZQDPad) {
    // Drops what the pad still holds when the movement mode changes under a resting finger.
    if (moveFinger != -1 || w || a || s || d) ReleasePad();
    return;
  }
  // One finger owns the pad until it lifts. A newly claimed finger falls through to ApplyPad, so
  // it steers in the same frame.
  if (moveFinger == -1) {
    eng::Rect pad = PadRect();
    for (const eng::Touch& t : eng::Input::touches()) {
      if (t.phase != eng::TouchPhase::Began || fingerToControl.count(t.fingerId) || !Inside(pad, ToGui(t.position)))
        continue;
      moveFinger = t.fingerId;
      ZQInput::BeginUiPointer(moveFinger);
      joyFingerDownTime = eng::Time::unscaledTime();
      joyFingerLeftDeadzone = false;
      break;
    }
    if (moveFinger == -1) return;
  }
  const eng::Touch* t = FindTouch(moveFinger);
  if (Gone(t)) {
    EvaluateTripleTap();
    ReleasePad();
  } else {
    ApplyPad(ToGui(t->position));
  }
}

void ZQSevenPortTouchOverlay::OnGUI() {
  if (!ShouldShowNow()) return;
  eng::GUI::SetDepth(kGuiDepth);
  if (!styleBuilt) {
    buttonStyle = ZQRecoveredUiTheme::ButtonStyle();
    buttonStyle.alignment = eng::TextAnchor::MiddleCenter;
    styleBuilt = true;
  }
  // Set on each pass because the safe area can change: a base of 66.96 gives size 15.
  buttonStyle.fontSize = static_cast<int>(std::nearbyint(Base(SafeAreaGui()) * 0.22f));
  for (const Def& def : Controls) eng::GUI::Box(KeyRect(def), Label(def), buttonStyle);
  if (ZQTouchModeConfig::Movement() == ZQMovementMode::ZQDPad) return;
  eng::Rect pad = PadRect();
  eng::GUI::Box(pad, "", ZQRecoveredUiTheme::BoxStyle());
  eng::Vector2 centre{pad.x + pad.width / 2, pad.y + pad.height / 2};
  if (const eng::Touch* t = moveFinger != -1 ? FindTouch(moveFinger) : nullptr) {
    eng::Vector2 off = ToGui(t->position) - centre;
    // The knob follows the finger up to 0.34 of the pad's width, about 91 on a pad 267 wide,
    // though the finger may be farther away.
    float cap = 0.34f * pad.width, len = off.magnitude();
    if (len > cap) off = off * (cap / len);
    centre = centre + off;
  }
  float k = 0.36f * pad.width;
  eng::GUI::Box({centre.x - k / 2, centre.y - k / 2, k, k}, "", ZQRecoveredUiTheme::BoxStyle());
}
