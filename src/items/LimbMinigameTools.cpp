// Tweezers and wrenches: their use on a limb starts the shrapnel or the
// dislocation minigame with the tool in hand.
#include <memory>

#include "body/Body.h"
#include "body/Limb.h"
#include "core/Sound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "items/Item.h"
#include "items/ItemActions.h"
#include "items/LimbTreatments.h"
#include "minigames/DislocationMinigame.h"
#include "minigames/MinigameBase.h"
#include "minigames/ShrapnelMinigame.h"

namespace limb_treatments {
namespace {

// Needs shrapnel in the limb and a running minigame host. The 0.01 of condition is charged as the
// minigame starts, whatever its outcome.
void Tweezers(Limb* limb, Item* item) {
  if (!limb || !limb->hasShrapnel() || !MinigameBase::main) return;
  MinigameBase::main->StartMinigame(std::make_unique<ShrapnelMinigame>(limb, true), item);
  if (item) item->SetCondition(item->condition - 0.01f);
  if (limb->body) Sound::Play("tweezeruse", eng::Vector2(limb->body->transform().position()));
}

// Unlike the tweezers, starting this costs the tool no condition. With prostheticOnly set, a
// dislocated natural limb is refused.
void Wrench(Limb* limb, Item* item, bool prostheticOnly) {
  if (!limb || !limb->dislocated || !MinigameBase::main) return;
  if (prostheticOnly && !limb->prostheticInfo.hasProsthetic) return;
  MinigameBase::main->StartMinigame(std::make_unique<DislocationMinigame>(limb, true), item);
}

}  // namespace

// Both wrenches share one function; the lambdas supply its flag, because a registered handler
// receives only the limb and the item. The makeshift one works on prosthetic limbs alone.
void RegisterLimbMinigameTools() {
  ItemActions::RegisterUseLimb("tweezers", Tweezers);
  ItemActions::RegisterUseLimb("wrench", [](Limb* l, Item* it) { Wrench(l, it, false); });
  ItemActions::RegisterUseLimb("makeshiftwrench", [](Limb* l, Item* it) { Wrench(l, it, true); });
}

}  // namespace limb_treatments
