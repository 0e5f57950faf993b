#pragma once
// The hand-crank charger: grab the handle and turn it round. Every degree
// turned, either way, charges the charger's battery and costs stamina; a
// player too tired (stamina below 15) lets go of it.
#include "engine/core/Math.h"
#include "minigames/Minigame.h"

namespace eng {
class AudioSource;
namespace ui {
class RectTransform;
}
}  // namespace eng

class HandCrankMinigame : public Minigame {
 public:
  static constexpr const char* kScreen = "Special/HandCrankMinigame";
  static constexpr float kRadius = 412;

  bool held = false;
  eng::ui::RectTransform* crank = nullptr;
  eng::ui::RectTransform* handle = nullptr;
  eng::AudioSource* source = nullptr;

  static eng::Vector2 GetVectorFromAngle(float degrees);
  static float GetAngleFromVector(eng::Vector2 v);

  HandSpriteType HandType() override { return HandSpriteType::Grasp; }
  std::string GuideLocaleString() override { return "handCrankMinigameGuide"; }
  bool NeedsItem() override { return true; }
  void Start() override;
  void PhysicsUpdate(float dt) override;
  void Update(const UiCasts& uiCasts) override;
  const char* Name() const override { return "HandCrankMinigame"; }
};
