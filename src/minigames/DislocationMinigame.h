#pragma once
// Setting a dislocated joint: strike the displaced bone end toward its socket
// with the hand (bare or with a wrench). The limb's dislocation timer is the
// bone's distance from the socket; below 3 the joint is set. Above 75 average
// pain the body refuses to strike.
#include "engine/core/Math.h"
#include "minigames/Minigame.h"

class Limb;
namespace eng::ui {
class RectTransform;
class Text;
}  // namespace eng::ui

class DislocationMinigame : public Minigame {
 public:
  static constexpr const char* kScreen = "Special/DislocationMinigame";

  bool hasWrench = false;
  Limb* limb = nullptr;
  eng::Vector2 boneVelocity{};
  eng::ui::RectTransform* bone = nullptr;
  eng::ui::Text* remainingText = nullptr;

  DislocationMinigame(Limb* limb, bool wrench) : hasWrench(wrench), limb(limb) {}
  eng::Vector2 FinishSpot() const;

  HandSpriteType HandType() override { return hasWrench ? HandSpriteType::Wrench : HandSpriteType::Grasp; }
  std::string GuideLocaleString() override;
  bool NeedsItem() override { return false; }
  void Start() override;
  void Update(const UiCasts& uiCasts) override;
  const char* Name() const override { return "DislocationMinigame"; }

 private:
  bool prosthetic() const;
};
