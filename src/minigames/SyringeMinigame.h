#pragma once
// Injecting a syringe's contents into a limb: grab the syringe and push the
// needle down into the limb; the deeper, the faster the item's callback
// injects. Pulling sideways with the needle in breaks it off into the limb.
#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "minigames/Minigame.h"

class Limb;
namespace eng {
class AudioSource;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace eng

class SyringeMinigame : public Minigame {
 public:
  using OnSyringeUse = std::function<void(float multiplier)>;
  static constexpr const char* kScreen = "Special/SyringeMinigame";
  static constexpr float syringeInjectStartHeight = -219;
  static constexpr float syringeInjectEndHeight = -345;

  eng::ui::RectTransform* syringe = nullptr;
  eng::ui::Image* syringeFill = nullptr;
  eng::AudioSource* injectSource = nullptr;
  OnSyringeUse OnUse;
  bool holdingSyringe = false;
  eng::Vector2 syringeHoldOffset{};
  float lastXPos = 0;
  bool wasInjectingBefore = false;
  eng::Color clr{0, 132.0f / 255, 173.0f / 255, 1};
  Limb* limb = nullptr;

  SyringeMinigame(OnSyringeUse onUse, Limb* limb, std::optional<eng::Color> colour = std::nullopt);

  HandSpriteType HandType() override { return HandSpriteType::Grasp; }
  std::string GuideLocaleString() override { return "syringeMinigameGuide"; }
  bool NeedsItem() override { return true; }
  float HandRotOffset() override { return 65; }
  void Start() override;
  void Update(const UiCasts& uiCasts) override;
  const char* Name() const override { return "SyringeMinigame"; }
};
