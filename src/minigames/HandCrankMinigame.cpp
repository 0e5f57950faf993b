/*
 * Turns the crank to face the held hand and converts the angle covered in each physics step into
 * charge, tiredness and sound. Update handles grabbing, release and the stamina limit;
 * PhysicsUpdate does the turning while held is set and mutes the sound otherwise. The crank's own
 * rotation serves as the memory of the previous angle.
 */
#include "minigames/HandCrankMinigame.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiRectTransform.h"
#include "items/BatteryItem.h"
#include "items/Item.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameScreens.h"

namespace {
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
}

eng::Vector2 HandCrankMinigame::GetVectorFromAngle(float degrees) {
  return {std::sin(degrees / kDeg), std::cos(degrees / kDeg)};
}

// Counts counterclockwise from the top, whereas GetVectorFromAngle counts clockwise: (1, 0) gives
// -90 here, while 90 there gives (1, 0).
float HandCrankMinigame::GetAngleFromVector(eng::Vector2 v) { return std::atan2(-v.x, v.y) * kDeg; }

void HandCrankMinigame::Start() {
  eng::GameObject* screen = game().CreateScreen(kScreen);
  if (!screen) return;
  crank = minigame_screens::Child<eng::ui::RectTransform>(screen, 0);
  handle = minigame_screens::Child<eng::ui::RectTransform>(minigame_screens::ChildObject(screen, 0), 1);
  source = screen->GetComponent<eng::AudioSource>();
}

void HandCrankMinigame::Update(const UiCasts&) {
  MinigameBase& g = game();
  Body* b = g.body();
  if (b && b->stamina < 15) {
    g.EndMinigame();
    return;
  }
  if (g.handStartedClicking && handle && g.minigameScreen) {
    // The handle's place in the window's units.
    eng::Vector3 w = handle->transform().position();
    // The handle turns with the crank, so its present place is converted to the units of handPos
    // before measuring.
    const eng::Vector2 at = g.ScreenToWindow({w.x, w.y});
    held = eng::Vector2::Distance(at, g.handPos) <= 100;
  }
  if (g.handStoppedClicking) held = false;
}

void HandCrankMinigame::PhysicsUpdate(float) {
  if (!held) {
    if (source) source->volume = 0;
    return;
  }
  MinigameBase& g = game();
  const float len = std::hypot(g.handPos.x, g.handPos.y);
  if (len > 0) g.handPos = g.handPos * (kRadius / len);
  g.handVelocity = g.handVelocity * 0.9f;
  const float before = crank ? crank->transform().localRotation() : 0;
  const float now = GetAngleFromVector(g.handPos);
  if (crank) crank->transform().SetLocalRotation(now);
  // Takes the short way round: from 170 to -170 the difference is 340, which becomes -20 and
  // counts as 20 degrees.
  float a = before - now;
  a = std::clamp(a - 360 * std::floor(a / 360), 0.0f, 360.0f);
  if (a > 180) a -= 360;
  const float c = std::abs(a);
  // A negative drain adds charge: a full turn gives about 0.012 and costs 5.4 stamina.
  if (Item* it = g.item())
    if (auto* battery = it->GetComponent<BatteryItem>()) battery->DrainCharge(-c * 0.000033f);
  body_services::Haptic("HandCrank");
  if (Body* b = g.body()) b->stamina -= 0.015f * c;
  if (source) {
    source->volume = 0.1f * c;
    source->pitch = 0.75f + 0.08f * c;
  }
}
