#pragma once
// Picking a lock: a click in the band of the lock's upper half fixes the
// pick's angle and, held, turns the lock. Within the tolerance of the hidden
// angle it turns all the way and opens; otherwise it stops early and strains,
// and half a second of straining breaks the pick (the kit wears, a bare hand
// is hurt). Straining widens the tolerance a little; a kit and intelligence
// turn it faster and unwind it slower.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "minigames/Minigame.h"

class BuildingEntity;
namespace eng {
class AudioSource;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

class LockpingMinigame : public Minigame {
 public:
  static constexpr const char* kScreen = "Special/LockpickMinigame";

  eng::ui::RectTransform* lockRect = nullptr;
  eng::Handle<BuildingEntity> toDestroy;
  float correctAngle = 90;
  eng::Vector2 lastHandPos{};
  bool clickingInside = false;
  float lockProgress = 0;
  float timeWasStuck = 0;
  eng::AudioSource* pickLoop = nullptr;
  eng::AudioSource* breakSound = nullptr;
  float anglePrecision = 5;
  int pickLevel = -1;

  LockpingMinigame(BuildingEntity* build, float precision);

  // Angle of a window point counter-clockwise from the positive x axis, 0..360.
  static float VectorToAngle(eng::Vector2 v);
  float HandAngle() const;
  float HandDistance() const;
  float MaxTurnProgress() const;

  HandSpriteType HandType() override { return pickLevel < 0 ? HandSpriteType::Point : HandSpriteType::Lockpick; }
  std::string GuideLocaleString() override { return "lockpickMinigameGuide"; }
  bool NeedsItem() override { return pickLevel >= 0; }
  void Start() override;
  void PhysicsUpdate(float dt) override;
  void Update(const UiCasts& uiCasts) override;
  const char* Name() const override { return "LockpingMinigame"; }

 private:
  eng::ui::Text* precisionText_ = nullptr;
  void WritePrecision(bool straining);
  void Break();
};
