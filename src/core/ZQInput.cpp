/*
 * Answers key, mouse, axis and pointer queries from static state that the producers write, from
 * the engine's input and from the driver's gamepad mapping. Button and key queries ask the virtual
 * state first, then the engine, then the mapping, and a blocked pointer shuts out only the last
 * two. Edges are stored as the frame number in which they are due, so a query just compares
 * numbers and reading one does not use it up. The driver prunes old edges and notes open modals at
 * the start of its Update.
 */
#include "core/ZQInput.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ZQGameplayUiInputGuard.h"
#include "core/ZQInputDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gui/Stacking.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/core/Statics.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Time.h"
#include "engine/ui/UiEventSystem.h"

std::unordered_set<int> ZQInput::VirtualHeld;
// Maps a key to the frame in which its down edge is reported; VirtualUpFrame does the same for the
// up edge.
std::unordered_map<int, int64_t> ZQInput::VirtualDownFrame;
std::unordered_map<int, int64_t> ZQInput::VirtualUpFrame;
std::unordered_set<int> ZQInput::UiPointerIds;
eng::Vector3 ZQInput::virtualMousePosition;
bool ZQInput::hasVirtualMouse = false;
eng::Vector2 ZQInput::virtualMoveAxis;
bool ZQInput::useVirtualMoveAxis = false;
// Unscaled time at which the block after a UI touch ends. The producers only move it later; the
// reset alone sets it back.
float ZQInput::uiBlockUntil = 0;
int64_t ZQInput::uiBlockedCacheFrame = -1;
bool ZQInput::uiBlockedCacheValue = false;
int64_t ZQInput::modalOpenFrame = -1;

namespace {
// Puts the static state back to its starting values; a new static member needs a line here too, or
// its value outlives the reset.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQInput", [] {
    ZQInput::VirtualHeld.clear();
    ZQInput::VirtualDownFrame.clear();
    ZQInput::VirtualUpFrame.clear();
    ZQInput::UiPointerIds.clear();
    ZQInput::virtualMousePosition = {};
    ZQInput::hasVirtualMouse = false;
    ZQInput::virtualMoveAxis = {};
    ZQInput::useVirtualMoveAxis = false;
    ZQInput::uiBlockUntil = 0;
    ZQInput::uiBlockedCacheFrame = -1;
    ZQInput::uiBlockedCacheValue = false;
    ZQInput::modalOpenFrame = -1;
  });
  return true;
}();

int64_t Frame() { return eng::Time::frameCount(); }
float Now() { return eng::Time::unscaledTime(); }

using eng::KeyCode;
constexpr int kA = eng::ToInt(KeyCode::A), kD = eng::ToInt(KeyCode::D), kS = eng::ToInt(KeyCode::S),
              kW = eng::ToInt(KeyCode::W), kLeft = eng::ToInt(KeyCode::LeftArrow),
              kRight = eng::ToInt(KeyCode::RightArrow), kDown = eng::ToInt(KeyCode::DownArrow),
              kUp = eng::ToInt(KeyCode::UpArrow);

bool Held(int k) { return ZQInput::VirtualHeld.count(k) != 0; }
bool EdgeNow(const std::unordered_map<int, int64_t>& m, int k) {
  auto it = m.find(k);
  return it != m.end() && it->second == Frame();
}
}  // namespace

// --- Producers -------------------------------------------------------------------------

void ZQInput::SetVirtualKey(int key, bool pressed) {
  if (pressed) {
    // The insert succeeds only for a key not yet held, so repeated presses make no new edge. A
    // press in frame 100 is due in frame 101, where readers see it whether they run early or late
    // in the frame.
    if (VirtualHeld.insert(key).second) VirtualDownFrame[key] = Frame() + 1;
  } else if (VirtualHeld.erase(key)) {
    // A press and release within frame 100 leave the key not held, yet both edges are still
    // reported in frame 101.
    VirtualUpFrame[key] = Frame() + 1;
  }
}

void ZQInput::ReleaseAllVirtualKeys() {
  SetVirtualMoveAxis({0, 0});
  // SetVirtualKey erases from VirtualHeld, which would invalidate the iterator of a loop over the
  // set itself, so the loop runs over a copy.
  std::vector<int> held(VirtualHeld.begin(), VirtualHeld.end());
  for (int k : held) SetVirtualKey(k, false);
}

void ZQInput::SetVirtualMoveAxis(eng::Vector2 axis) {
  // NaN fails every comparison below and would end up in the stored axis, so a bad component
  // zeroes both.
  if (!std::isfinite(axis.x) || !std::isfinite(axis.y)) axis = {0, 0};
  float sq = axis.x * axis.x + axis.y * axis.y;
  // Longer vectors are cut to length 1 with their direction kept: (3, 4) has a squared length of
  // 25 and becomes (0.6, 0.8).
  if (sq > 1) axis = axis / std::sqrt(sq);
  virtualMoveAxis = axis;
  // The virtual axis takes over only above a length of 0.01; at rest it leaves movement to keys
  // and the engine's axes.
  useVirtualMoveAxis = axis.x * axis.x + axis.y * axis.y > 0.0001f;
}

void ZQInput::SetVirtualMousePosition(eng::Vector2 p) {
  float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
  // Each coordinate is held within the screen, and one that is not finite falls to the middle: on
  // a width of 1920, 2000 becomes 1920 and NaN becomes 960.
  float x = std::isfinite(p.x) ? std::clamp(p.x, 0.0f, w) : w / 2;
  float y = std::isfinite(p.y) ? std::clamp(p.y, 0.0f, h) : h / 2;
  virtualMousePosition = {x, y, 0};
  hasVirtualMouse = true;
  ZQInputDriver::MarkTouchPointerUsed();
}

void ZQInput::BeginUiPointer(int fingerId) {
  UiPointerIds.insert(fingerId);
  uiBlockUntil = std::max(uiBlockUntil, Now() + kUiBlockTail);
  ZQInputDriver::MarkTouchPointerUsed();
  InvalidateUiBlockedCache();
}

void ZQInput::EndUiPointer(int fingerId) {
  UiPointerIds.erase(fingerId);
  // The tail starts again at the lift: a finger released at 12 s keeps the pointer blocked until
  // 12.45 s. The maximum keeps a later deadline from being shortened.
  uiBlockUntil = std::max(uiBlockUntil, Now() + kUiBlockTail);
  ZQInputDriver::MarkTouchPointerUsed();
  InvalidateUiBlockedCache();
}

void ZQInput::CancelAllUiPointers() {
  UiPointerIds.clear();
  uiBlockUntil = std::max(uiBlockUntil, Now() + kUiBlockTail);
  InvalidateUiBlockedCache();
}

void ZQInput::InvalidateUiBlockedCache() {
  uiBlockedCacheFrame = -1;
  // PointerBlocked asks both caches, so clearing one alone could leave an outdated answer for the
  // rest of the frame.
  ZQGameplayUiInputGuard::InvalidatePointerCache();
}

void ZQInput::PruneOldEdges() {
  int64_t f = Frame();
  // In frame 101 this removes edges due in 100 and keeps those due in 101 and 102. EdgeNow ignores
  // old entries anyway; pruning keeps the maps small.
  std::erase_if(VirtualDownFrame, [f](const auto& e) { return e.second < f; });
  std::erase_if(VirtualUpFrame, [f](const auto& e) { return e.second < f; });
}

void ZQInput::NoteModalAtFrameStart() {
  // Sampled at the start, the frame still counts as modal when the surface closes later in it.
  if (eng::Stacking::Top()) modalOpenFrame = Frame();
}

// --- Queries ---------------------------------------------------------------------------

bool ZQInput::IsUiPointerBlocked() {
  // The first call in a frame settles the answer for all later ones, unless a producer resets the
  // cache in between.
  if (uiBlockedCacheFrame == Frame()) return uiBlockedCacheValue;
  bool v = false;
  if (!UiPointerIds.empty()) {
    v = true;
  } else if (Now() < uiBlockUntil) {
    v = true;
  } else if (eng::Input::touchCount() > 0) {
    if (auto* es = eng::ui::EventSystem::current())
      for (const auto& t : eng::Input::touches())
        if (es->IsPointerOverGameObject(t.fingerId)) { v = true; break; }
  }
  uiBlockedCacheFrame = Frame();
  uiBlockedCacheValue = v;
  return v;
}

bool ZQInput::PointerBlocked() {
  // An open modal surface takes the pointer from everything beneath it, the game included.
  return eng::Stacking::Top() || IsUiPointerBlocked() || ZQGameplayUiInputGuard::ShouldBlockCurrentPointer();
}

bool ZQInput::KeysHeldBack(const eng::Component* reader) {
  // A null reader is the world and is held back by any modal; it is tested first, so Covered is
  // asked only about a real component.
  if (eng::Stacking::Top() && (!reader || eng::Stacking::Covered(reader))) return true;
  // The frame a modal closed in: the press that closed it stays with it.
  return !reader && modalOpenFrame == Frame();
}

// Mouse keys skip the keyboard hold-back because PointerBlocked already takes modals into account.
// A virtual key is tested before that block, so an on-screen button can press Mouse0 while its own
// touch blocks the real mouse.
bool ZQInput::GetKey(int k, const eng::Component* reader) {
  if (!IsMouseKey(k) && KeysHeldBack(reader)) return false;
  if (Held(k)) return true;
  if (IsMouseKey(k) && PointerBlocked()) return false;
  if (eng::Input::GetKey(k)) return true;
  return ZQInputDriver::GetMappedKey(k);
}

bool ZQInput::GetKeyDown(int k, const eng::Component* reader) {
  if (!IsMouseKey(k) && KeysHeldBack(reader)) return false;
  if (EdgeNow(VirtualDownFrame, k)) return true;
  if (IsMouseKey(k) && PointerBlocked()) return false;
  if (eng::Input::GetKeyDown(k)) return true;
  return ZQInputDriver::GetMappedKeyDown(k);
}

bool ZQInput::GetKeyUp(int k, const eng::Component* reader) {
  if (!IsMouseKey(k) && KeysHeldBack(reader)) return false;
  if (EdgeNow(VirtualUpFrame, k)) return true;
  if (IsMouseKey(k) && PointerBlocked()) return false;
  if (eng::Input::GetKeyUp(k)) return true;
  return ZQInputDriver::GetMappedKeyUp(k);
}

bool ZQInput::GetMouseButton(int b) {
  // Only buttons 0 to 2 have a place here; other numbers answer false before a key code is made.
  if (b < 0 || b > 2) return false;
  int k = eng::MouseButtonCode(b);
  if (Held(k)) return true;
  if (PointerBlocked()) return false;
  if (eng::Input::GetMouseButton(b)) return true;
  return ZQInputDriver::GetMappedKey(k);
}

bool ZQInput::GetMouseButtonDown(int b) {
  if (b < 0 || b > 2) return false;
  int k = eng::MouseButtonCode(b);
  if (EdgeNow(VirtualDownFrame, k)) return true;
  if (PointerBlocked()) return false;
  if (eng::Input::GetMouseButtonDown(b)) return true;
  return ZQInputDriver::GetMappedKeyDown(k);
}

bool ZQInput::GetMouseButtonUp(int b) {
  if (b < 0 || b > 2) return false;
  int k = eng::MouseButtonCode(b);
  if (EdgeNow(VirtualUpFrame, k)) return true;
  if (PointerBlocked()) return false;
  if (eng::Input::GetMouseButtonUp(b)) return true;
  return ZQInputDriver::GetMappedKeyUp(k);
}

float ZQInput::GetAxisRaw(std::string_view axis) {
  bool horizontal = eng::EqualsIgnoreCase(axis, "Horizontal");
  bool vertical = !horizontal && eng::EqualsIgnoreCase(axis, "Vertical");
  if (horizontal || vertical) {
    // An active virtual axis replaces the other sources even where it is zero: with (1, 0),
    // Vertical gives 0 though W may be held.
    if (useVirtualMoveAxis) return horizontal ? virtualMoveAxis.x : virtualMoveAxis.y;
    float sum = horizontal ? (Held(kA) || Held(kLeft) ? -1.0f : 0.0f) + (Held(kD) || Held(kRight) ? 1.0f : 0.0f)
                           : (Held(kS) || Held(kDown) ? -1.0f : 0.0f) + (Held(kW) || Held(kUp) ? 1.0f : 0.0f);
    // Opposite keys cancel out, and a sum of 0 goes on to the engine's axis as if no virtual key
    // were held.
    if (std::fabs(sum) > 0.001f) return std::clamp(sum, -1.0f, 1.0f);
  }
  return eng::Input::FindAxisRaw(axis).value_or(0.0f);
}

float ZQInput::GetAxis(std::string_view axis) {
  if (eng::EqualsIgnoreCase(axis, "Horizontal") || eng::EqualsIgnoreCase(axis, "Vertical")) {
    // One such input switches both axes to the raw reading: with only W held virtually, Vertical
    // gives 1 and Horizontal comes from the engine's raw axis.
    if (useVirtualMoveAxis || Held(kW) || Held(kA) || Held(kS) || Held(kD)) return GetAxisRaw(axis);
  }
  return eng::Input::FindAxis(axis).value_or(0.0f);
}

// The real mouse counts only while it is unblocked and owns the pointer; otherwise the last
// virtual position applies, or the screen's middle before one was set.
eng::Vector3 ZQInput::mousePosition() {
  if (!PointerBlocked() && ZQInputDriver::UseHardwareMouse()) return eng::Input::mousePosition();
  if (hasVirtualMouse) return virtualMousePosition;
  return {static_cast<float>(eng::Screen::width()) / 2, static_cast<float>(eng::Screen::height()) / 2, 0};
}

eng::Vector2 ZQInput::moveAxis() { return useVirtualMoveAxis ? virtualMoveAxis : eng::Vector2{0, 0}; }
bool ZQInput::useMoveAxis() { return useVirtualMoveAxis; }

void ZQInput::Bootstrap() {
  // A driver that already exists is reused, so calling this again adds no second one and only
  // supplies a missing guard.
  auto drivers = eng::Engine::FindObjectsOfType<ZQInputDriver>(true);
  if (drivers.empty()) {
    auto* go = eng::GameObject::Create(kDriverObjectName);
    eng::Engine::current().DontDestroyOnLoad(go);
    go->AddComponent<ZQGameplayUiInputGuard>();
    go->AddComponent<ZQInputDriver>();
    return;
  }
  auto* go = drivers.front()->gameObject();
  if (!go->GetComponent<ZQGameplayUiInputGuard>()) go->AddComponent<ZQGameplayUiInputGuard>();
}
