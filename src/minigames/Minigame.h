#pragma once
// The contract of a treatment or device minigame. The host (MinigameBase)
// calls these in order: HandType, GuideLocaleString, NeedsItem, HandRotOffset,
// Start once, PhysicsUpdate per 1/60 s hand step, CanExit, Update per frame.
#include <string>

#include "engine/ui/UiEvents.h"
#include <vector>

class MinigameBase;

class Minigame {
 public:
  enum class HandSpriteType { Grasp = 0, Point = 1, Tweezers = 2, Wrench = 3, SelfHarm = 4, SelfHarmForceOn = 5, Blade = 6, Lockpick = 7 };
  using UiCasts = std::vector<eng::ui::RaycastResult>;

  virtual ~Minigame() = default;
  virtual HandSpriteType HandType() = 0;
  virtual std::string GuideLocaleString() = 0;
  virtual bool NeedsItem() = 0;
  virtual float HandRotOffset() { return 0; }
  virtual void Start() = 0;
  virtual void PhysicsUpdate(float deltaTime) { (void)deltaTime; }
  virtual bool CanExit() { return true; }
  virtual void Update(const UiCasts& uiCasts) = 0;
  // An identifier for logs and haptic cues.
  virtual const char* Name() const = 0;
  // The keypad code minigame (and its kinds) takes touches as queued taps.
  virtual bool IsKeypad() const { return false; }

  static MinigameBase& game();
};
