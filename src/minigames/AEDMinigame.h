#pragma once
// The automated defibrillator: drag both pads onto their spots, the device
// analyses the rhythm for 4.25 s and advises a shock or not; its button charges
// for 3.5 s and delivers one full-power automatic shock. Every stage draws on
// the battery, and an empty battery ends it.
#include <array>

#include "engine/core/Math.h"
#include "minigames/Minigame.h"

class BatteryItem;
class Limb;
namespace eng::ui {
class RectTransform;
class Text;
}  // namespace eng::ui

class AEDMinigame : public Minigame {
 public:
  static constexpr const char* kScreen = "Special/AEDMinigame";
  static constexpr std::array<eng::Vector2, 2> desiredSpots{{{-296, 153}, {273, -141}}};
  enum State { PlacingPads = 0, Analysing = 1, ShockAdvised = 2, Charging = 3, ShockDelivered = 4, NoShockAdvised = 5 };

  std::array<eng::ui::RectTransform*, 2> pads{};
  int state = PlacingPads;
  eng::ui::RectTransform* currentlyHeld = nullptr;
  eng::ui::RectTransform* button = nullptr;
  eng::Vector2 heldOffset{};
  Limb* limb = nullptr;
  eng::ui::Text* text = nullptr;
  float timer = 0;

  explicit AEDMinigame(Limb* l) : limb(l) {}

  HandSpriteType HandType() override { return state <= Analysing ? HandSpriteType::Grasp : HandSpriteType::Point; }
  std::string GuideLocaleString() override { return "aedMinigameGuide"; }
  bool NeedsItem() override { return true; }
  void Start() override;
  void Update(const UiCasts& uiCasts) override;
  const char* Name() const override { return "AEDMinigame"; }

  // The device's battery through the host's item (none without one).
  static BatteryItem* Battery();
};
