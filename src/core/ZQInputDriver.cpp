/*
 * Samples mouse, touches, sticks and gamepad buttons once per frame in Update and leaves the
 * results in static fields that ZQInput's queries read. The real mouse and the touch pointer
 * compete for the pointer through two deadlines in unscaled time and a flag that tells who moved
 * it last. Stick and button edges come from comparing this frame's sample with the one before, so
 * the old sample has to be saved before the new one is taken. Losing focus lets go of virtual keys
 * and UI pointers.
 */
#include "core/ZQInputDriver.h"

#include <algorithm>
#include <cmath>

#include "core/ZQInput.h"
#include "core/ZQPrefs.h"
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/UiEventSystem.h"

eng::Vector3 ZQInputDriver::previousMousePosition;
float ZQInputDriver::hardwareMouseUntil = 0;
// Starts as true, so a mouse that has not yet moved or clicked does not own the pointer.
bool ZQInputDriver::pointerTakenSinceMouse = true;
float ZQInputDriver::touchPointerUntil = 0;
float ZQInputDriver::previousHorizontal = 0;
float ZQInputDriver::previousVertical = 0;
float ZQInputDriver::currentHorizontal = 0;
float ZQInputDriver::currentVertical = 0;
// Pressed states by key code from the frame before; they differ from CurrentMappedButtons only
// where a button has just changed.
std::unordered_map<int, bool> ZQInputDriver::PreviousMappedButtons;
std::unordered_map<int, bool> ZQInputDriver::CurrentMappedButtons;

namespace {
using eng::KeyCode;
using eng::ToInt;

const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQInputDriver", [] {
    ZQInputDriver::previousMousePosition = {};
    ZQInputDriver::hardwareMouseUntil = 0;
    ZQInputDriver::pointerTakenSinceMouse = true;
    ZQInputDriver::touchPointerUntil = 0;
    ZQInputDriver::previousHorizontal = ZQInputDriver::previousVertical = 0;
    ZQInputDriver::currentHorizontal = ZQInputDriver::currentVertical = 0;
    ZQInputDriver::PreviousMappedButtons.clear();
    ZQInputDriver::CurrentMappedButtons.clear();
  });
  return true;
}();

// ReadMappedButton takes the first row with a matching key, so a second row for that key would
// have no effect. One joystick button may serve several keys: button 2 presses both Mouse2 and T.
struct MappedRow {
  int key;
  const char* button;  // the engine's virtual button, or null
  int joystickButton;
};
// The gamepad mapping, in reading order.
constexpr MappedRow kMapping[] = {
    {ToInt(KeyCode::Mouse0), "Fire1", 0}, {ToInt(KeyCode::Mouse1), "Fire2", 1},
    {ToInt(KeyCode::Mouse2), "Fire3", 2}, {ToInt(KeyCode::Space), "Jump", 3},
    {ToInt(KeyCode::Tab), nullptr, 4},    {ToInt(KeyCode::C), nullptr, 5},
    {ToInt(KeyCode::Q), nullptr, 6},      {ToInt(KeyCode::T), nullptr, 2},
    {ToInt(KeyCode::Escape), nullptr, 7}, {ToInt(KeyCode::R), nullptr, 8},
    {ToInt(KeyCode::X), nullptr, 9},      {ToInt(KeyCode::B), nullptr, 10},
    {ToInt(KeyCode::F), nullptr, 11},
};

enum class StickDir { None, Left, Right, Down, Up };
StickDir DirOf(int key) {
  if (key == ToInt(KeyCode::A) || key == ToInt(KeyCode::LeftArrow)) return StickDir::Left;
  if (key == ToInt(KeyCode::D) || key == ToInt(KeyCode::RightArrow)) return StickDir::Right;
  if (key == ToInt(KeyCode::S) || key == ToInt(KeyCode::DownArrow)) return StickDir::Down;
  if (key == ToInt(KeyCode::W) || key == ToInt(KeyCode::UpArrow)) return StickDir::Up;
  return StickDir::None;
}
// The comparison is strict, so a stick at exactly the threshold of 0.35 presses nothing. Positive
// values are right and up.
bool Beyond(StickDir d, float h, float v) {
  constexpr float t = ZQInputDriver::kStickThreshold;
  switch (d) {
    case StickDir::Left: return h < -t;
    case StickDir::Right: return h > t;
    case StickDir::Down: return v < -t;
    case StickDir::Up: return v > t;
    default: return false;
  }
}
// Uses find because operator[] would add an entry for each key asked about.
bool Mapped(const std::unordered_map<int, bool>& m, int key) {
  auto it = m.find(key);
  return it != m.end() && it->second;
}
float Now() { return eng::Time::unscaledTime(); }
}  // namespace

// A finger on the screen or a recent touch mark rules the mouse out, even when it has just moved.
bool ZQInputDriver::UseHardwareMouse() {
  // A mouse at rest stays where the player left it: a click after a pause lands there.
  return eng::Input::mousePresent() && eng::Input::touchCount() == 0 &&
         (Now() < hardwareMouseUntil || !pointerTakenSinceMouse) && !(Now() < touchPointerUntil);
}

void ZQInputDriver::MarkTouchPointerUsed() {
  // A mark at 20 s keeps the real mouse out until 21.5 s; later marks push that further.
  touchPointerUntil = Now() + kTouchPointerWindow;
  pointerTakenSinceMouse = true;
}

bool ZQInputDriver::GetMappedKey(int key) {
  StickDir d = DirOf(key);
  if (d != StickDir::None) {
    // The virtual axis counts for the held state only; the down and up queries compare the sampled
    // axes.
    if (ZQInput::useVirtualMoveAxis && Beyond(d, ZQInput::virtualMoveAxis.x, ZQInput::virtualMoveAxis.y)) return true;
    return Beyond(d, currentHorizontal, currentVertical);
  }
  return Mapped(CurrentMappedButtons, key);
}

// A horizontal axis going from 0.2 to 0.5 gives a down edge for D and RightArrow. Samples change
// only in Update, so readers between two updates get the same answer.
bool ZQInputDriver::GetMappedKeyDown(int key) {
  StickDir d = DirOf(key);
  if (d != StickDir::None)
    return Beyond(d, currentHorizontal, currentVertical) && !Beyond(d, previousHorizontal, previousVertical);
  return Mapped(CurrentMappedButtons, key) && !Mapped(PreviousMappedButtons, key);
}

bool ZQInputDriver::GetMappedKeyUp(int key) {
  StickDir d = DirOf(key);
  if (d != StickDir::None)
    return Beyond(d, previousHorizontal, previousVertical) && !Beyond(d, currentHorizontal, currentVertical);
  return Mapped(PreviousMappedButtons, key) && !Mapped(CurrentMappedButtons, key);
}

float ZQInputDriver::ReadAxis(std::string_view name) { return eng::Input::FindAxisRaw(name).value_or(0.0f); }

bool ZQInputDriver::ReadButton(std::string_view name) { return eng::Input::FindButton(name).value_or(false); }

bool ZQInputDriver::ReadMappedButton(int key) {
  for (const auto& row : kMapping) {
    if (row.key != key) continue;
    // Either source is enough: a released virtual button still leaves the joystick button to
    // decide.
    if (row.button && ReadButton(row.button)) return true;
    return eng::Input::GetKey(eng::JoystickButtonCode(row.joystickButton));
  }
  return false;
}

// Returns the value farthest from zero with its sign: 0.2, -0.7 and 0.5 give -0.7. On a tie the
// earlier value stays, and an empty list gives 0.
float ZQInputDriver::MaxAbs(std::initializer_list<float> values) {
  float best = 0;
  bool first = true;
  for (float v : values) {
    if (first || std::fabs(v) > std::fabs(best)) best = v;
    first = false;
  }
  return best;
}

// Stored values outside the range go to the nearest mode: 5 becomes 1 and -3 becomes 0.
int ZQInputDriver::PointerMode() { return std::clamp(ZQPrefs::GetInt(kPointerModePref, 0), 0, 1); }

void ZQInputDriver::DisableTouchMouseSimulation() { eng::Input::SetSimulateMouseWithTouches(false); }

void ZQInputDriver::Awake() {
  DisableTouchMouseSimulation();
  // Without this starting point the first Update could take the distance from the origin for a
  // mouse movement.
  previousMousePosition = eng::Input::mousePosition();
  eng::Application::SetRunInBackground(true);
}

void ZQInputDriver::OnEnable() { DisableTouchMouseSimulation(); }

void ZQInputDriver::Update() {
  // 1. The engine must not turn touches into mouse input behind our back.
  if (eng::Input::simulateMouseWithTouches()) DisableTouchMouseSimulation();
  // 2.
  ZQInput::PruneOldEdges();
  ZQInput::NoteModalAtFrameStart();
  // 3. Who owns the pointer.
  eng::Vector3 m = eng::Input::mousePosition();
  eng::Vector3 d = m - previousMousePosition;
  // The squared distance must exceed 1: a shift of (1, 0) is ignored, (1, 1) gives 2 and claims
  // the pointer. While fingers are down the mouse cannot claim it.
  if (eng::Input::touchCount() == 0 &&
      (d.x * d.x + d.y * d.y > 1 || eng::Input::GetMouseButton(0) || eng::Input::GetMouseButton(1))) {
    hardwareMouseUntil = Now() + kHardwareMouseWindow;
    pointerTakenSinceMouse = false;
  }
  // Stored even when the mouse was ignored, so movement during a touch is not counted once the
  // touch ends.
  previousMousePosition = m;
  // 4. Touches move the virtual pointer (the trackpad mode moves it itself).
  int mode = PointerMode();
  if (eng::Input::touchCount() > 0) pointerTakenSinceMouse = true;
  auto* es = eng::ui::EventSystem::current();
  for (const auto& t : eng::Input::touches()) {
    // A touch on the UI renews the touch window but leaves the virtual pointer where it was.
    if (ZQInput::IsUiPointerBlocked() || (es && es->IsPointerOverGameObject(t.fingerId))) {
      MarkTouchPointerUsed();
    } else if (mode != 1 && t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled) {
      // With several fingers down, the last one in the list that gets here sets the position. An
      // ending touch is skipped, so the pointer stays at its last place.
      ZQInput::SetVirtualMousePosition(t.position);
    }
  }
  // 5. Movement axes (keyboard and left stick).
  previousHorizontal = currentHorizontal;
  previousVertical = currentVertical;
  // The previous values are saved first; otherwise both samples would be equal and no stick edge
  // would appear.
  currentHorizontal = ReadAxis("Horizontal");
  currentVertical = ReadAxis("Vertical");
  // 6. Right-stick aim.
  if (!eng::Input::GetJoystickNames().empty()) {
    float x = MaxAbs({ReadAxis("ZQ Aim X 3"), ReadAxis("ZQ Aim X 4"), ReadAxis("ZQ Aim X 5")});
    float y = MaxAbs({ReadAxis("ZQ Aim Y 3"), ReadAxis("ZQ Aim Y 4"), ReadAxis("ZQ Aim Y 5")});
    // Compares squared lengths, which puts the dead zone at a radius of 0.2: (0.1, 0.1) gives 0.02
    // and is ignored, (0.3, 0) gives 0.09 and moves the pointer.
    if (x * x + y * y >= kAimDeadZoneSq) {
      // Read before the pointer is taken from the mouse, so aiming goes on from where a resting
      // mouse points.
      eng::Vector3 p = ZQInput::mousePosition();
      // A full deflection at 60 frames per second moves the pointer 15 pixels per frame, also
      // while game time is paused.
      float step = eng::Time::unscaledDeltaTime() * kAimPixelsPerSecond;
      pointerTakenSinceMouse = true;
      // Positions count from the bottom-left and y is subtracted, so a positive reading moves the
      // pointer down.
      ZQInput::SetVirtualMousePosition({p.x + x * step, p.y - y * step});
    }
  }
  // 7. Mapped buttons.
  PreviousMappedButtons.clear();
  // Copied before the new sample is taken, since the edge queries need both.
  for (auto& [k, v] : CurrentMappedButtons) PreviousMappedButtons[k] = v;
  CurrentMappedButtons.clear();
  for (const auto& row : kMapping) CurrentMappedButtons[row.key] = ReadMappedButton(row.key);
}

void ZQInputDriver::OnApplicationFocus(bool focused) {
  // Gaining focus changes nothing. On loss, held input is dropped because its release may happen
  // where this program does not see it.
  if (focused) return;
  ZQInput::ReleaseAllVirtualKeys();
  ZQInput::CancelAllUiPointers();
}
