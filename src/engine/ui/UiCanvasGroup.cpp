/*
 * Answers alpha, interaction and raycast questions for an object by climbing from it to the root
 * through the enabled canvas groups.
 */
#include "engine/ui/UiCanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace eng::ui {

namespace {
template <class F>
void Walk(const GameObject* go, F f) {
  // A null `go` visits nothing, so the callers then return 1 or true.
  for (const GameObject* g = go; g; g = g->parent())
    for (CanvasGroup* cg : g->GetComponents<CanvasGroup>()) {
      if (!cg->enabled()) continue;
      // The climb ends after a group that ignores its parents, itself still counted, or once f
      // returns false.
      if (!f(*cg) || cg->ignoreParentGroups) return;
    }
}
}  // namespace

float CanvasGroup::EffectiveAlpha(const GameObject* go) {
  float a = 1;
  Walk(go, [&](CanvasGroup& cg) {
    a *= mathf::Clamp01(cg.alpha);
    return true;
  });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
  bool ok = true;
  Walk(go, [&](CanvasGroup& cg) {
    if (!cg.interactable) ok = false;
    return ok;
  });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject* go) {
  bool ok = true;
  Walk(go, [&](CanvasGroup& cg) {
    if (!cg.blocksRaycasts) ok = false;
    return ok;
  });
  return ok;
}

}  // namespace eng::ui
