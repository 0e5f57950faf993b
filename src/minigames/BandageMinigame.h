#pragma once
// Wrapping a dressing around a limb: grab the free end and circle the limb
// clockwise from the top; every 20 degrees the item's callback runs with 1/18
// of a turn. Ends from outside (item used up, exit, unconsciousness).
#include <functional>

#include "engine/core/Math.h"
#include "minigames/Minigame.h"

class Limb;
namespace eng::ui {
class Image;
class RectTransform;
}  // namespace eng::ui

class BandageMinigame : public Minigame {
 public:
  using OnBandageUse = std::function<void(float normalAngle)>;
  static constexpr const char* kScreen = "Special/BandageMinigame";

  float bandageAngle = 0;
  int lastActionAngle = 0;
  bool holdingBandage = false;
  eng::ui::Image* bandageSprite = nullptr;
  eng::ui::Image* bleedSprite = nullptr;
  eng::ui::RectTransform* bandageGrabReticle = nullptr;
  bool didWrap = false;
  float sizeMultiplier = 0.9f;
  eng::Color color;
  OnBandageUse OnUse;
  eng::ui::RectTransform* roll = nullptr;
  Limb* limb = nullptr;

  BandageMinigame(OnBandageUse onUse, eng::Color colour, Limb* limb);

  HandSpriteType HandType() override { return HandSpriteType::Grasp; }
  std::string GuideLocaleString() override { return "bandageMinigameGuide"; }
  bool NeedsItem() override { return true; }
  float HandRotOffset() override;
  void Start() override;
  void PhysicsUpdate(float dt) override;
  void Update(const UiCasts& uiCasts) override;
  const char* Name() const override { return "BandageMinigame"; }

  // 0 at the top, growing clockwise, in [0, 360].
  static float AngleOf(eng::Vector2 p);
  static eng::Vector2 Direction(float angle);

 private:
  void WrapStep();
};
