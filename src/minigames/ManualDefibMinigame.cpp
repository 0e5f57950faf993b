/*
 * Simulates a defibrillator whose dial sets desiredCharge, whose charge button starts or stops the
 * filling of currentCharge, and whose shock button releases it into the body that owns limb.
 * Update first checks and drains the battery, then handles clicks, the dial and charging, and ends
 * with Refresh, which writes the state to the readouts. A shock's power depends on how near
 * currentCharge is to twice the fibrillation progress, and the readout gives only a window around
 * that value.
 */
#include "minigames/ManualDefibMinigame.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/ECGVisualizer.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/TextUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/BatteryItem.h"
#include "items/Item.h"
#include "minigames/AEDMinigame.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameScreens.h"
#include "player/FilledImagePP.h"

namespace {
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
std::string Rounded(float v) { return std::to_string(static_cast<long long>(eng::RoundHalfEven(v))); }
Body* BodyOf(Limb* l) { return l ? l->body : nullptr; }
}  // namespace

// Gives 70 at an intelligence of 10 and 5 less for each point above, so 45 at 15, down to the
// floor of 5 from 23 on.
float ManualDefibMinigame::GetEstimationRange() const {
  Body* b = BodyOf(limb);
  const float intelligence = b ? b->skills.INTFrom10() + 10 : 10;
  return std::max(5.0f, 70 - 5 * (intelligence - 10));
}

// At a progress of 60, a charge of 120 gives 1 and a charge of 80 gives 0.5. With the progress
// more than 40 away from half the charge the result is negative, which is why Shock clamps it.
float ManualDefibMinigame::ChanceToWork() const {
  Body* b = BodyOf(limb);
  const float f = b ? b->fibrillationProgress : 0;
  return 1 - std::abs(f - currentCharge / 2) / 40;
}

// Linear and falling: -170 gives 200, 0 gives 105 and 170 gives 10.
float ManualDefibMinigame::AngleToChargeAmount(float angle) { return 200 + (angle + 170) * (10.0f - 200.0f) / 340.0f; }

float ManualDefibMinigame::GetAngleToPoint(float x, float y) {
  const float len = std::hypot(x, y);
  if (len <= 0) return -90;
  return std::atan2(y / len, x / len) * kDeg - 90;
}

Minigame::HandSpriteType ManualDefibMinigame::HandType() {
  return MinigameBase::main && MinigameBase::main->handPos.x > -60 ? HandSpriteType::Point : HandSpriteType::Grasp;
}

void ManualDefibMinigame::Start() {
  eng::GameObject* screen = game().CreateScreen(kScreen);
  eng::GameObject* panel = minigame_screens::ChildObject(screen, 0);
  Body* b = BodyOf(limb);
  onTorso = b && b->limbs.size() > 1 && b->limbs[1] == limb;
  if (panel) {
    if (eng::GameObject* e = minigame_screens::ChildObject(panel, 4)) ecg = e->GetComponent<ECGVisualizer>();
    if (ecg) {
      ecg->body = b;
      if (!onTorso) {
        ecg->followBody = false;
        ecg->writeHeight = 0;
      }
    }
    // Null entries are pushed too, so positions 0 to 7 keep their meaning for Refresh: panel child
    // 5 is texts[3].
    for (int i : {0, 1, 2, 5, 6, 7, 8, 9}) texts.push_back(minigame_screens::Child<eng::ui::Text>(panel, i));
    battery = minigame_screens::Child<eng::ui::Image>(panel, 3);
    chargingImage = minigame_screens::Child<eng::ui::Image>(panel, 10);
  }
  dial = minigame_screens::Child<eng::ui::RectTransform>(screen, 1);
  charge = minigame_screens::Child<eng::ui::RectTransform>(screen, 2);
  shock = minigame_screens::Child<eng::ui::RectTransform>(screen, 3);
  desiredCharge = 100;
  // Drawn once, so the shown window keeps its offset instead of jumping every frame.
  rangeOffset = eng::Random::Range(-1.0f, 1.0f);
}

void ManualDefibMinigame::PhysicsUpdate(float) {
  if (!holdingDial || !dial) return;
  MinigameBase& g = game();
  const eng::Vector2 d = g.handPos - dial->anchoredPosition();
  const float len = std::hypot(d.x, d.y);
  // Ties the hand to the dial while it is held: from 100 units away it is pulled back to 75 in the
  // same direction.
  if (len > 75) g.handPos = dial->anchoredPosition() + d * (75 / len);
}

void ManualDefibMinigame::Shock() {
  ++shockCount;
  // Power depends on currentCharge, so it has to be worked out before the reset below, as does the
  // battery cost: a charge of 200 costs 0.05.
  const float power = std::clamp(ChanceToWork(), 0.0f, 1.0f);
  if (Body* b = BodyOf(limb)) b->ApplyDefibrillation(power, false);
  body_services::Haptic("DefibShock");
  if (BatteryItem* bat = AEDMinigame::Battery()) bat->DrainCharge(currentCharge / 4000);
  currentCharge = 0;
  charging = false;
  Sound::Play("manualdefib", {0, 0}, true);
}

void ManualDefibMinigame::Update(const UiCasts& uiCasts) {
  MinigameBase& g = game();
  BatteryItem* bat = AEDMinigame::Battery();
  if (!bat || !bat->hasCharge()) {
    g.EndMinigame();
    return;
  }
  bat->DrainCharge(eng::Time::deltaTime() / 800);
  if (g.handStartedClicking)
    for (const auto& c : uiCasts) {
      if (!c.gameObject) continue;
      if (dial && c.gameObject == dial->gameObject()) {
        holdingDial = true;
        break;
      }
      if (charge && c.gameObject == charge->gameObject()) {
        charging = !charging;
        break;
      }
      if (shock && c.gameObject == shock->gameObject() && currentCharge >= 10) {
        Shock();
        break;
      }
    }
  if (g.handStoppedClicking) holdingDial = false;
  if (holdingDial && dial) {
    const eng::Vector2 d = g.handPos - dial->anchoredPosition();
    float a = GetAngleToPoint(d.x, d.y);
    // Brings the angle from -270..90 to -180..180: pointing down and left gives -225, which wraps
    // to 135. The clamp then leaves a gap of 20 degrees at the bottom, where the dial rests at one
    // of its ends.
    a = std::clamp(a - 360 * std::floor(a / 360), 0.0f, 360.0f);
    if (a > 180) a -= 360;
    a = std::clamp(a, -170.0f, 170.0f);
    dial->transform().SetLocalRotation(a);
    desiredCharge = AngleToChargeAmount(a);
  }
  if (chargingImage) chargingImage->gameObject()->SetActive(charging);
  if (charging) {
    // Fills 40 per second, so 100 takes 2.5 s. Turning the dial below the stored charge stops the
    // charging but lowers nothing.
    if (currentCharge < desiredCharge) currentCharge = std::min(desiredCharge, currentCharge + 40 * eng::Time::deltaTime());
    if (currentCharge >= desiredCharge) charging = false;
  }
  Refresh();
}

void ManualDefibMinigame::Refresh() {
  auto set = [&](size_t i, const std::string& s) {
    if (i < texts.size() && texts[i]) texts[i]->SetText(s);
  };
  set(0, std::to_string(shockCount));
  set(1, Rounded(currentCharge));
  set(2, Rounded(desiredCharge));
  set(5, Rounded(desiredCharge));
  Item* it = game().item();
  FilledImagePP::SetFill(battery, it ? it->condition : 0);
  Body* b = BodyOf(limb);
  if (onTorso && b) {
    const float f = b->fibrillationProgress, r = GetEstimationRange();
    // rangeOffset is drawn between -1 and 1, so twice the progress stays inside the window before
    // clamping. Progress 50, range 70 and offset 0.5 give 65 to 205, shown as 65-200.
    const float low = std::clamp(2 * f - r + rangeOffset * r, 10.0f, 200.0f);
    const float high = std::clamp(2 * f + r + rangeOffset * r, 10.0f, 200.0f);
    set(3, Rounded(b->heartRate));
    set(4, Rounded(low) + "-" + Rounded(high));
    set(6, b->bloodPressureReadout);
    set(7, Rounded(b->bloodOxygen) + "%");
  } else {
    set(3, "0");
    set(4, "n/a");
    set(6, "n/a");
    set(7, "n/a");
  }
}
