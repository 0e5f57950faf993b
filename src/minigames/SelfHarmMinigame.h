#pragma once
// The interactive part of the self-harm event: the hand holds a blade over the
// arm (or the eye) and resists. The first fifteen presses only make it twitch
// away, harder each time; after that every press cuts. It cannot be left and
// changes nothing on the body itself: the event applies its consequences.
#include "minigames/Minigame.h"

namespace eng {
class GameObject;
class Transform;
namespace ui {
class Image;
}
}  // namespace eng

class SelfHarmMinigame : public Minigame {
 public:
  static constexpr const char* kScreen = "Special/SelfHarmMinigame";
  static constexpr const char* kCut = "Special/SelfHarmCut";
  static constexpr const char* kFlash = "Special/SelfHarmFlash";
  static constexpr int kTries = 15;

  int cutsLeft = 0;
  int cutsDone = 0;
  eng::ui::Image* currentCut = nullptr;
  float cutTime = 0;
  bool cutting = false;
  int triesLeft = kTries;
  bool isEye = false;
  eng::ui::Image* eye = nullptr;
  eng::Transform* pupil = nullptr;

  SelfHarmMinigame(int cuts, bool eye) : cutsLeft(cuts), isEye(eye) {}

  HandSpriteType HandType() override { return cutting ? HandSpriteType::SelfHarmForceOn : HandSpriteType::SelfHarm; }
  std::string GuideLocaleString() override { return ""; }
  bool NeedsItem() override { return false; }
  bool CanExit() override { return false; }
  void Start() override;
  void PhysicsUpdate(float dt) override;
  void Update(const UiCasts& uiCasts) override;
  const char* Name() const override { return "SelfHarmMinigame"; }

 private:
  void StartCut();
};
