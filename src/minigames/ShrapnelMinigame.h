#pragma once
// Pulling shrapnel out of a limb: up to five pieces lie in the wound; grab one
// and draw it straight up. A sideways jerk (or, with bare fingers, a fast
// vertical one) loses the grip and tears the wound. The limb's shrapnel count
// follows the pieces still in; the minigame ends when none is left.
#include <vector>

#include "engine/core/Math.h"
#include "minigames/Minigame.h"

class Limb;
namespace eng {
class AudioSource;
namespace ui {
class RectTransform;
}
}  // namespace eng

class ShrapnelMinigame : public Minigame {
 public:
  static constexpr const char* kScreen = "Special/ShrapnelMinigame";
  static constexpr float kWoundTop = 35;

  bool hasTweezers = false;
  std::vector<eng::ui::RectTransform*> objects;
  eng::ui::RectTransform* currentlyHeld = nullptr;
  eng::Vector2 heldOffset{};
  Limb* limb = nullptr;
  eng::AudioSource* source = nullptr;

  ShrapnelMinigame(Limb* limb, bool tweezers) : hasTweezers(tweezers), limb(limb) {}

  HandSpriteType HandType() override { return hasTweezers ? HandSpriteType::Tweezers : HandSpriteType::Grasp; }
  std::string GuideLocaleString() override { return "shrapnelMinigameGuide"; }
  bool NeedsItem() override { return false; }
  void Start() override;
  void Update(const UiCasts& uiCasts) override;
  const char* Name() const override { return "ShrapnelMinigame"; }

 private:
  void LoseGrip();
};
