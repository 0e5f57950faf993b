#pragma once
// A nest of cave ticks: a trigger that, when a body enters it, releases
// sixteen ticks a tenth of a second apart and then disappears.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class CaveTickSpawner : public eng::Component {
 public:
  static constexpr const char* kTickTemplate = "cavetick";
  static constexpr int kTicks = 16;
  bool started = false;

  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  eng::Routine Spawn();
};
