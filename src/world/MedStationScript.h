#pragma once
// A wall-mounted medical station: the first body to step into it is patched
// up over three seconds through a beam to its chest, after which the station
// is spent.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class Body;
class BuildingEntity;
class Talker;
namespace eng {
class LineRenderer;
}

class MedStationScript : public eng::Component {
 public:
  static constexpr float kHealSeconds = 3;

  BuildingEntity* build = nullptr;
  Talker* talker = nullptr;
  eng::LineRenderer* line = nullptr;
  bool didHeal = false;

  void Start() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  // What the station's three seconds end with.
  static void Heal(Body& b);

 private:
  eng::Routine HealRoutine(Body* b);
};
