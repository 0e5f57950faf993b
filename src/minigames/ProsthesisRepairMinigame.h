#pragma once
// Patching a worn prosthesis: one hole shows for each missing share of its
// integrity (the limb's muscle health), and patches dragged from the pile onto
// the holes restore it while wearing the repair material. A broken prosthesis
// is mended instead by laying patches along its break.
#include <vector>

#include "engine/core/Math.h"
#include "minigames/Minigame.h"

class Limb;
namespace eng::ui {
class Image;
class RectTransform;
}  // namespace eng::ui

class ProsthesisRepairMinigame : public Minigame {
 public:
  static constexpr const char* kScreen = "Special/ProsthesisRepairScreen";
  static constexpr const char* kPatch = "Special/ProsthesisRepairPatch";
  static constexpr const char* kHole = "Special/ProsthesisRepairHole";

  Limb* limb = nullptr;
  int patchesLeft = 0;
  int maxPatches = 0;
  int maxHoles = 15;
  int holesPresent = 0;
  std::vector<eng::ui::RectTransform*> holes;
  std::vector<eng::ui::RectTransform*> patches;
  eng::ui::Image* prosthesis = nullptr;
  eng::ui::Image* brokeOverlay = nullptr;
  eng::ui::RectTransform* mask = nullptr;
  eng::ui::RectTransform* grabbed = nullptr;
  eng::Vector2 heldOffset{};
  eng::ui::RectTransform* closeHole = nullptr;
  float patchPitch = 0;
  bool lastInsideBroken = false;
  bool startedBroken = false;

  ProsthesisRepairMinigame(Limb* limb, int fillCount);

  // The held patch lies on the break.
  bool GrabbedInPos() const;

  HandSpriteType HandType() override { return HandSpriteType::Grasp; }
  std::string GuideLocaleString() override { return "prosthesisMinigameGuide"; }
  bool NeedsItem() override { return true; }
  void Start() override;
  void PhysicsUpdate(float dt) override;
  void Update(const UiCasts& uiCasts) override;
  const char* Name() const override { return "ProsthesisRepairMinigame"; }

 private:
  void Fix(eng::ui::RectTransform* patch);
  void Wear();
};
