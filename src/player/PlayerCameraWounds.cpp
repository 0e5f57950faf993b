// The player controller's treatment entry: items dropped on the health panel's
// limbs, the panel's treatment button and the refusal reaction.
#include "body/Body.h"
#include "body/BodyServices.h"
#include "body/Limb.h"
#include "core/Locale.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "items/Item.h"
#include "minigames/SplintLimb.h"
#include "minigames/TourniquetScript.h"
#include "player/PlayerCamera.h"

#include <algorithm>
#include <memory>

#include "minigames/DislocationMinigame.h"
#include "minigames/MinigameBase.h"
#include "minigames/ShrapnelMinigame.h"
#include "substances/WaterContainerItem.h"
#include "world/WorldGeneration.h"

namespace {
constexpr float kPourMl = 100;
}

void PlayerCamera::WoundViewButton() { ToggleWoundView(true); }

void PlayerCamera::HandleWoundView() {
  if (woundView) {
    eng::Transform& t = woundView->transform();
    if (woundView->activeSelf()) {
      const float k = std::clamp(eng::Time::unscaledDeltaTime() * 20, 0.0f, 1.0f);
      const eng::Vector3 s = t.localScale();
      t.SetLocalScale({s.x + (1 - s.x) * k, s.y + (1 - s.y) * k, s.z + (1 - s.z) * k});
    } else {
      t.SetLocalScale({1, 0.01f, 1});
    }
  }
  if (!body) return;
  const bool arrest = body->inCardiacArrest();
  if (lastHeartBeating && !WorldGeneration::unchipped() && arrest)
    body_services::PlaySound("flatline", body_services::SoundFlat(0.8f));
  lastHeartBeating = !arrest;
}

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
