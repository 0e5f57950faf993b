#pragma once
// The contract of a scripted tutorial course: a script of numbered steps that
// speaks through the facility, acts on the body, the claw and the world, and
// waits between steps. The facility creates the course on its own object and
// runs its step routine; the claw routines move things with the claw arm.
#include <cstdint>
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class Body;
class TutorialHandler;

class TutorialCourse : public eng::Component {
 public:
  virtual eng::Routine Sequence() = 0;
  virtual std::string LocaleName() const = 0;

  static TutorialHandler* tutorial();
  static Body* body();
  // Where the body stands (the origin without one).
  static eng::Vector2 BodyPosition();
  // Darkens the screen and waits until it is fully black (the fade then lifts by itself).
  static eng::Routine FadeToBlack();

  // Hands an item to the player: dispense, lift, bring above the body, let go.
  static eng::Routine GiveItemToBody(std::string item);
  // The same, let go above `pos` instead.
  static eng::Routine PlaceObjectAt(std::string obj, eng::Vector2 pos);
  // Moves the claw to `pos` and pours one fluid cell there.
  static eng::Routine PourLiquidAt(uint8_t id, eng::Vector2 pos);

  // Step logging for replays and tests: "[Tutorial] <course> step <n>".
  void LogStep(int n) const;
};

// A usable button whose use runs its reset listeners (the crafting course's reset).
class TutorialCraftButtonBehaviour : public eng::Component {
 public:
  std::vector<std::function<void()>> onReset;
  void OnUse();
  void Awake() override {
    HandleMessage("OnUse", [this](const std::any&) { OnUse(); });
  }
};
