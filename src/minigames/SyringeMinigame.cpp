/*
 * Turns the hand's downward push on a syringe picture into an injection rate. Update tracks the
 * grab, locks the needle's x once it is in the limb, and calls OnUse with depth times frame time.
 * It only reads how much is left, from the held item each frame; using up the contents is not done
 * here. Sideways strain on a needle that is in ends the minigame with a fragment left behind.
 */
#include "minigames/SyringeMinigame.h"

#include "body/WoundView.h"
#include "body/WoundViewPictures.h"

#include <algorithm>
#include <cmath>

#include "body/Limb.h"
#include "core/Sound.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRectTransform.h"
#include "items/Item.h"
#include "minigames/MinigameBase.h"
#include "minigames/MinigameScreens.h"
#include "substances/WaterContainerItem.h"

SyringeMinigame::SyringeMinigame(OnSyringeUse onUse, Limb* l, std::optional<eng::Color> colour)
    : OnUse(std::move(onUse)), limb(l) {
  // Without a colour the fill keeps the default of clr.
  if (colour) clr = *colour;
  // The puncture shows on the health panel's limb for 300 s.
  if (limb && !limb->prostheticInfo.hasProsthetic && WoundView::view)
    WoundView::view->AddImageToLimb(limb, wound_pictures::InjectionWound(), false, nullptr);
}

void SyringeMinigame::Start() {
  if (limb && limb->prostheticInfo.hasProsthetic) {
    game().EndMinigame();
    return;
  }
  eng::GameObject* screen = game().CreateScreen(kScreen);
  if (!screen) return;
  syringe = minigame_screens::Child<eng::ui::RectTransform>(screen, 0);
  if (syringe) syringeFill = minigame_screens::Child<eng::ui::Image>(syringe->gameObject(), 0);
  if (syringeFill) syringeFill->color = clr;
  injectSource = screen->GetComponent<eng::AudioSource>();
}

namespace {
// Gives the fill level: a container with 30 of 100 yields 0.3, and one with no capacity yields 0
// instead of dividing by zero. Other items use their own condition.
float Condition(Item* it) {
  if (!it) return 0;
  if (auto* w = it->GetComponent<WaterContainerItem>()) return w->Capacity() > 0 ? w->CurrentTotal() / w->Capacity() : 0;
  return it->condition;
}
// Shortest signed turn between two angles: from 350 to 0 the raw difference is -350, which becomes
// +10.
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return d;
}
}  // namespace

void SyringeMinigame::Update(const UiCasts&) {
  MinigameBase& g = game();
  if (!syringe) return;
  float dt = eng::Time::deltaTime();
  float condition = Condition(g.item());
  if (syringeFill) syringeFill->SetFillAmount(condition);
  eng::Vector2 pos = syringe->anchoredPosition();
  eng::Vector2 hand = g.handPos;
  // The grab area is 90 wide and reaches 492 up from the syringe's position, its lower middle.
  if (g.handStartedClicking && hand.x >= pos.x - 45 && hand.x < pos.x + 45 && hand.y >= pos.y && hand.y < pos.y + 492) {
    holdingSyringe = true;
    syringeHoldOffset = pos - hand;
  }
  float volume = 0;
  if (holdingSyringe) {
    pos = hand + syringeHoldOffset;
    if (pos.y < syringeInjectStartHeight) {
      // lastXPos is updated only above the start height, so it holds the x at which the needle
      // went in.
      pos.x = lastXPos;
      // How far the hand has strayed from the locked needle: with lastXPos 10, offset 5 and hand
      // at 45 it is -40, a tilt of -5 degrees. Beyond 80 either way the needle breaks.
      float strain = lastXPos - syringeHoldOffset.x - hand.x;
      syringe->transform().SetLocalRotation(strain * 0.125f);
      if (std::fabs(strain) > 80) {
        if (limb) {
          // Guarantees one fragment without lowering a larger count.
          limb->shrapnel = std::max(limb->shrapnel, 1);
          limb->pain += 20;
        }
        Sound::Play("bullethit", {0, 0}, true, true);
        syringe->SetAnchoredPosition(pos);
        g.EndMinigame();
        return;
      }
      if (!wasInjectingBefore) {
        wasInjectingBefore = true;
        Sound::Play("syringe", {0, 0}, true);
      }
      if (condition > 0) {
        // Runs from 0 at -219 to 1 at -345, so -282 gives 0.5. The end stop is applied only
        // further down, so a fast push can exceed 1 for a frame; the volume is clamped for that.
        float depth = (pos.y - syringeInjectStartHeight) / (syringeInjectEndHeight - syringeInjectStartHeight);
        volume = depth;
        if (OnUse) OnUse(depth * dt);
      }
    } else {
      lastXPos = pos.x;
      wasInjectingBefore = false;
      float rot = syringe->transform().localRotation();
      // Eases the syringe back upright; the clamp keeps a long frame from swinging it past zero.
      syringe->transform().SetLocalRotation(rot + DeltaAngle(rot, 0) * std::clamp(4 * dt, 0.0f, 1.0f));
    }
    if (pos.y < syringeInjectEndHeight) {
      pos = {lastXPos, syringeInjectEndHeight};
      // The hand is stopped along with the syringe, or it would run on below while the needle
      // stands still.
      g.handPos.y = syringeInjectEndHeight - syringeHoldOffset.y;
      if (g.handVelocity.y < 0) g.handVelocity.y = 0;
    }
    syringe->SetAnchoredPosition(pos);
  }
  if (injectSource) {
    injectSource->volume = std::clamp(volume, 0.0f, 1.0f);
    // The pitch climbs from 0.6 for a full syringe to 1.6 for an empty one.
    injectSource->pitch = 1.6f - condition;
  }
  if (g.handStoppedClicking) holdingSyringe = false;
}
