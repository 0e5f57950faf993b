// The player controller's treatment entry: items dropped on the health panel's
// limbs, the panel's treatment button and the refusal reaction.
#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "engine/core/GameObject.h"
#include "items/Item.h"
#include "minigames/SplintLimb.h"
#include "minigames/TourniquetScript.h"
#include "player/PlayerCamera.h"

#include <memory>

#include "minigames/DislocationMinigame.h"
#include "minigames/MinigameBase.h"
#include "minigames/ShrapnelMinigame.h"
#include "substances/WaterContainerItem.h"

namespace {
constexpr float kPourMl = 100;
}

void PlayerCamera::WoundViewButton() { ToggleWoundView(true); }

void PlayerCamera::ApplyWoundItem(Item* item) {
  Limb* limb = selectedLimb;
  if (!item || !limb || !body || limb->dismembered) return;
  const ItemInfo& s = item->Stats();
  if (!body->aboveMedicalCutoff() && !s.ignoreDepression) {
    DoAlert(Locale::GetOther("alerttoounhappy"), false);
    return;
  }
  if (!body->conscious() || !s.ActuallyUsableOnLimb(item)) return;
  if (s.usableOnLimb) {
    // Read at the moment of use: mods may swap a row's actions at run time.
    if (auto action = s.useLimbAction) action(limb, item);
  } else if (auto* wat = item->GetComponent<WaterContainerItem>()) {
    wat->ApplyToLimb(limb, kPourMl);
  }
}

void PlayerCamera::WoundSpecialAction() {
  Limb* limb = selectedLimb;
  if (!body || !limb) return;
  if (!body->allowUseItem()) {
    UseFailUnhappiness();
    return;
  }
  if (!body->conscious()) return;
  // Taking a tourniquet off comes first, in place of the bare-finger shrapnel.
  if (auto* tq = limb->GetComponent<TourniquetScript>())
    tq->TakeOff();
  else if (limb->hasShrapnel() && MinigameBase::main)
    MinigameBase::main->StartMinigame(std::make_unique<ShrapnelMinigame>(limb, false), nullptr);
  if (auto* splint = limb->GetComponent<SplintLimb>()) {
    splint->TakeOff();
    return;
  }
  // The host ignores a start while one runs: shrapnel is seen to before a dislocation.
  if (limb->dislocated && !limb->prostheticInfo.hasProsthetic && MinigameBase::main)
    MinigameBase::main->StartMinigame(std::make_unique<DislocationMinigame>(limb, false), nullptr);
}

void PlayerCamera::UseFailUnhappiness() {
  body_services::PlaySound("deny", body_services::SoundFlat());
  body_services::Say("refuse", true);
}
