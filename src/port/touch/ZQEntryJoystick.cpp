/*
 * Turns one finger's position into a move axis, four held movement keys and haptic ticks. A press
 * claims the pointer and moves the base, drags of that pointer go through Apply to SetMove, and
 * Release undoes all of it on lift, cancel or disable. Update only fades the colours.
 */
#include "port/touch/ZQEntryJoystick.h"

#include <algorithm>
#include <cmath>

#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "port/touch/ZQEntryLayout.h"
#include "port/touch/ZQHaptics.h"

eng::Handle<ZQEntryJoystick> ZQEntryJoystick::active;

namespace {
const bool kRegistered = [] {
  eng::Statics::RegisterReset("ZQEntryJoystick", [] { ZQEntryJoystick::active = {}; });
  return true;
}();

// Forwards changes only, so a steady drag doesn't send the same key state again on each event.
void Set(bool& state, const char* action, eng::KeyCode fallback, bool next) {
  if (state == next) return;
  state = next;
  ZQInput::SetVirtualKey(ZQEntryLayout::Bind(action, eng::ToInt(fallback)), next);
}
}  // namespace

bool ZQEntryJoystick::ContainsScreenPoint(eng::Vector2 p) {
  ZQEntryJoystick* j = active.get();
  if (!j || !j->enabled() || !j->gameObject()->activeInHierarchy() || !j->zone) return false;
  return j->zone->ContainsWorldPoint(p);
}

void ZQEntryJoystick::Awake() {
  zone = GetComponent<eng::ui::RectTransform>();
  if (stickBase) home = stickBase->anchoredPosition();
  active = eng::Handle<ZQEntryJoystick>(this);
}

// The base's centre keeps 60% of the radius from the zone's edges. The inner max holds the upper
// bound at or above the lower one, as std::clamp requires, even in a zone narrower than both
// margins.
eng::Vector2 ZQEntryJoystick::ClampInsideZone(eng::Vector2 local) const {
  if (!zone) return local;
  eng::Rect r = zone->rect();
  float m = radius * 0.6f;
  return {std::clamp(local.x, r.x + m, std::max(r.x + m, r.x + r.width - m)),
          std::clamp(local.y, r.y + m, std::max(r.y + m, r.y + r.height - m))};
}

void ZQEntryJoystick::SetMove(eng::Vector2 v) {
  ZQInput::SetVirtualMoveAxis(v);
  Set(w, "up", eng::KeyCode::W, v.y > kKeyThreshold);
  Set(s, "down", eng::KeyCode::S, v.y < -kKeyThreshold);
  Set(d, "right", eng::KeyCode::D, v.x > kKeyThreshold);
  Set(a, "left", eng::KeyCode::A, v.x < -kKeyThreshold);
}

void ZQEntryJoystick::Apply(eng::Vector2 screenPoint) {
  if (!stickBase) return;
  eng::Vector2 local = stickBase->WorldToLocal(screenPoint);
  if (!std::isfinite(local.x) || !std::isfinite(local.y)) return;
  eng::Vector2 v = local / std::max(radius, 1.0f);
  float len = v.magnitude();
  if (len > 1) v = v / len, len = 1;
  if (len < deadZone) v = {0, 0};
  if (knob) knob->SetAnchoredPosition(v * radius);
  SetMove(v);
  // Forgetting the sector makes the next push out of the dead zone tick again, even in the same
  // direction.
  if (v.x == 0 && v.y == 0) {
    lastSector = -1;
    return;
  }
  // Adding 360 keeps the angle positive, so the remainder is never negative: -45 degrees becomes
  // 315, sector 7, and 0 becomes 360, which wraps from 8 to sector 0.
  double deg = std::atan2(v.y, v.x) * 180.0 / 3.14159265358979 + 360.0;
  int sector = static_cast<int>(std::nearbyint(deg / 45.0)) % 8;  // nearest, halves to even
  if (sector != lastSector) ZQHaptics::UiTick();
  lastSector = sector;
}

void ZQEntryJoystick::OnPointerDown(eng::ui::PointerEventData& e) {
  e.Use();
  if (pointer != kNoPointer) return;
  pointer = e.pointerId;
  ZQInput::BeginUiPointer(pointer);
  // The base moves before Apply measures from it. A press away from the edges therefore starts
  // centred, while one near an edge, where the base is held back, deflects at once.
  if (zone && stickBase) stickBase->SetAnchoredPosition(ClampInsideZone(zone->WorldToLocal(e.position)));
  Apply(e.position);
}

void ZQEntryJoystick::OnDrag(eng::ui::PointerEventData& e) {
  e.Use();
  if (e.pointerId == pointer) Apply(e.position);
}

void ZQEntryJoystick::OnPointerUp(eng::ui::PointerEventData& e) {
  e.Use();
  if (e.pointerId == pointer) Release();
}

void ZQEntryJoystick::OnPointerCancel(eng::ui::PointerEventData& e) {
  e.Use();
  Release();
}

// Also runs with no finger down, so the pointer is ended only if one was claimed, and before its
// id is cleared.
void ZQEntryJoystick::Release() {
  SetMove({0, 0});
  if (knob) knob->SetAnchoredPosition({0, 0});
  if (stickBase) stickBase->SetAnchoredPosition(home);
  if (pointer != kNoPointer) ZQInput::EndUiPointer(pointer);
  pointer = kNoPointer;
  lastSector = -1;
}

void ZQEntryJoystick::Update() {
  // The exponent makes the fade independent of frame rate: 18% of the way at 60 frames a second,
  // about 33% at 30.
  float t = std::clamp(1 - std::pow(0.82f, 60 * eng::Time::unscaledDeltaTime()), 0.0f, 1.0f);
  bool held = pointer != kNoPointer;
  if (baseImage) baseImage->color = eng::Color::Lerp(baseImage->color, held ? PressedBase : IdleBase, t);
  if (knobImage)
    knobImage->color = eng::Color::Lerp(knobImage->color,
                                        held ? eng::Color{0.68f, 0.96f, 1, 1} : eng::Color{0.18f, 0.82f, 1, 0.88f}, t);
}
