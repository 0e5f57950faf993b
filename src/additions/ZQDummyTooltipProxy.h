#pragma once
// The hover tooltip of a training dummy: while the player's pointer is over any
// of its colliders, the screen fade's tooltip shows its name, health and
// description.
#include <vector>

#include "engine/core/Component.h"

namespace eng { class Collider2D; }
class BuildingEntity;

class ZQDummyTooltipProxy : public eng::Component {
 public:
  static constexpr float RefreshInterval = 1;

  BuildingEntity* building = nullptr;
  std::vector<eng::Collider2D*> colliders;
  float nextRefresh = 0;

  // "Dummy (12)": the name and the health rounded half to even.
  static std::string TooltipName(const BuildingEntity& be, const eng::GameObject& root);

  void Start() override;
  void LateUpdate() override;

 private:
  void Refresh();
};
