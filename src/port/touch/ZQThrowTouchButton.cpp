/*
 * Runs one throw gesture from press to lift, owned by the first finger through activePointerId.
 * UpdateAim derives direction and power from the vector between startScreen and currentScreen,
 * steers the body's look target and redraws the guide. Lifting ends in a throw past the dead zone
 * or a drop within it; a cancel does neither. Both ways finish in FinishVisual, which frees the
 * pointer and clears the aim, so it must run after the throw has used them.
 */
#include "port/touch/ZQThrowTouchButton.h"

#include <algorithm>
#include <cmath>

#include "body/Body.h"
#include "core/Locale.h"
#include "core/ZQInput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/KeyCode.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "player/PlayerCamera.h"
#include "port/touch/ZQControlVisual.h"
#include "port/touch/ZQHaptics.h"

namespace {
bool HasDpi(float dpi) { return dpi > 0 && std::isfinite(dpi); }
eng::Vector2 ToVec2(eng::Vector3 v) { return {v.x, v.y}; }
}  // namespace

float ZQThrowTouchButton::GetDeadZonePixels() {
  float dpi = eng::Screen::dpi();
  // 420 dpi gives 29.4 pixels; 160 dpi would give 11.2 and is raised to 24. Without a usable dpi
  // the zone is 28.
  return HasDpi(dpi) ? std::clamp(dpi * 0.07f, 24.0f, 48.0f) : 28.0f;
}

float ZQThrowTouchButton::GetFullPowerDistancePixels() {
  float s = 0.34f * static_cast<float>(std::min(eng::Screen::width(), eng::Screen::height()));
  float dpi = eng::Screen::dpi();
  if (!HasDpi(dpi)) return std::clamp(s, 190.0f, 420.0f);
  // For a short side of 1080 and 420 dpi, the larger of 367.2 and 302.4 is taken, so full power
  // needs a drag of 367.2 pixels.
  return std::clamp(std::max(s, 0.72f * dpi), 210.0f, 470.0f);
}

void ZQThrowTouchButton::SetBodyAim(PlayerCamera* player, eng::Vector2 direction) {
  eng::Camera* cam = eng::Camera::main();
  if (!cam || !player || !player->body) return;
  eng::Vector3 bodyPos = player->body->transform().position();
  eng::Vector2 p = ToVec2(cam->WorldToScreenPoint(bodyPos));
  // Puts the target far from the body, as only the direction matters: 626.4 pixels on a screen
  // 1080 high.
  float reach = std::max(0.58f * static_cast<float>(eng::Screen::height()), 560.0f);
  eng::Vector2 t = p + direction * reach;
  // The distance along z from camera to body, so the unprojected point lies at the body's depth.
  float depth = std::abs(cam->transform().position().z - bodyPos.z);
  eng::Vector3 world = cam->ScreenToWorldPoint({t.x, t.y, depth});
  player->body->targetLookPos = {world.x, world.y};
  // Keeps the virtual mouse on the same point as the look target.
  ZQInput::SetVirtualMousePosition(t);
}

void ZQThrowTouchButton::EnsureGuide() {
  // Built once; without a parent nothing is made, and the next press tries again.
  if (guideObject || !guideParent) return;
  guideObject = eng::GameObject::Create("Throw Aim Guide", guideParent->gameObject());
  auto* root = guideObject->AddComponent<eng::ui::RectTransform>();
  root->SetAsLastSibling();
  auto child = [&](const char* name, eng::Vector2 pivot) {
    auto* go = eng::GameObject::Create(name, guideObject);
    auto* rt = go->AddComponent<eng::ui::RectTransform>();
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot(pivot);
    return rt;
  };
  // The pivot at the middle of the left end lets the line grow and turn about the drag's start.
  lineRect = child("Direction", {0, 0.5f});
  lineImage = lineRect->gameObject()->AddComponent<eng::ui::Image>();
  // The guide's parts must not catch touches meant for the controls beneath them.
  lineImage->raycastTarget = false;
  endRect = child("End", {0.5f, 0.5f});
  endImage = endRect->gameObject()->AddComponent<eng::ui::Image>();
  endImage->raycastTarget = false;
  labelRect = child("Power", {0.5f, 0});
  labelRect->SetSizeDelta({140, 50});
  // The outline is a dark copy offset by (2, -2) behind the text.
  auto* shadowGo = eng::GameObject::Create("Outline", labelRect->gameObject());
  shadowGo->AddComponent<eng::ui::RectTransform>()->Stretch({2, -2}, {2, -2});
  auto* shadow = shadowGo->AddComponent<eng::ui::Text>();
  auto* textGo = eng::GameObject::Create("Text", labelRect->gameObject());
  textGo->AddComponent<eng::ui::RectTransform>()->Stretch();
  label = textGo->AddComponent<eng::ui::Text>();
  for (eng::ui::Text* t : {shadow, label}) {
    t->fontSize = 27;
    t->fontStyle = eng::FontStyle::Bold;
    t->alignment = eng::TextAnchor::MiddleCenter;
    t->raycastTarget = false;
  }
  shadow->color = {0, 0, 0, 0.9f};
  guideObject->SetActive(false);
}

void ZQThrowTouchButton::OnPointerDown(eng::ui::PointerEventData& e) {
  e.Use();
  // A second finger is ignored while the first is aiming.
  if (activePointerId != kNoPointer) return;
  activePointerId = e.pointerId;
  startScreen = currentScreen = e.position;
  currentPower = 0;
  aiming = false;
  lastHapticStep = 0;
  ZQInput::BeginUiPointer(activePointerId);
  if (visual) visual->SetPressed(true);
  ZQHaptics::ControlPressed(eng::ToInt(eng::KeyCode::T));
  ZQHaptics::ResetThrowCharge();
  EnsureGuide();
  if (guideObject) guideObject->SetActive(true);
  UpdateAim();
}

void ZQThrowTouchButton::OnDrag(eng::ui::PointerEventData& e) {
  e.Use();
  if (e.pointerId != activePointerId) return;
  currentScreen = e.position;
  UpdateAim();
}

void ZQThrowTouchButton::OnPointerUp(eng::ui::PointerEventData& e) {
  e.Use();
  if (e.pointerId != activePointerId) return;
  currentScreen = e.position;
  UpdateAim();
  ReleaseThrow();
}

void ZQThrowTouchButton::OnPointerExit(eng::ui::PointerEventData& e) {
  e.Use();
  // Leaving the button is part of a normal drag, so the gesture goes on and only the position is
  // noted.
  if (e.pointerId == activePointerId) currentScreen = e.position;
}

void ZQThrowTouchButton::OnPointerCancel(eng::ui::PointerEventData& e) {
  e.Use();
  Cancel();
}

void ZQThrowTouchButton::Update() {
  // Aims again even when the finger rests, since the body and camera may have moved.
  if (activePointerId != kNoPointer) UpdateAim();
}

void ZQThrowTouchButton::UpdateAim() {
  float d = (currentScreen - startScreen).magnitude();
  float dead = GetDeadZonePixels(), full = GetFullPowerDistancePixels();
  aiming = d >= dead;
  // Power counts from the edge of the dead zone: with 29.4 and 367.2, a drag of 198.3 gives 168.9
  // / 337.8 = 0.5.
  currentPower = full == dead ? 0 : std::clamp((d - dead) / (full - dead), 0.0f, 1.0f);
  PlayerCamera* pc = PlayerCamera::main;
  if (pc && pc->body) {
    if (aiming) {
      eng::Vector2 dir = d <= 0.00001f ? eng::Vector2{0, 0} : (currentScreen - startScreen) / d;
      SetBodyAim(pc, dir);
      pc->timeHeldThrow = 0.15f + 0.35f * currentPower;
      // Four steps over the power range: 0.5 is step 3, and 1 would be 5 but is held at 4. Only a
      // step above the highest so far gives a pulse, so wavering at a boundary does not repeat it.
      int step = std::clamp(static_cast<int>(std::floor(4 * currentPower)) + 1, 1, 4);
      if (step > lastHapticStep) {
        lastHapticStep = step;
        ZQHaptics::ThrowCharge(currentPower);
      }
    } else {
      pc->timeHeldThrow = 0;
    }
  }
  UpdateGuide();
}

void ZQThrowTouchButton::UpdateGuide() {
  if (!guideObject || !guideParent) return;
  eng::Vector2 a = guideParent->WorldToLocal(startScreen), b = guideParent->WorldToLocal(currentScreen);
  // A point that cannot be converted leaves the guide as it was last drawn.
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) return;
  // The children are anchored at the guide's lower left corner; positions are
  // the parent's local points, so they are taken relative to that corner.
  eng::Vector3 corners[4];
  guideObject->GetComponent<eng::ui::RectTransform>()->GetWorldCorners(corners);
  eng::Vector2 corner = guideParent->WorldToLocal({corners[0].x, corners[0].y});
  eng::Vector2 v = b - a;
  float len = v.magnitude(), p = currentPower;
  lineRect->SetAnchoredPosition(a - corner);
  lineRect->SetSizeDelta({std::max(std::min(len, kGuideMaxLength), 10.0f), 11 + 13 * p});
  lineRect->gameObject()->transform().SetLocalRotation(std::atan2(v.y, v.x) * 180.0f / 3.14159265f);
  // Blends from light blue at no power to red at full power.
  eng::Color c{0.2f + 0.8f * p, 0.82f - 0.58f * p, 1 - 0.92f * p, 0.94f + 0.04f * p};
  lineImage->color = c;
  endImage->color = c;
  label->color = c;
  // Avoids dividing by zero when the finger has not moved.
  eng::Vector2 end = (len * len <= 0.001f || len <= 0.00001f) ? a : a + v / len * std::min(len, kGuideMaxLength);
  endRect->SetAnchoredPosition(end - corner);
  float side = 32 + 26 * p;
  endRect->SetSizeDelta({side, side});
  labelRect->SetAnchoredPosition(end - corner + eng::Vector2{0, 34});
  // Shows the strength ReleaseThrow passes on, 0.25 + 0.75 * power: half power reads 62% and
  // throws with 0.625.
  std::string text = aiming ? std::to_string(static_cast<int>(std::nearbyint(25 + 75 * p))) + "%"
                            : Locale::GetOther("throwdrop");
  for (const auto& child : labelRect->gameObject()->children())
    if (auto* t = child->GetComponent<eng::ui::Text>()) t->SetText(text);
}

void ZQThrowTouchButton::ReleaseThrow() {
  PlayerCamera* pc = PlayerCamera::main;
  if (pc && pc->body) {
    Body* body = pc->body;
    // With an empty hand, or a time scale above 5, lifting neither throws nor drops.
    if (body->HoldingItem(body->handSlot) && eng::Time::timeScale() <= 5) {
      if (aiming) {
        eng::Vector2 v = currentScreen - startScreen;
        if (v.sqrMagnitude() > 0.001f) SetBodyAim(pc, v / v.magnitude());
        body->ThrowItem(0.25f + 0.75f * currentPower);
        ZQHaptics::ThrowRelease(currentPower);
      } else {
        body->DropItem(body->handSlot);
        ZQHaptics::UiTick();
      }
    }
    pc->timeHeldThrow = 0;
  }
  FinishVisual();
}

void ZQThrowTouchButton::Cancel() {
  if (PlayerCamera::main) PlayerCamera::main->timeHeldThrow = 0;
  FinishVisual();
}

void ZQThrowTouchButton::FinishVisual() {
  // Must precede clearing the id, which also keeps a repeated call from ending the pointer twice.
  if (activePointerId != kNoPointer) ZQInput::EndUiPointer(activePointerId);
  activePointerId = kNoPointer;
  aiming = false;
  currentPower = 0;
  if (visual) visual->SetPressed(false);
  if (guideObject) guideObject->SetActive(false);
  ZQHaptics::ResetThrowCharge();
}
