/*
 * Runs the automated defibrillator as a state machine driven by Update: the pads are placed, the
 * rhythm is analysed, then the button charges and delivers a shock, as often as wanted. Pads are
 * dragged using the hand position from the minigame base, and both timed states share one timer,
 * which each sets back to 0 on leaving. Every stage drains the battery of the item in use, and an
 * empty battery ends the minigame.
 */
#include "minigames/AEDMinigame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "core/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UiRectTransform.h"
#include "engine/ui/UiText.h"
#include "items/BatteryItem.h"
#include "items/Item.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameScreens.h"

namespace {
void UiSound(const char* clip) { Sound::Play(clip, {0, 0}, true); }
// Cycles through one, two and three dots, changing three times a second; at 0.5 s it gives two.
std::string Dots() { return std::string(size_t(1 + int(3 * eng::Time::time()) % 3), '.'); }
bool Hit(const Minigame::UiCasts& casts, const eng::ui::RectTransform* rt) {
  for (const auto& c : casts)
    if (rt && c.gameObject == rt->gameObject()) return true;
  return false;
}
}  // namespace

BatteryItem* AEDMinigame::Battery() {
  Item* it = MinigameBase::main ? MinigameBase::main->item() : nullptr;
  return it ? it->GetComponent<BatteryItem>() : nullptr;
}

void AEDMinigame::Start() {
  eng::GameObject* screen = game().CreateScreen(kScreen);
  if (screen) {
    for (int i = 0; i < 2; ++i) {
      pads[size_t(i)] = minigame_screens::Child<eng::ui::RectTransform>(screen, i + 1);
      if (!pads[size_t(i)]) continue;
      // The square root spreads the pads evenly over a disc of radius 150 instead of crowding the
      // middle: a roll of 0.25 lands at 75, so a quarter of the rolls fall in the inner quarter of
      // the area.
      const float a = eng::Random::Range(0.0f, 6.2831853f), r = 150 * std::sqrt(eng::Random::value());
      pads[size_t(i)]->SetAnchoredPosition({r * std::cos(a), r * std::sin(a)});
    }
    text = minigame_screens::Child<eng::ui::Text>(screen, 4);
    button = minigame_screens::Child<eng::ui::RectTransform>(screen, 3);
  }
  if (BatteryItem* b = Battery()) b->DrainCharge(0.01f);
  UiSound("aedstart");
}

void AEDMinigame::Update(const UiCasts& uiCasts) {
  MinigameBase& g = game();
  BatteryItem* battery = Battery();
  if (!battery || !battery->hasCharge()) {
    g.EndMinigame();
    return;
  }
  if (g.handStartedClicking)
    for (const auto& c : uiCasts) {
      auto it = std::find_if(pads.begin(), pads.end(), [&](auto* p) { return p && p->gameObject() == c.gameObject; });
      if (it != pads.end()) {
        currentlyHeld = *it;
        // Remembers where the pad was gripped, so it does not jump to the hand's position.
        heldOffset = currentlyHeld->anchoredPosition() - g.handPos;
        break;
      }
    }
  std::string line;
  switch (state) {
    case PlacingPads: {
      float d = 0;
      for (size_t i = 0; i < 2; ++i)
        if (pads[i]) d = std::max(d, eng::Vector2::Distance(pads[i]->anchoredPosition(), desiredSpots[i]));
      // d is the larger of the two distances, so both pads must be within 150 of their spots. The
      // pad must also be released, which is noted at the end of Update, so analysis starts on the
      // following frame.
      if (d < 150 && !currentlyHeld) {
        state = Analysing;
        UiSound("aedanalyze");
      }
      line = Locale::GetOther("aedstate0");
      break;
    }
    case Analysing:
      timer += eng::Time::deltaTime();
      if (timer > 4.25f) {
        const bool torso = limb && limb->body && limb->body->limbs.size() > 1 && limb->body->limbs[1] == limb;
        Body* b = limb ? limb->body : nullptr;
        // No shock is advised only for limbs[1] without fibrillation; pads on another limb lead to
        // ShockAdvised whatever the rhythm.
        if ((b && b->fibrillationProgress > 0) || !torso) {
          state = ShockAdvised;
          UiSound("aedstart");
        } else {
          state = NoShockAdvised;
          UiSound("aedfail");
        }
        battery->DrainCharge(0.02f);
        timer = 0;
        g.UpdateHandSprite(true);
      }
      line = Locale::GetOther("aedstate1") + Dots();
      break;
    case ShockAdvised:
    case ShockDelivered:
    case NoShockAdvised:
      // The enum's value picks the text key, so renumbering the states would change what is shown.
      line = Locale::GetOther("aedstate" + std::to_string(state));
      // The button works in all three states, even when no shock was advised, and again after one
      // was delivered.
      if (!(g.handStartedClicking && Hit(uiCasts, button))) break;
      state = Charging;
      UiSound("aedcharge");
      [[fallthrough]];  // charging counts from the frame it begins
    case Charging:
      timer += eng::Time::deltaTime();
      // The shock comes 3.5 s after the press. If its drain empties the battery, the next Update
      // closes the minigame.
      if (timer > 3.5f) {
        state = ShockDelivered;
        if (limb && limb->body) limb->body->ApplyDefibrillation(1, true);
        body_services::Haptic("AEDShock");
        battery->DrainCharge(0.14f);
        timer = 0;
      }
      line = Locale::GetOther("aedstate3") + Dots();
      break;
  }
  if (text) text->SetText(line);
  if (g.handStoppedClicking) currentlyHeld = nullptr;
  // Pads follow the hand only while being placed; once analysis begins they stay put.
  if (currentlyHeld && state == PlacingPads) currentlyHeld->SetAnchoredPosition(g.handPos + heldOffset);
}
