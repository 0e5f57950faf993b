// Pouring a container's mix onto a limb (health panel drops, creams, sprays).
#include "body/Limb.h"
#include "substances/Liquids.h"
#include "substances/WaterContainerItem.h"

void WaterContainerItem::ApplyToLimb(Limb* limb, float amount) {
  if (!limb) return;
  const std::vector<float> plan = CalculateDrain(amount);
  // Effects first, from a copy: an effect may change this container.
  const std::vector<LiquidStack> held = stack;
  if (!limb->prostheticInfo.hasProsthetic) {
    auto& reg = Liquids::Registry();
    for (size_t i = 0; i < held.size() && i < plan.size(); ++i) {
      auto it = reg.find(held[i].liquidId);
      if (it != reg.end() && it->second.healthUsable && it->second.onHealthUse && plan[i] > 0)
        it->second.onHealthUse(plan[i], limb);
    }
  }
  if (plan.size() == stack.size()) Drain(plan);
}
