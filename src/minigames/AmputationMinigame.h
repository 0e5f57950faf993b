#pragma once
// Sawing a limb off with a blade: the blade saws sideways over the cut, which
// deepens with the sideways speed while the blade rests on it; the blade cannot
// sink below the cut. Sawing hurts, tears and bleeds; a full cut dismembers
// the limb and leaves the limbs joined to it cleaned as after surgery.
#include "minigames/Minigame.h"

class Limb;
namespace eng {
class AudioSource;
namespace ui {
class Image;
}
}  // namespace eng

class AmputationMinigame : public Minigame {
 public:
  static constexpr const char* kScreen = "Special/AmputationMinigame";

  Limb* limb = nullptr;
  eng::ui::Image* bloodImage = nullptr;
  float cutProgress = 0;
  eng::AudioSource* cutSource = nullptr;

  explicit AmputationMinigame(Limb* l) : limb(l) {}

  // The lowest height the blade may reach: 120 at the start, -380 at a full cut.
  float maxHandPos() const;
  bool cutting() const;

  HandSpriteType HandType() override { return HandSpriteType::Blade; }
  std::string GuideLocaleString() override { return "amputationMinigameGuide"; }
  bool NeedsItem() override { return true; }
  float HandRotOffset() override { return 100; }
  void Start() override;
  void PhysicsUpdate(float dt) override;
  void Update(const UiCasts& uiCasts) override;
  const char* Name() const override { return "AmputationMinigame"; }
};
