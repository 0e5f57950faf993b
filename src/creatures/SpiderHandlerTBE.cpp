/*
 * Replaces only the damage step of the base bite. The limb passed in serves to reach its body,
 * since the part lost is drawn at random.
 */
#include "creatures/SpiderHandlerTBE.h"

#include "body/Body.h"
#include "body/Limb.h"
#include "engine/core/Random.h"
#include "player/PlayerCamera.h"
#include "world/WorldGeneration.h"

void SpiderHandlerTBE::DamageLimb(Limb* limb) {
  // Overrides the cooldown TryBite has just set from biteCoolToSet.
  biteCooldown = 5;
  Body* b = limb ? limb->body : nullptr;
  if (!b) return;
  bool took = false;
  // Redraws past empty or already severed entries; the limit ends the search when none is left.
  for (int i = 0; i < 100 && !took; ++i) {
    Limb* pick = b->limbs[static_cast<size_t>(eng::Random::Range(3, 15))];
    if (!pick || pick->dismembered) continue;
    pick->Dismember();
    took = true;
  }
  if (!took) {
    Limb* head = b->limbs[0];
    const bool disfigurement =
        WorldGeneration::runSettings.count("disfigurement") && WorldGeneration::GetRunSettingBool("disfigurement");
    // An already disfigured head leaves only the brain to destroy.
    if (b->disfigured) {
      b->brainHealth = 0;
    } else if (disfigurement) {
      b->Disfigure();
      b->RemoveEye();
      b->RemoveEye();
    } else if (head) {
      head->skinHealth = 0;
      head->bleedAmount = 100;
      head->pain = 100;
    }
  }
  if (PlayerCamera::main) PlayerCamera::main->DoAchievementDelayed(kScratchAchievementDelay, "TISBUTASCRATCH");
}
