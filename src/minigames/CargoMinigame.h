#pragma once
// Taking the cargo out of the lower torso: four clamps hold the wound open,
// the cargo is slid out sideways, and two hoses are connected, after which
// the abdomen heals within about a second and a half. It cannot be left, has
// no guide text and needs no item.
#include <vector>

#include "engine/core/Math.h"
#include "minigames/Minigame.h"

class Limb;
namespace eng {
class AudioSource;
class GameObject;
struct TemplateContext;
namespace ui {
class RectTransform;
}
}  // namespace eng

class CargoMinigame : public Minigame {
 public:
  static constexpr const char* kScreen = "Special/CargoMinigame";
  static constexpr float kBand = 413, kClampSnapX = 288, kClampTolerance = 20;
  static constexpr float kUpperClampY = 248, kLowerClampY = -365;
  static constexpr float kCargoOutX = 980;
  static constexpr float kHoseLimit = 400, kHoseRestX = 710, kSocketX = 555, kSocketY = -63, kSocketReach = 55;

  Limb* limb = nullptr;
  int stage = 0;
  std::vector<eng::ui::RectTransform*> clamps;
  std::vector<eng::ui::RectTransform*> hoses;
  eng::ui::RectTransform* held = nullptr;
  eng::Vector2 heldOffset{};
  int index = 0;
  int clampsDone = 0;
  eng::ui::RectTransform* cargo = nullptr;
  eng::AudioSource* source = nullptr;

  explicit CargoMinigame(Limb* limb) : limb(limb) {}

  HandSpriteType HandType() override { return HandSpriteType::Grasp; }
  std::string GuideLocaleString() override { return ""; }
  bool NeedsItem() override { return false; }
  float HandRotOffset() override { return 0; }
  bool CanExit() override { return false; }
  void Start() override;
  void PhysicsUpdate(float deltaTime) override;
  void Update(const UiCasts& uiCasts) override;
  const char* Name() const override { return "CargoMinigame"; }

  static eng::GameObject* BuildScreen(const eng::TemplateContext& ctx);
  // Where hose i rests and where its socket is.
  static eng::Vector2 HoseRest(int i) { return {i == 0 ? kHoseRestX : -kHoseRestX, 0}; }
  static eng::Vector2 Socket(int i) { return {i == 0 ? kSocketX : -kSocketX, kSocketY}; }

 private:
  bool CatchesRaycasts(const eng::ui::RectTransform* rt) const;
  void SetCatches(eng::ui::RectTransform* rt, bool on);
  void LetGo();
  void StepClamp();
  void StepHose();
  void Highlight();
};
