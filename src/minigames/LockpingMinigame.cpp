/*
 * Turns a held click into lock rotation, limited by how near the hand's angle is to a random
 * hidden one. Update stores the click point and sets clickingInside; PhysicsUpdate then holds the
 * hand on that point, so the angle stays fixed until release. While held, lockProgress climbs to
 * the cap from MaxTurnProgress: a cap of 1 opens the lock, a lower one builds timeWasStuck until
 * Break. The sign of pickLevel, set in Start, decides between kit and bare hand.
 */
#include "minigames/LockpingMinigame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/InventorySlot.h"
#include "items/Item.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameScreens.h"
#include "world/BuildingEntity.h"

namespace {
constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
float MoveTowards(float v, float target, float step) {
  return v < target ? std::min(v + step, target) : std::max(v - step, target);
}
// Draws points in the square and rejects those outside the circle, which spreads the result evenly
// over the disc; about 79% pass.
eng::Vector2 InsideUnitCircle() {
  for (;;) {
    eng::Vector2 v{eng::Random::Range(-1.0f, 1.0f), eng::Random::Range(-1.0f, 1.0f)};
    if (v.x * v.x + v.y * v.y <= 1) return v;
  }
}
void AtBody(const char* clip, bool pitchShift) {
  eng::Vector2 at{};
  if (MinigameBase::main)
    if (Body* b = MinigameBase::main->body()) {
      const eng::Vector3 p = b->transform().position();
      at = {p.x, p.y};
    }
  Sound::Play(clip, at, true, pitchShift);
}
}  // namespace

LockpingMinigame::LockpingMinigame(BuildingEntity* build, float precision) : toDestroy(build), anglePrecision(precision) {}

// atan2 gives -180 to 180, so the negative half is lifted: straight down is -90 and becomes 270.
float LockpingMinigame::VectorToAngle(eng::Vector2 v) {
  float a = std::atan2(v.y, v.x) * kDeg;
  return a < 0 ? a + 360 : a;
}

float LockpingMinigame::HandAngle() const { return VectorToAngle(game().handPos); }

float LockpingMinigame::HandDistance() const {
  const eng::Vector2 p = game().handPos;
  return std::hypot(p.x, p.y);
}

// With correctAngle 80 and the hand at 35 the lock turns half way (1 - 45 / 90); from 90 degrees
// off it does not turn at all.
float LockpingMinigame::MaxTurnProgress() const {
  const float diff = std::abs(HandAngle() - correctAngle);
  if (diff < anglePrecision) return 1;
  return std::clamp(1 - diff / 90, 0.0f, 1.0f);
}

void LockpingMinigame::WritePrecision(bool straining) {
  if (!precisionText_) return;
  // The text shows the full width, so a precision of 0.5 reads 1.0. Straining raises it in tiny
  // amounts, and up to 0.525 the rounded text still reads 1.0, hence the wider test.
  const bool singular = straining ? anglePrecision < 0.525f : anglePrecision == 0.5f;
  char number[32];
  std::snprintf(number, sizeof number, "%.1f", double(2 * anglePrecision));
  precisionText_->SetText(Locale::GetOther("lockprecision") + number + " " +
                          Locale::GetOther(singular ? "degree" : "degrees"));
}

void LockpingMinigame::Start() {
  MinigameBase& g = game();
  eng::GameObject* screen = g.CreateScreen(kScreen);
  correctAngle = eng::Random::Range(5.0f, 175.0f);
  if (screen) {
    lockRect = minigame_screens::Child<eng::ui::RectTransform>(screen, 1);
    precisionText_ = minigame_screens::Child<eng::ui::Text>(screen, 2);
    std::vector<eng::AudioSource*> sources = screen->GetComponents<eng::AudioSource>();
    if (!sources.empty()) pickLoop = sources[0];
    if (sources.size() > 1) breakSound = sources[1];
  }
  Body* b = g.body();
  // INT 12 with an item gives 2. A negative level, from no item or from INT below 10, takes the
  // bare-hand path in HandType, NeedsItem and Break.
  pickLevel = g.item() && b ? b->skills.INT - 10 : -1;
  WritePrecision(false);
}

void LockpingMinigame::PhysicsUpdate(float) {
  if (!clickingInside) return;
  MinigameBase& g = game();
  g.handPos = lastHandPos;
  g.handVelocity = {};
}

void LockpingMinigame::Break() {
  MinigameBase& g = game();
  if (pickLevel >= 0) {
    if (Item* kit = g.item()) kit->SetCondition(kit->condition - 0.03f);
  } else if (Body* b = g.body()) {
    if (b->handSlot >= 0 && size_t(b->handSlot) < b->slots.size() && b->slots[size_t(b->handSlot)])
      if (Limb* hand = b->slots[size_t(b->handSlot)]->limb) hand->pain += 20;
    Limb* attacking = b->GetAttackingLimb();
    if (attacking && attacking->fitted()) attacking->muscleHealth -= 4;
    else b->clawHealth -= 15;
  }
  AtBody("gore2", true);
  body_services::Haptic("LockpickBreak");
  // clickingInside stays set, so holding on starts the next half second of strain toward another
  // break.
  timeWasStuck = 0;
  if (breakSound) breakSound->Stop();
}

void LockpingMinigame::Update(const UiCasts&) {
  MinigameBase& g = game();
  const float dt = eng::Time::deltaTime();
  if (!toDestroy.get()) g.EndMinigame();
  if (lockRect) lockRect->SetAnchoredPosition({0, 0});
  // Without an item s is 0: about 1.5 s for a full turn and an unwind of 2 per second. With an
  // item and INT 15 s is 6: about 0.95 s, and the unwind is clamped to 0.1.
  const float s = float(pickLevel + 1);
  if (g.handStartedClicking) {
    lastHandPos = g.handPos;
    const float a = HandAngle(), d = HandDistance();
    clickingInside = a > 0 && a < 180 && d > 195 && d < 247;
  }
  float jitter = 0;
  if (clickingInside) {
    if (pickLoop) pickLoop->volume = MoveTowards(pickLoop->volume, 1, 5 * dt);
    lockProgress += (0.065f * s + 0.66f) * dt;
    const float most = MaxTurnProgress();
    if (lockProgress >= most) {
      lockProgress = most;
      if (most == 1) {
        if (BuildingEntity* build = toDestroy.get()) build->SetHealth(0);
        g.EndMinigame();
        AtBody("unlock", false);
        body_services::Haptic("LockpickSuccess");
      } else {
        if (breakSound && !breakSound->isPlaying()) breakSound->Play();
        const eng::Vector2 shake = InsideUnitCircle() * (10 * timeWasStuck);
        if (lockRect) lockRect->SetAnchoredPosition(shake);
        jitter = eng::Random::Range(-10.0f, 10.0f) * timeWasStuck;
        timeWasStuck += dt;
        body_services::Haptic("LockpickResistance");
        // The gain is kept after a break or a release, so repeated tries slowly widen the
        // tolerance, by 0.015 degrees for each half second.
        anglePrecision += 0.03f * dt;
        WritePrecision(true);
        if (timeWasStuck > 0.5f) Break();
      }
    }
  } else {
    lockProgress = MoveTowards(lockProgress, 0, std::clamp(2 - 0.4f * s, 0.1f, 2.0f) * dt);
    if (pickLoop) pickLoop->volume = MoveTowards(pickLoop->volume, 0, 10 * dt);
  }
  if (lockRect) lockRect->transform().SetLocalRotation(jitter - 180 * lockProgress);
  if (g.handStoppedClicking) {
    clickingInside = false;
    timeWasStuck = 0;
    if (breakSound) breakSound->Stop();
  }
}
