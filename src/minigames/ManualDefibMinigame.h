#pragma once
// The manual defibrillator: a monitor with an energy dial (10 to 200), charge
// and shock buttons, a battery gauge, an ECG trace and readouts. The shock is
// strongest when the chosen energy is twice the fibrillation progress, which
// the monitor shows only as a window that narrows with intelligence. Readouts
// and trace work only with the paddles on the upper torso.
#include <vector>

#include "minigames/Minigame.h"

class ECGVisualizer;
class Limb;
namespace eng::ui {
class Image;
class RectTransform;
class Text;
}  // namespace eng::ui

class ManualDefibMinigame : public Minigame {
 public:
  static constexpr const char* kScreen = "Special/ManualDefibMinigame";

  Limb* limb = nullptr;
  bool holdingDial = false;
  std::vector<eng::ui::Text*> texts;
  ECGVisualizer* ecg = nullptr;
  eng::ui::RectTransform* dial = nullptr;
  eng::ui::RectTransform* charge = nullptr;
  eng::ui::RectTransform* shock = nullptr;
  eng::ui::Image* battery = nullptr;
  eng::ui::Image* chargingImage = nullptr;
  bool onTorso = false;
  int shockCount = 0;
  float currentCharge = 0;
  float desiredCharge = 100;
  bool charging = false;
  float rangeOffset = 0;

  explicit ManualDefibMinigame(Limb* l) : limb(l) {}

  float GetEstimationRange() const;
  float ChanceToWork() const;
  static float AngleToChargeAmount(float angle);
  static float GetAngleToPoint(float x, float y);

  HandSpriteType HandType() override;
  std::string GuideLocaleString() override { return "manualDefibMinigameGuide"; }
  bool NeedsItem() override { return true; }
  void Start() override;
  void PhysicsUpdate(float dt) override;
  void Update(const UiCasts& uiCasts) override;
  const char* Name() const override { return "ManualDefibMinigame"; }

 private:
  void Shock();
  void Refresh();
};
