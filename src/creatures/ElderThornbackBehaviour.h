#pragma once
// The elder thornback's boss fight beside its crawler: it keeps a near player
// awake and frightened, speeds up in two stages as its health falls, shows its
// wounds, and celebrates its defeat with its own music and an achievement.
#include "engine/core/Component.h"
#include "engine/render/Material.h"

class BuildingEntity;
class SpiderHandler;

class ElderThornbackBehaviour : public eng::Component {
 public:
  static constexpr float kFullHealth = 6000;
  static constexpr float kStageOneHealth = 3750;
  static constexpr float kStageTwoHealth = 2500;
  static constexpr int kClearRadius = 8;

  float timeChecked = 0;
  static float maxDistance;
  SpiderHandler* me = nullptr;
  BuildingEntity* build = nullptr;
  eng::MaterialPtr mat;
  int stage = 0;

  // The once-a-second step: the player's fear and the stages.
  void Check();

  void Start() override;
  void Update() override;
  void OnWillRenderObject() override;
  void OnDestroy() override;
};
