#pragma once
// The life pod's bilge pump: it scans the floor row beside it one cell every
// 0.2 s and moves any liquid it finds to its outlet cell outside the pod.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class LifepodPump : public eng::Component {
 public:
  static constexpr float kMissingChance = 0.2f;
  static constexpr float kInterval = 0.2f;

  eng::Vector2Int pumpMin{}, pumpMax{}, pumpOut{};

  void Awake() override;
  void Start() override;

 private:
  eng::Routine Pump();
};
