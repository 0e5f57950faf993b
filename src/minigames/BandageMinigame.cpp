/*
 * Follows the hand's angle round the limb and pays out dressing for the progress made. Update
 * decides from the clicks whether the free end is held and draws the ring, reticle and roll;
 * PhysicsUpdate moves bandageAngle with the held hand and calls WrapStep when enough new angle is
 * covered. lastActionAngle remembers how far has been paid for, so a stretch covered again after
 * turning back is not paid twice.
 */
#include "minigames/BandageMinigame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "body/Limb.h"
#include "core/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "items/Item.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameScreens.h"

namespace {
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
float Length(eng::Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }
eng::Vector2 Unit(eng::Vector2 v) {
  float l = Length(v);
  return l > 0 ? v * (1.0f / l) : eng::Vector2{};
}
}  // namespace

BandageMinigame::BandageMinigame(OnBandageUse onUse, eng::Color colour, Limb* l)
    : color(colour), OnUse(std::move(onUse)), limb(l) {}

// Passing x before y to atan2 puts 0 at the top and makes the angle grow clockwise: (1, 0) gives
// 90, (-1, 0) gives -90 and so 270.
float BandageMinigame::AngleOf(eng::Vector2 p) {
  float a = std::atan2(p.x, p.y) * kDeg;
  return a < 0 ? a + 360 : a;
}

eng::Vector2 BandageMinigame::Direction(float a) { return {std::sin(a / kDeg), std::cos(a / kDeg)}; }

float BandageMinigame::HandRotOffset() { return game().handPos.x * 0.02f; }

void BandageMinigame::Start() {
  eng::GameObject* screen = game().CreateScreen(kScreen);
  if (limb && limb->prostheticInfo.hasProsthetic) {
    game().EndMinigame();
    return;
  }
  if (!screen) return;
  roll = minigame_screens::Child<eng::ui::RectTransform>(screen, 0);
  bandageSprite = minigame_screens::Child<eng::ui::Image>(screen, 1);
  bandageGrabReticle = minigame_screens::Child<eng::ui::RectTransform>(screen, 3);
  bleedSprite = minigame_screens::Child<eng::ui::Image>(screen, 4);
  if (bandageSprite) bandageSprite->color = color;
  if (roll)
    if (auto* img = roll->gameObject()->GetComponent<eng::ui::Image>()) img->color = color;
}

void BandageMinigame::WrapStep() {
  if (OnUse) OnUse(1.0f / 18.0f);
  lastActionAngle += 20;
  if (didWrap) sizeMultiplier += 0.0015f;
}

void BandageMinigame::PhysicsUpdate(float dt) {
  MinigameBase& g = game();
  if (holdingBandage) {
    float mult = limb ? limb->bandageMinigameSpeedMult : 1.0f;
    g.handVelocity += (eng::Vector2{} - g.handVelocity) * std::clamp(dt * 34 * mult, 0.0f, 1.0f);
    float angle = AngleOf(Unit(g.handPos));
    // A forward jump of 20 degrees or more is ignored, so the hand cannot skip part of the circle.
    if (angle - bandageAngle < 20) {
      // Crossing the top: steps just past 20, 40 and so on to 340 leave lastActionAngle at 340,
      // which becomes -20 here and 0 after WrapStep, the 18th step of the turn.
      if (bandageAngle > 350 && (angle < 90 || angle == 360)) {
        lastActionAngle -= 360;
        bandageAngle -= 360;
        didWrap = true;
        eng::Vector2 at{};
        if (Item* it = g.item()) {
          eng::Vector3 p = it->transform().position();
          at = {p.x, p.y};
        }
        Sound::Play("bandage", at);
        WrapStep();
      } else if (angle - float(lastActionAngle) > 20) {
        WrapStep();
      }
      bandageAngle = angle;
    }
  }
  float dist = Length(g.handPos);
  // Keeps the hand off the limb by putting it back on a circle of radius 250; at the exact centre
  // Unit gives zero and the hand stays there.
  if (dist < 250) {
    eng::Vector2 dir = Unit(g.handPos);
    g.handVelocity += dir * (dt * 25);
    g.handPos = dir * 250.0f;
    if (!holdingBandage) g.handVelocity = g.handVelocity * 0.9f;
  }
}

void BandageMinigame::Update(const UiCasts&) {
  MinigameBase& g = game();
  if (g.handStartedClicking) {
    eng::Vector2 dir = Unit(g.handPos);
    eng::Vector2 end = Direction(bandageAngle);
    // 0.9 is the cosine of about 26 degrees: the grab depends on direction, not on distance from
    // the centre.
    if (Length(g.handPos) > 0 && dir.x * end.x + dir.y * end.y > 0.9f) holdingBandage = true;
  }
  if (g.handStoppedClicking) holdingBandage = false;
  if (bandageSprite) {
    bandageSprite->SetFillAmount(didWrap ? 1.0f : bandageAngle / 360.0f);
    bandageSprite->transform().SetLocalScale({sizeMultiplier, sizeMultiplier, 1});
  }
  if (bandageGrabReticle) bandageGrabReticle->transform().SetLocalRotation(-bandageAngle);
  if (roll) {
    Item* it = g.item();
    float c = it ? it->condition : 0;
    // A condition of 0.5 gives 0.75, so the roll shrinks slowly at first and faster towards the
    // end.
    float s = 1 - (1 - c) * (1 - c);
    roll->transform().SetLocalScale({s, s, 1});
    float distance = s < 0 ? 253.0f : 253.0f + 137.0f * std::clamp(s, 0.0f, 1.0f);
    roll->SetAnchoredPosition(Direction(bandageAngle) * distance);
    roll->transform().SetLocalRotation(-3 * bandageAngle);
  }
  minigame_screens::ShowBleeding(bleedSprite, limb);
}
