/*
 * Turns pointer events on an on-screen key into virtual key state in ZQInput. A plain button
 * presses and releases its own key, while a button with allowDpadChord works through DpadGestures,
 * which maps a pointer id to the arrows that finger holds. Sliding onto another arrow swaps the
 * held one on the same axis, and lifting the finger lets go of its whole set. The pointer is
 * claimed on the down event and given back on the up event or in Release, so the claim outlasts a
 * slide off the button.
 */
#include "port/touch/ZQTouchButton.h"

#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UiEventSystem.h"
#include "port/touch/ZQControlVisual.h"
#include "port/touch/ZQHaptics.h"

std::map<int, std::set<ZQTouchButton*>> ZQTouchButton::DpadGestures;
std::vector<eng::ui::RaycastResult> ZQTouchButton::DragRaycasts;

namespace {
// The map holds raw button pointers, so a statics reset has to empty it or entries could outlive
// their buttons.
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQTouchButton", [] {
    ZQTouchButton::DpadGestures.clear();
    ZQTouchButton::DragRaycasts.clear();
    ZQTouchButton::DragRaycasts.reserve(16);
  });
  return true;
}();
using eng::KeyCode;
using eng::ToInt;
}  // namespace

bool ZQTouchButton::IsHorizontalDpadKey(int k) {
  return k == ToInt(KeyCode::A) || k == ToInt(KeyCode::D) || k == ToInt(KeyCode::RightArrow) ||
         k == ToInt(KeyCode::LeftArrow);
}

bool ZQTouchButton::IsVerticalDpadKey(int k) {
  return k == ToInt(KeyCode::S) || k == ToInt(KeyCode::W) || k == ToInt(KeyCode::UpArrow) ||
         k == ToInt(KeyCode::DownArrow);
}

void ZQTouchButton::PressKey(bool haptic) {
  ZQInput::SetVirtualKey(key, true);
  if (visual) visual->SetPressed(true);
  if (haptic) ZQHaptics::ControlPressed(key);
}

void ZQTouchButton::ReleaseKey() {
  ZQInput::SetVirtualKey(key, false);
  if (visual) visual->SetPressed(false);
}

void ZQTouchButton::AddDpadButton(int pointerId, ZQTouchButton* b, bool haptic) {
  // insert reports true only for a button not yet in the set, so adding a held arrow again neither
  // presses nor buzzes twice.
  if (DpadGestures[pointerId].insert(b).second) b->PressKey(haptic);
}

void ZQTouchButton::SetDpadAxisButton(int pointerId, ZQTouchButton* desired, bool haptic) {
  auto& set = DpadGestures[pointerId];
  if (!desired) return;  // the finger keeps what it holds
  bool horizontal = IsHorizontalDpadKey(desired->key), vertical = IsVerticalDpadKey(desired->key);
  // Lets go of the other arrows on the desired key's axis. A finger holding W and A that slides to
  // D loses A, keeps W, and ends up with W and D.
  for (auto it = set.begin(); it != set.end();) {
    ZQTouchButton* other = *it;
    bool sameAxis = (horizontal && IsHorizontalDpadKey(other->key)) || (vertical && IsVerticalDpadKey(other->key));
    if (other != desired && sameAxis) {
      other->ReleaseKey();
      it = set.erase(it);
    } else {
      ++it;
    }
  }
  if (set.insert(desired).second) desired->PressKey(haptic);
}

void ZQTouchButton::ReleaseDpadGesture(int pointerId) {
  auto it = DpadGestures.find(pointerId);
  if (it == DpadGestures.end()) return;
  // The set is moved out first because erasing the entry destroys it, and the loop still needs the
  // buttons.
  std::set<ZQTouchButton*> held = std::move(it->second);
  DpadGestures.erase(it);
  for (ZQTouchButton* b : held) b->ReleaseKey();
}

void ZQTouchButton::OnPointerDown(eng::ui::PointerEventData& e) {
  activePointerId = e.pointerId;
  ZQInput::BeginUiPointer(e.pointerId);
  if (allowDpadChord) AddDpadButton(e.pointerId, this, true);
  else PressKey(true);
  e.Use();
}

void ZQTouchButton::OnPointerUp(eng::ui::PointerEventData& e) {
  if (allowDpadChord) ReleaseDpadGesture(e.pointerId);
  else ReleaseKey();
  ZQInput::EndUiPointer(e.pointerId);
  if (e.pointerId == activePointerId) activePointerId = kNoPointer;
  e.Use();
}

void ZQTouchButton::OnPointerEnter(eng::ui::PointerEventData& e) {
  if (!allowDpadChord || !DpadGestures.count(e.pointerId)) return;
  SetDpadAxisButton(e.pointerId, this, true);
  e.Use();
}

void ZQTouchButton::OnPointerExit(eng::ui::PointerEventData& e) {
  if (!allowDpadChord) ReleaseKey();  // the pointer stays claimed until it is lifted
  e.Use();
}

void ZQTouchButton::OnDrag(eng::ui::PointerEventData& e) {
  if (!allowDpadChord || !DpadGestures.count(e.pointerId)) return;
  eng::ui::EventSystem* es = eng::ui::EventSystem::current();
  if (!es) return;
  DragRaycasts.clear();
  es->RaycastAll(e, DragRaycasts);
  ZQTouchButton* target = nullptr;
  // Hits are taken in raycast order and the first one under a chord button wins. Over a gap the
  // target stays null, which leaves the held arrows as they are.
  for (const auto& hit : DragRaycasts) {
    if (!hit.gameObject) continue;
    auto* b = hit.gameObject->GetComponentInParent<ZQTouchButton>();
    if (b && b->allowDpadChord) {
      target = b;
      break;
    }
  }
  SetDpadAxisButton(e.pointerId, target, true);
  e.Use();
}

void ZQTouchButton::OnPointerCancel(eng::ui::PointerEventData& e) {
  Release();
  e.Use();
}

void ZQTouchButton::Release() {
  // The gesture goes first, since activePointerId is its key in the map and is cleared below.
  if (allowDpadChord && activePointerId != kNoPointer) ReleaseDpadGesture(activePointerId);
  else if (!allowDpadChord) ReleaseKey();
  if (activePointerId != kNoPointer) {
    ZQInput::EndUiPointer(activePointerId);
    activePointerId = kNoPointer;
  }
}

void ZQTouchButton::OnDisable() {
  if (allowDpadChord) {
    // The finger may have gone down on another arrow and slid here, in which case activePointerId
    // is unset and Release alone would miss it. Ids are collected first because ReleaseDpadGesture
    // erases from the map being walked.
    std::vector<int> fingers;
    for (auto& [id, set] : DpadGestures)
      if (set.count(this)) fingers.push_back(id);
    for (int id : fingers) ReleaseDpadGesture(id);
  }
  Release();
}

void ZQTouchButton::OnApplicationFocus(bool focused) {
  if (!focused) Release();
}
