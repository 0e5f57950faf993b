#pragma once
// Alpha, interactability and raycast blocking for a whole subtree. Groups
// multiply down the hierarchy until one that ignores its parents.
#include "engine/core/Component.h"

namespace eng {
class GameObject;
}

namespace eng::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Combined over `go` and its parents.
  static float EffectiveAlpha(const GameObject* go);
  static bool AllowsInteraction(const GameObject* go);
  static bool AllowsRaycasts(const GameObject* go);
};

}  // namespace eng::ui
